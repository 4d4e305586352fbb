/*
 * Runs a timed opening out of black over a view and, separately, a darkened prompt with one
 * button; both use the one cover made in the constructor. play() ties its tweens and delayed calls
 * to a single lifetime and only reports the end to its caller, while finish() ends that lifetime
 * and clears the view. offerFirstRun() belongs after finish(), which would otherwise take the
 * cover away again and cut the button's press connection.
 */
#include "application/states/calendar/CalendarIntro.h"

#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/calendar/CalendarButton.h"
#include "application/states/calendar/Van.h"

CalendarIntro::CalendarIntro(Services services, platform::Sprite& view, platform::Point stage)
    : _services(services), _view(view), _stage(stage) {
    _cover = std::make_shared<platform::Quad>(stage.x, stage.y, 0x000000);
    _cover->setBlendMode(platform::BlendMode::Multiply);
    _cover->setTouchable(false);
    view.addChild(_cover);
}

CalendarIntro::~CalendarIntro() = default;

// Nothing here takes the pictures down: end is copied into the timer and into the close button's
// handler, and the pictures stay until finish() is called.
void CalendarIntro::play(const std::shared_ptr<Van>& van, float firstHouseX, std::function<void()> dawn,
                         std::function<void(bool)> end) {
    platform::TweenEngine& tweens = _services.tweens;
    const float w = _stage.x;
    const float h = _stage.y;
    _cover->setAlpha(1.0f);
    _view.addChild(_cover);
    _logo = std::make_shared<platform::Image>(_services.assets.getTexture("knattholm_presenterar"));
    _logo->alignPivot();
    _logo->setPosition(w / 2.0f, h / 2.0f);
    _logo->setAlpha(0.0f);
    _logo->setTouchable(false);
    _view.addChild(_logo);
    _closeButton = calendarButton(_services.main, "btn_close_up", "btn_close_down", "close");
    _closeButton->alignPivot(1.0f, 0.0f);
    _closeButton->setPosition(w - 5.0f, 5.0f);
    _closeButton->setAlpha(0.0f);
    _view.addChild(_closeButton);

    // The van drives past its place at an even speed and then settles back: with the first house
    // at 450 it reaches 550 after 45 s and rests at 500 one second later, well before the end at
    // 49 s.
    tweens.sequence(platform::TweenTarget(van.get(), _run),
                    {platform::Tween(nullptr, 45.0, {platform::tweens::x(van, firstHouseX + 100.0f)},
                                     {.ease = platform::Ease::Linear}),
                     platform::Tween(nullptr, 1.0, {platform::tweens::x(van, firstHouseX + 50.0f)},
                                     {.ease = platform::Ease::QuintOut})});
    // The logo is full at 3 s and gone at 5 s, so its fade overlaps the cover's, which runs from 4
    // s to 6 s. The close button starts to show just as the cover is gone.
    tweens.sequence(platform::TweenTarget(_logo.get(), _run),
                    {platform::Tween::wait(1.0), platform::Tween(nullptr, 2.0, {platform::tweens::alpha(_logo, 1.0f)}),
                     platform::Tween(nullptr, 2.0, {platform::tweens::alpha(_logo, 0.0f)})});
    tweens.to(platform::TweenTarget(_cover.get(), _run), 2.0, {platform::tweens::alpha(_cover, 0.0f)}, {.delay = 4.0});
    tweens.to(platform::TweenTarget(_closeButton.get(), _run), 0.5, {platform::tweens::alpha(_closeButton, 1.0f)},
              {.delay = 6.0});
    tweens.delayedCall(DAWN_AT, std::move(dawn), platform::TweenTarget(this, _run));
    tweens.delayedCall(
        END_AT, [end] { end(false); }, platform::TweenTarget(this, _run));
    _connections += _closeButton->onTriggered.add([end](platform::DisplayObject*) { end(true); });
}

// Also works when play() was never called: then there is only the cover to remove. The ended mark
// is not reset, so when the timer and a press both lead here, the second call returns false and
// touches nothing.
bool CalendarIntro::finish() {
    if (_ended) return false;
    _ended = true;
    // Ended by the close button or at its time: none of its timed steps, nor the van's drive, may run after it.
    _run.end();
    _cover->removeFromParent();
    if (_logo) _logo->removeFromParent();
    if (_closeButton) _closeButton->removeFromParent();
    _connections.disconnectAll();
    return true;
}

void CalendarIntro::offerFirstRun(std::function<void()> pressed) {
    platform::TweenEngine& tweens = _services.tweens;
    const float h = _stage.y;
    _cover->setAlpha(0.0f);
    _view.addChild(_cover);
    _firstRunButton =
        calendarButton(_services.main, "btn_player_default_up", "btn_player_default_down", "firstRunPlayer");
    _firstRunButton->alignPivot();
    _firstRunButton->setPosition(320.0f, h / 2.0f + 20.0f);
    _firstRunButton->setAlpha(0.0f);
    _firstRunButton->setEnabled(false);
    _view.addChild(_firstRunButton);
    // Not tied to _run, which finish() has already ended by the time this prompt is offered.
    tweens.to(_cover.get(), 1.0, {platform::tweens::alpha(_cover, 0.85f)},
              {.delay = 4.0, .ease = platform::Ease::QuintOut});
    std::weak_ptr<platform::Button> button = _firstRunButton;
    // The button rises 20 units as it fades in, from 340 to 320 on a stage 640 high, and is
    // enabled only once it is in place. The callback holds it weakly, so it does not keep the
    // button alive by itself.
    tweens.to(_firstRunButton.get(), 0.3,
              {platform::tweens::y(_firstRunButton, h / 2.0f), platform::tweens::alpha(_firstRunButton, 1.0f)},
              {.delay = 5.0, .ease = platform::Ease::QuintOut, .onComplete = [button] {
                   if (auto b = button.lock()) b->setEnabled(true);
               }});
    // Every press leads on, so one that comes while a switch is refused is not lost.
    _connections +=
        _firstRunButton->onTriggered.add([pressed = std::move(pressed)](platform::DisplayObject*) { pressed(); });
}

// True from the moment the button is added, so also during the 5 s in which it is still
// transparent.
bool CalendarIntro::firstRunShowing() const { return _firstRunButton && _firstRunButton->parent(); }
