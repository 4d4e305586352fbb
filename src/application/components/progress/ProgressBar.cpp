/*
 * Stacks pictures around a tiled fill and shows progress by narrowing the fill's clip, so the
 * tiles are not rebuilt. The moving stripes are a frame listener that scrolls the same fill,
 * independent of the progress.
 */
#include "application/components/progress/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "application/components/progress/ScrollBackground.h"

ProgressBar::ProgressBar(std::shared_ptr<ScrollBackground> fill, platform::DisplayObjectPtr background,
                         platform::DisplayObjectPtr foreground)
    : _fill(std::move(fill)), _background(std::move(background)), _foreground(std::move(foreground)) {
    if (_background) addChild(_background);
    if (_fill) {
        _fill->setPercWidth(0.0f);
        addChild(_fill);
    }
    if (_foreground) addChild(_foreground);
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setProgress(float value) {
    // NaN and both infinities count as 0, so positive infinity empties the bar instead of filling
    // it.
    _progress = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (_fill) _fill->setPercWidth(_progress);
}

void ProgressBar::startAnimation(float speed) {
    _speed = speed;
    // The running listener reads _speed afresh each frame, so a second call changes the speed
    // without adding a second listener that would double it.
    if (_animation.connected()) return;
    _animation = onEnterFrame.add([this](double) {
        if (_fill) _fill->scrollX(_speed);
    });
}

void ProgressBar::stopAnimation() { _animation.disconnect(); }

void ProgressBar::destroy() {
    removeChildren(true);
    // Ends the stripes' frame listener too.
    dispose();
}
