/*
 * Places a progress bar with a small icon on the view and ties it to the playing voice. play()
 * starts both and returns the tap listener's connection, which the caller has to manage.
 */
#include "application/states/calendar/CalendarVoiceOver.h"

#include <algorithm>

#include "platform/display/Image.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/sound/VOProgress.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"

CalendarVoiceOver::CalendarVoiceOver(platform::TweenEngine& tweens, SoundHandler& sound,
                                     const AssetManagerExtended& main, platform::Sprite& view, platform::Point stage)
    : _sound(sound) {
    _bar = screenkit::voBar(tweens, sound, main);
    auto icon = screenkit::addSmallVOIcon(*_bar, main, -2.0f);
    // The pivot sits at the lower edge of the taller part, so the bar's foot stays 30 units above
    // the stage's bottom whatever the icon's size.
    const float height = std::max(icon->height() - 2.0f, _bar->progressbar()->height());
    _bar->setPivot(0.0f, height);
    _bar->setPosition(20.0f, stage.y - 30.0f);
    view.addChild(_bar);
}

CalendarVoiceOver::~CalendarVoiceOver() = default;

platform::Connection CalendarVoiceOver::play(const std::string& id, std::function<void()> skipped) {
    _bar->playVO(id);
    _bar->progressbar()->startAnimation(0.4f);
    return _bar->onTouch.add([this, skipped = std::move(skipped)](platform::TouchEvent& event) {
        // Reacts to the press alone; moves and the release would otherwise stop and report again.
        if (!event.getTouch(_bar.get(), platform::TouchPhase::Began)) return;
        screenkit::playButtonSound(_sound);
        _bar->stopVO();
        // Called after the voice has stopped, so the callback may start another.
        if (skipped) skipped();
    });
}

void CalendarVoiceOver::stop() {
    if (_sound.isPlayingVO()) _bar->stopVO();
}

void CalendarVoiceOver::destroy() { _bar->destroy(); }
