/*
 * Animates the overlay from a single number: the sine of a steadily growing phase gives a position
 * from -1 to 1, and setPosition turns it into the x of both strips and the number of visible dots.
 * start() picks a phase and listens to frames, advance() turns frame time into fixed ticks, and
 * stop() ends the listening. The layers are built once in the constructor, where the order of the
 * addChild calls is the drawing order.
 */
#include "application/framework/StatePreloader.h"

#include <cmath>
#include <numbers>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

#include "application/framework/assets/AssetStore.h"

namespace {
constexpr float CLIP_SIZE = 65.0f;
// The margins are how far a strip's end still reaches past the circle's edge when the sweep is at
// its limit.
constexpr float STRIP_MARGIN = 60.0f;
constexpr float ZOOM_MARGIN = 20.0f;
}  // namespace

StatePreloader::StatePreloader(float stageWidth, float stageHeight, platform::Random& random) : _random(random) {
    AssetManagerExtended& assets = *AssetStore::getInstance().mainAssetsManager;
    auto image = [&assets](const char* name) { return std::make_shared<platform::Image>(assets.getTexture(name)); };

    setTouchable(false);
    addChild(std::make_shared<platform::Quad>(stageWidth, stageHeight, 0x000000));

    _container = std::make_shared<platform::Sprite>();
    _container->setPosition(stageWidth / 2.0f, stageHeight / 2.0f - 30.0f);
    addChild(_container);

    _strip = image("timeline");
    _strip->setPivot(0.0f, _strip->height() / 2.0f);
    _strip->setY(5.0f);
    _container->addChild(_strip);

    auto circleAlpha = image("circle_alpha");
    circleAlpha->alignPivot();
    _container->addChild(circleAlpha);

    // Drawn black behind the magnified strip, and the window that strip is clipped to.
    auto clipQuad = std::make_shared<platform::Quad>(CLIP_SIZE, CLIP_SIZE, 0x000000);
    clipQuad->setPivot(CLIP_SIZE / 2.0f, CLIP_SIZE / 2.0f);
    _container->addChild(clipQuad);
    auto zoomHolder = std::make_shared<platform::Sprite>();
    zoomHolder->setClipRect(platform::Rectangle{-CLIP_SIZE / 2.0f, -CLIP_SIZE / 2.0f, CLIP_SIZE, CLIP_SIZE});
    _container->addChild(zoomHolder);
    _zoomStrip = image("timeline_zoom");
    _zoomStrip->setPivot(0.0f, _zoomStrip->height() / 2.0f);
    zoomHolder->addChild(_zoomStrip);

    auto circle = image("circle");
    circle->alignPivot();
    _container->addChild(circle);

    auto text = image("text");
    text->setPivot(text->width() / 2.0f, 0.0f);
    text->setY(45.0f);
    _container->addChild(text);
    for (std::size_t i = 0; i < _dots.size(); ++i) {
        _dots[i] = image("dot");
        _dots[i]->setPivot(_dots[i]->width() / 2.0f, _dots[i]->height());
        // For a caption 100 wide the dots stand at x 55, 60 and 65, with their bottoms level with
        // the caption's.
        _dots[i]->setPosition(text->width() / 2.0f + 5.0f + 5.0f * static_cast<float>(i), 45.0f + text->height());
        _container->addChild(_dots[i]);
    }

    // Measured in the container's space, where the strips move. With a circle from -50 to 50 and a
    // strip 400 wide, _tMin is -110 and _tDiff is -110 - (110 - 400) = 180, so the strip's x runs
    // from -110 to -290 and its right end stops at 110.
    platform::Rectangle bounds = circle->getBounds(_container.get());
    _tMin = bounds.left() - STRIP_MARGIN;
    _tDiff = _tMin - (bounds.right() + STRIP_MARGIN - _strip->width());
    _zMin = bounds.left() - ZOOM_MARGIN;
    _zDiff = _zMin - (bounds.right() + ZOOM_MARGIN - _zoomStrip->width());

    setPosition(_random.next() * 2.0 - 1.0);
}

// Does not clamp the value. For -0.5, perc is 0.25: the strips have moved a quarter of their
// travel, and the first two dots show while the third is hidden.
void StatePreloader::setPosition(double value) {
    _position = value;
    const double perc = (value + 1.0) / 2.0;
    _strip->setX(static_cast<float>(_tMin - _tDiff * perc));
    _zoomStrip->setX(static_cast<float>(_zMin - _zDiff * perc));
    // An ellipsis that empties towards the middle of the sweep.
    _dots[2]->setVisible(perc < 0.2 || perc > 0.8);
    _dots[1]->setVisible(perc < 0.3 || perc > 0.7);
    _dots[0]->setVisible(perc < 0.4 || perc > 0.6);
}

void StatePreloader::start() {
    _incr = _random.next() * std::numbers::pi;
    // Time left over from an earlier run is dropped, and the tick below places the strips before
    // the first frame arrives.
    _pending = 0.0;
    tick();
    _running = true;
    _frames = onEnterFrame.add([this](double seconds) { advance(seconds); });
}

void StatePreloader::stop() {
    _running = false;
    _frames.disconnect();
}

// Unspent time carries over: a frame of 0.025 s gives one tick and leaves about 0.008 s, so the
// next such frame gives two.
void StatePreloader::advance(double seconds) {
    if (!_running) return;
    _pending += seconds;
    constexpr double TICK = 1.0 / TICKS_PER_SECOND;
    // A little slack so that 1/60 s frames give one tick each despite rounding.
    while (_pending >= TICK - 1e-9) {
        _pending -= TICK;
        tick();
    }
}

// A full sweep there and back takes 2π / 0.012, about 524 ticks or 8.7 seconds, slowing towards
// both ends.
void StatePreloader::tick() {
    _incr += PHASE_STEP;
    setPosition(std::sin(_incr));
}
