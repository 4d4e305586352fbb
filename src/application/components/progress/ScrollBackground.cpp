/*
 * Covers an area with a grid of equal images and makes it seem endless by moving their container
 * within one texture size. Size, axis and texture changes lead to build, which lays out the grid,
 * while the visible fraction changes nothing but the clip rectangle. The container can be
 * flattened, so code that changes tiles first unflattens it and flattens it again afterwards. A
 * colour tween holds it open for its whole run.
 */
#include "application/components/progress/ScrollBackground.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Trace.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/tween/TweenEngine.h"

using platform::Image;
using platform::Sprite;
using platform::Texture;

ScrollBackground::ScrollBackground(platform::TweenEngine& tweens, std::shared_ptr<Texture> texture, int width,
                                   int height, bool scrollHorizontal, bool scrollVertical, bool useClipRect,
                                   bool flatten)
    : _tweens(tweens), _texture(std::move(texture)), _scrollHorizontal(scrollHorizontal),
      _scrollVertical(scrollVertical), _useClipRect(useClipRect), _doFlatten(flatten) {
    // The texture's size must be known first: it replaces a width or height of 0, and build
    // divides by it. setSize then makes the container through build.
    takeTextureSize();
    setSize(width > 0 ? width : _textureWidth, height > 0 ? height : _textureHeight);
}

ScrollBackground::~ScrollBackground() = default;

void ScrollBackground::takeTextureSize() {
    _textureWidth = _textureHeight = 0;
    if (!_texture) {
        platform::trace("ScrollBackground: no texture, nothing to tile");
        return;
    }
    // A trimmed region tiles by its full frame, so partial pixels of the frame still count as a unit.
    if (_texture->frame()) {
        _textureWidth = static_cast<int>(std::ceil(_texture->width()));
        _textureHeight = static_cast<int>(std::ceil(_texture->height()));
    } else {
        _textureWidth = static_cast<int>(_texture->width());
        _textureHeight = static_cast<int>(_texture->height());
    }
    if (_textureWidth <= 0 || _textureHeight <= 0) {
        platform::trace("ScrollBackground: texture missing or without size, nothing to tile");
        // Both sizes go to zero together, which build and the scroll methods take as the sign that
        // there is nothing to tile or wrap.
        _textureWidth = _textureHeight = 0;
    }
}

void ScrollBackground::setSize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    if (_useClipRect) clipToArea();
    build();
}

void ScrollBackground::setWidth(int width) {
    _width = std::max(0, width);
    clipToArea();
    build();
}

void ScrollBackground::setHeight(int height) {
    _height = std::max(0, height);
    clipToArea();
    build();
}

void ScrollBackground::clipToArea() {
    // An area 200 wide at a fraction of 0.25 is clipped to 50.
    setClipRect(platform::Rectangle{0.0f, 0.0f, _width * _percWidth, _height * _percHeight});
}

void ScrollBackground::setPercWidth(float fraction) {
    _percWidth = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    // An existing clip keeps its origin and height, so the two fractions can be set independently.
    // Without one, a clip over the full height is made, whatever _useClipRect says.
    platform::Rectangle clip = clipRect().value_or(platform::Rectangle{0.0f, 0.0f, 0.0f, float(_height)});
    clip.width = _width * _percWidth;
    setClipRect(clip);
}

void ScrollBackground::setPercHeight(float fraction) {
    _percHeight = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    platform::Rectangle clip = clipRect().value_or(platform::Rectangle{0.0f, 0.0f, float(_width), 0.0f});
    clip.height = _height * _percHeight;
    setClipRect(clip);
}

void ScrollBackground::setUseClipRect(bool on) {
    // Switching the clip off keeps the stored fractions, and switching it on applies them again.
    _useClipRect = on;
    if (on)
        clipToArea();
    else
        setClipRect(std::nullopt);
}

void ScrollBackground::setScrollHorizontal(bool on) {
    if (on == _scrollHorizontal) return;
    _scrollHorizontal = on;
    // The grid has one spare column on a scrolling axis, so the change needs a new layout.
    build();
}

void ScrollBackground::setScrollVertical(bool on) {
    if (on == _scrollVertical) return;
    _scrollVertical = on;
    build();
}

void ScrollBackground::setDoFlatten(bool on) {
    _doFlatten = on;
    if (!_container) return;
    if (on)
        _container->flatten();
    else
        _container->unflatten();
}

void ScrollBackground::build() {
    if (_destroyed) return;
    if (!_container) {
        _container = std::make_shared<Sprite>();
        addChild(_container);
    }
    if (_doFlatten) _container->unflatten();
    _container->removeChildren();

    int columns = 0, rows = 0;
    if (_textureWidth > 0 && _textureHeight > 0) {
        // Rounds up and adds the spare: an area of 200 with tiles of 64 gives 263 / 64 = 4
        // columns, 5 when scrolling. Shifted by -64, five tiles still reach 256, while four would
        // end at 192 and leave a gap.
        columns = (_width + _textureWidth - 1) / _textureWidth + (_scrollHorizontal ? 1 : 0);
        rows = (_height + _textureHeight - 1) / _textureHeight + (_scrollVertical ? 1 : 0);
    }
    // Tiles are reused where the new grid has them; only the missing ones are made.
    _tiles.resize(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        auto& column = _tiles[static_cast<std::size_t>(c)];
        column.resize(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            auto& tile = column[static_cast<std::size_t>(r)];
            if (!tile) {
                tile = std::make_shared<Image>(_texture);
                // Tiles made later take the tint the others already have.
                tile->setColor(_color);
            } else if (tile->texture() != _texture) {
                // A reused image still has the old texture's size, so it is readjusted after the
                // swap.
                tile->setTexture(_texture);
                tile->readjustSize();
            }
            tile->setPosition(float(c * _textureWidth), float(r * _textureHeight));
            _container->addChild(tile);
        }
    }
    _columns = columns;
    _rows = rows;
    if (_doFlatten) _container->flatten();
}

void ScrollBackground::scrollX(float dx) {
    if (!_container || _textureWidth <= 0 || !std::isfinite(dx)) return;
    const float w = float(_textureWidth);
    // The container's offset stays between -w and 0. fmod keeps the step below one width, so a
    // single correction is enough: with w = 64, -10 moved by 70 takes a step of 6 and lands on -4,
    // and another 6 gives 2, which wraps to -62. The picture repeats every w, so the jump does not
    // show.
    float x = _container->x() + std::fmod(dx, w);
    if (x > 0.0f)
        x -= w;
    else if (x < -w)
        x += w;
    _container->setX(x);
}

void ScrollBackground::scrollY(float dy) {
    if (!_container || _textureHeight <= 0 || !std::isfinite(dy)) return;
    const float h = float(_textureHeight);
    // The same wrap as in scrollX, with the texture's height as the period.
    float y = _container->y() + std::fmod(dy, h);
    if (y > 0.0f)
        y -= h;
    else if (y < -h)
        y += h;
    _container->setY(y);
}

void ScrollBackground::scroll(float dx, float dy) {
    scrollX(dx);
    scrollY(dy);
}

std::uint32_t ScrollBackground::packColor(unsigned r, unsigned g, unsigned b) {
    // Each channel is capped at 255 so that a larger value cannot spill into its neighbour; 255,
    // 128, 0 packs to 0xFF8000.
    return (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

// Leaves flattening to its callers, since a tween calls it for every update and flattens just once
// at the end.
void ScrollBackground::tintTiles(std::uint32_t rgb) {
    _color = rgb & 0xFFFFFF;
    for (auto& column : _tiles)
        for (auto& tile : column) tile->setColor(_color);
}

void ScrollBackground::setColor(std::uint32_t rgb) {
    if (_doFlatten && _container) _container->unflatten();
    tintTiles(rgb);
    if (_doFlatten && _container) _container->flatten();
}

void ScrollBackground::tweenToColor(std::uint32_t rgb, double seconds) {
    if (_destroyed) return;
    const float r = float((rgb >> 16) & 0xFF), g = float((rgb >> 8) & 0xFF), b = float(rgb & 0xFF);
    // Two tint tweens at once would fight over the channels, and the first to end would flatten the batch
    // under the other.
    _colorTween.kill();
    if (_doFlatten && _container) _container->unflatten();
    // Binds one channel to the tween: the getter supplies the start value, the setter stores whole
    // numbers. Values below 0 are raised to 0 first, because converting a negative float to
    // unsigned is undefined.
    auto channel = [this](unsigned& value, float end) {
        return platform::TweenProperty::of(
            lifetime(), end, [&value](float v) { value = unsigned(std::max(0.0f, v)); },
            [&value] { return float(value); });
    };
    platform::TweenOptions options;
    // The earlier colour tween was ended through its handle, so the strip's other tweens need not
    // be overwritten.
    options.overwrite = false;
    // The setters only store the channels; the tiles take the colour here, once all three can be
    // packed together.
    options.onUpdate = [this] { tintTiles(packColor(_colR, _colG, _colB)); };
    options.onComplete = [this] {
        if (_doFlatten && _container) _container->flatten();
    };
    _colorTween =
        _tweens.to(this, seconds, {channel(_colR, r), channel(_colG, g), channel(_colB, b)}, std::move(options));
}

void ScrollBackground::setTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    // The area keeps its size; only the tile size, and with it the grid, follows the new texture.
    takeTextureSize();
    if (!_tiles.empty()) build();
}

void ScrollBackground::destroy() {
    if (_destroyed) return;
    // Set before dispose, so a call to build or tweenToColor from here on returns at once.
    _destroyed = true;
    // Ends its colour tween with it.
    dispose();
}
