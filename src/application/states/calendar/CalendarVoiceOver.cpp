#include "application/states/calendar/CalendarVoiceOver.h"

#include <algorithm>

#include "platform/display/Image.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/sound/VOProgress.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/framework/sound/SoundHandler.h"

CalendarVoiceOver::CalendarVoiceOver(platform::TweenEngine& tweens, SoundHandler& sound,
                                     const AssetManagerExtended& main, platform::Sprite& view, platform::Point stage,
                                     std::string tapSound)
    : _sound(sound), _tapSound(std::move(tapSound)) {
    auto fill =
        std::make_shared<ScrollBackground>(tweens, main.getTexture("sound_bar_blue"), 109, 13, true, false, true, true);
    auto background = std::make_shared<platform::Image>(main.getTexture("sound_bar_bg"));
    auto frame = std::make_shared<platform::Image>(main.getTexture("sound_bar_frame"));
    frame->setPosition(-3.0f, -2.0f);
    auto progress = std::make_shared<ProgressBar>(fill, background, frame);
    progress->setProgress(0.0f);
    _bar = std::make_shared<VOProgress>(tweens, sound, progress);
    _bar->setName("voBar");
    auto icon = std::make_shared<platform::Image>(main.getTexture("sound_icon_small"));
    icon->setY(-2.0f);
    _bar->addChild(icon);
    progress->setX(icon->width() + 6.0f);
    const float height = std::max(icon->height() - 2.0f, progress->height());
    _bar->setPivot(0.0f, height);
    _bar->setPosition(20.0f, stage.y - 30.0f);
    view.addChild(_bar);
}

CalendarVoiceOver::~CalendarVoiceOver() = default;

platform::Connection CalendarVoiceOver::play(const std::string& id, std::function<void()> skipped) {
    _bar->playVO(id);
    _bar->progressbar()->startAnimation(0.4f);
    return _bar->onTouch.add([this, skipped = std::move(skipped)](platform::TouchEvent& event) {
        if (!event.getTouch(_bar.get(), platform::TouchPhase::Began)) return;
        _sound.playSound(_tapSound);
        _bar->stopVO();
        if (skipped) skipped();
    });
}

void CalendarVoiceOver::stop() {
    if (_sound.isPlayingVO()) _bar->stopVO();
}

void CalendarVoiceOver::destroy() { _bar->destroy(); }
