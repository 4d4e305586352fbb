/*
 * Follows one voice-over at a time on a progress bar. show() hooks a frame listener and a one-time
 * end listener; on each frame updateProgress() waits until the sound is seen playing, then turns
 * its position into bar progress. The end signal leads to hide(), which drops both listeners and
 * the tracking state.
 */
#include "application/components/sound/VOProgress.h"

#include <algorithm>

#include "platform/display/DisplayTweens.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/framework/sound/SoundHandler.h"

namespace {
constexpr double FADE_TIME = 0.3;

}  // namespace

VOProgress::VOProgress(platform::TweenEngine& tweens, SoundHandler& sounds, std::shared_ptr<ProgressBar> progressBar)
    : _tweens(tweens), _sounds(sounds), _progressBar(std::move(progressBar)) {
    setAlpha(0.0f);
}

VOProgress::~VOProgress() = default;

void VOProgress::fadeTo(float alpha) {
    // shared_from_this() needs a shared_ptr owner, so this can't be called from the constructor.
    _tweens.to(this, FADE_TIME, {platform::tweens::alpha(shared_from_this(), alpha)});
}

void VOProgress::playVO(const std::string& id) {
    _sounds.playVO(id);
    show();
}

void VOProgress::stopVO() {
    SoundHandler& sounds = _sounds;
    if (!sounds.isPlayingVO()) return;
    sounds.stopSound(sounds.currentVOId());
}

void VOProgress::show() {
    fadeTo(1.0f);
    if (_progressBar) addChild(_progressBar);
    if (!_frameStep.connected()) _frameStep = onEnterFrame.add([this](double) { updateProgress(); });
    // One end hides the widget, whichever voice-over it was; a second show does not add a second listener.
    if (!_voEnd.connected()) _voEnd = _sounds.onVOEnd.addOnce([this](const std::string& id) { hide(id); });
}

void VOProgress::hide(const std::string&) {
    if (_progressBar) _progressBar->stopAnimation();
    removeChildren();
    _frameStep.disconnect();
    _voEnd.disconnect();
    // Without this reset the next voice-over would be measured against the old sound's id and
    // length.
    _voSound.reset();
    _channel.clear();
    _lengthMs = 0.0;
    fadeTo(0.0f);
}

void VOProgress::updateProgress() {
    if (!_progressBar) return;
    SoundHandler& sounds = _sounds;
    platform::SoundManager& manager = sounds.sound();
    if (!_voSound) _voSound = sounds.currentVOSound();
    if (_voSound && _channel.empty()) {
        const std::string& id = sounds.currentVOId();
        // The id alone isn't enough: the manager must be playing the very sound data held here
        // before its length is paired with the position.
        if (!id.empty() && manager.isPlaying(id) && manager.soundData(id) == _voSound) {
            _lengthMs = _voSound->lengthSeconds() * 1000.0;
            _channel = id;
        }
    }
    // A sound of no length has no progress to show.
    if (_channel.empty() || _lengthMs <= 0.0) return;
    // Half a second into a 2-second sound gives 0.5 * 1000 / 2000 = 0.25.
    const double played = manager.position(_channel) * 1000.0 / _lengthMs;
    _progressBar->setProgress(float(std::clamp(played, 0.0, 1.0)));
}

void VOProgress::dispose() {
    // The voice-over's end comes from the sound service, which outlives the widget.
    _voEnd.disconnect();
    Sprite::dispose();
}
