#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/TweenEngine.h"

namespace platform {
class Image;
class Texture;
class TweenEngine;
}  // namespace platform

// One texture tiled over an area. The tiles sit in one container that moves when the strip scrolls and wraps
// every texture width, so with the spare column (row) the area stays covered however far it scrolls. Clipped
// to its area, or to a fraction of it (a progress bar's fill).
//
// width()/height() here are the area in units, not DisplayObject's scaled size, which stays reachable through
// the base class.
class ScrollBackground final : public platform::Sprite {
public:
    // A width or height of 0 takes the texture's. A missing or empty texture gives a strip without tiles.
    ScrollBackground(platform::TweenEngine& tweens, std::shared_ptr<platform::Texture> texture, int width = 0,
                     int height = 0, bool scrollHorizontal = true, bool scrollVertical = true, bool useClipRect = true,
                     bool flatten = true);
    ~ScrollBackground() override;

    void setSize(int width, int height);
    int width() const { return _width; }
    int height() const { return _height; }
    // Unlike setSize, these set the clip rectangle even without useClipRect.
    void setWidth(int width);
    void setHeight(int height);

    // The visible fraction of the area, from the left (top).
    float percWidth() const { return _percWidth; }
    float percHeight() const { return _percHeight; }
    void setPercWidth(float fraction);
    void setPercHeight(float fraction);

    bool useClipRect() const { return _useClipRect; }
    void setUseClipRect(bool on);
    bool scrollHorizontal() const { return _scrollHorizontal; }
    bool scrollVertical() const { return _scrollVertical; }
    void setScrollHorizontal(bool on);
    void setScrollVertical(bool on);
    bool doFlatten() const { return _doFlatten; }
    void setDoFlatten(bool on);

    // Moves the tiles by a distance in units; only the remainder of a texture size counts.
    void scrollX(float dx);
    void scrollY(float dy);
    void scroll(float dx, float dy);

    // The tint last applied to the tiles, 0xRRGGBB. Setting it leaves the channels of tweenToColor alone.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb);
    // Tweens the tint from the channels' own values (white until the first tween) to rgb. A new colour tween
    // replaces a running one; other tweens of the strip go on.
    void tweenToColor(std::uint32_t rgb, double seconds);

    const std::shared_ptr<platform::Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<platform::Texture> texture);

    // The tile container and the grid's shape, for the strip's users and tests.
    platform::Sprite& container() { return *_container; }
    int columns() const { return _columns; }
    int rows() const { return _rows; }
    int textureWidth() const { return _textureWidth; }
    int textureHeight() const { return _textureHeight; }

    void destroy();

    // Channels of the tint tween, whole numbers 0-255.
    unsigned _colR = 255;
    unsigned _colG = 255;
    unsigned _colB = 255;

private:
    platform::TweenEngine& _tweens;
    void takeTextureSize();
    void build();
    void tintTiles(std::uint32_t rgb);
    void clipToArea();
    static std::uint32_t packColor(unsigned r, unsigned g, unsigned b);

    std::shared_ptr<platform::Texture> _texture;
    int _textureWidth = 0;
    int _textureHeight = 0;
    int _width = 0;
    int _height = 0;
    float _percWidth = 1.0f;
    float _percHeight = 1.0f;
    bool _scrollHorizontal;
    bool _scrollVertical;
    bool _useClipRect;
    bool _doFlatten;
    std::uint32_t _color = 0xFFFFFF;
    std::shared_ptr<platform::Sprite> _container;
    // _tiles[column][row]
    std::vector<std::vector<std::shared_ptr<platform::Image>>> _tiles;
    int _columns = 0;
    int _rows = 0;
    platform::TweenHandle _colorTween;
    bool _destroyed = false;
};
