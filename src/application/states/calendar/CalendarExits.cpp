/*
 * Puts up the caravan and home buttons and passes a press on to the leave callback with the id of
 * the target screen. The buttons and their connections live from add() to remove(), and the pair
 * can be called repeatedly.
 */
#include "application/states/calendar/CalendarExits.h"

#include "platform/display/DisplayTweens.h"
#include "platform/tween/TweenEngine.h"

#include "application/states/calendar/CalendarButton.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/start/StartState.h"

const char* const CalendarExits::CARAVAN = CaravanState::STATENAME;
const char* const CalendarExits::HOME = StartState::STATENAME;

CalendarExits::CalendarExits(platform::TweenEngine& tweens, const AssetManagerExtended& main, platform::Sprite& view,
                             float stageWidth, std::function<void(const char*)> leave)
    : _tweens(tweens), _main(main), _view(view), _stageWidth(stageWidth), _leave(std::move(leave)) {}

CalendarExits::~CalendarExits() = default;

void CalendarExits::add() {
    remove();
    _caravanButton = calendarButton(_main, "btn_van_up", "btn_van_down", "caravan");
    // With the pivot at the top right corner, x is the button's right edge, which leaves a margin
    // of 5 whatever the picture's width.
    _caravanButton->alignPivot(1.0f, 0.0f);
    _caravanButton->setPosition(_stageWidth - 5.0f, 5.0f);
    _homeButton = calendarButton(_main, "btn_home_up", "btn_home_down", "home");
    _homeButton->setPosition(5.0f, 5.0f);
    _connections += _caravanButton->onTriggered.add([this](platform::DisplayObject*) { _leave(CARAVAN); });
    _connections += _homeButton->onTriggered.add([this](platform::DisplayObject*) { _leave(HOME); });
    for (const auto& button : {_caravanButton, _homeButton}) {
        button->setAlpha(0.0f);
        _view.addChild(button);
        _tweens.to(button.get(), 0.3, {platform::tweens::alpha(button, 1.0f)});
    }
}

void CalendarExits::remove() {
    // Disconnected first, so no press reaches _leave through a button that is being taken down.
    _connections.disconnectAll();
    // Loops over pointers to the members, since reset() on copies would leave the members holding
    // the old buttons.
    for (auto* button : {&_caravanButton, &_homeButton}) {
        if (!*button) continue;
        (*button)->removeFromParent();
        button->reset();
    }
}
