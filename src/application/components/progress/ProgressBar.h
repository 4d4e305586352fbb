#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

class ScrollBackground;

// A bar: an optional background picture, a tiled fill clipped to the progress, an optional foreground
// picture, bottom to top. The fill can scroll as moving stripes.
class ProgressBar final : public platform::Sprite {
public:
    explicit ProgressBar(std::shared_ptr<ScrollBackground> fill, platform::DisplayObjectPtr background = nullptr,
                         platform::DisplayObjectPtr foreground = nullptr);
    ~ProgressBar() override;

    // 0 to 1; the fill shows that fraction of its width.
    float progress() const { return _progress; }
    void setProgress(float value);

    // Stripes move by speed units every display frame from the next frame on, while the bar is on the stage.
    void startAnimation(float speed = 0.3f);
    void stopAnimation();
    bool isAnimating() const { return _animation.connected(); }

    const std::shared_ptr<ScrollBackground>& fill() const { return _fill; }

    void destroy();

private:
    std::shared_ptr<ScrollBackground> _fill;
    platform::DisplayObjectPtr _background;
    platform::DisplayObjectPtr _foreground;
    float _progress = 0.0f;
    float _speed = 0.3f;
    platform::ScopedConnection _animation;
};
