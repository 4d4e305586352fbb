#pragma once

#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

class ProgressBar;
class SoundHandler;
namespace platform {
class SoundData;
class TweenEngine;
}  // namespace platform

// The voice-over widget: plays a voice-over through SoundHandler and shows on its bar how far the sound
// manager has played it, until the voice-over ends.
class VOProgress final : public platform::Sprite {
public:
    VOProgress(platform::TweenEngine& tweens, SoundHandler& sounds, std::shared_ptr<ProgressBar> progressBar);
    ~VOProgress() override;

    const std::shared_ptr<ProgressBar>& progressbar() const { return _progressBar; }

    void playVO(const std::string& id);
    // Skips the current voice-over; its end then hides the widget. Nothing when none plays.
    void stopVO();
    // Fades in with the bar and follows the current voice-over until SoundHandler reports the next end.
    void show();
    // Drops the bar and everything else added to the widget, and fades out.
    void hide(const std::string& soundID = "");
    // Also drops its listener on the sound service.
    void dispose() override;
    // Ends the widget before its screen's view does: the same as dispose().
    void destroy() { dispose(); }

    bool isTracking() const { return _frameStep.connected(); }

private:
    void updateProgress();
    void fadeTo(float alpha);

    platform::TweenEngine& _tweens;
    SoundHandler& _sounds;

    std::shared_ptr<ProgressBar> _progressBar;
    std::shared_ptr<const platform::SoundData> _voSound;
    double _lengthMs = 0.0;
    // The sound manager id of the voice-over being followed, once it is seen playing.
    std::string _channel;
    platform::ScopedConnection _frameStep;
    platform::ScopedConnection _voEnd;
};
