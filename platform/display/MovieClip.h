#pragma once

#include <memory>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/Image.h"
#include "platform/tween/Animatable.h"

namespace platform {

// A sequence of textures shown one after another, playing while it is on an animation clock. Sized like its
// first frame; later frames keep that size, so trimmed frames sit where their frame says.
class MovieClip final : public Image, public Animatable {
public:
    // Every frame lasts 1 / fps seconds. Without frames the clip draws nothing (and says so in a trace).
    MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps = 12.0f);

    // duration in seconds; 0 or less means 1 / fps.
    void addFrame(std::shared_ptr<Texture> texture, double duration = 0.0);
    // index 0..numFrames; throws std::out_of_range otherwise.
    void addFrameAt(int index, std::shared_ptr<Texture> texture, double duration = 0.0);
    // Throws std::out_of_range for a missing frame.
    void removeFrameAt(int index);
    void setFrameTexture(int index, std::shared_ptr<Texture> texture);
    double frameDuration(int index) const;
    void setFrameDuration(int index, double seconds);

    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _currentFrame; }
    // Jumps to a frame (clamped to the clip), at its start.
    void setCurrentFrame(int index);
    // Changing the rate scales every frame's duration alike.
    float fps() const { return _fps; }
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    double totalTime() const;
    double currentTime() const { return _currentTime; }

    // Plays on from where it stands; a clip that ran to its end without looping starts again.
    void play();
    // Stays on the current frame.
    void pause();
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const;
    // A non-looping clip that reached its end.
    bool isComplete() const;

    // A looping clip reports the end of every run; a non-looping one its one end, where it stays on the last
    // frame. Listeners may stop, remove or destroy the clip.
    Signal<> onComplete;

    void advanceTime(double seconds) override;
    void dispose() override;

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
        double start;  // sum of the durations before it
    };
    void updateStarts();
    void showFrame(int index);
    void checkIndex(int index, int size) const;

    std::vector<Frame> _frames;
    float _fps;
    double _currentTime = 0.0;
    int _currentFrame = 0;
    bool _loop = true;
    bool _playing = true;
};

}  // namespace platform
