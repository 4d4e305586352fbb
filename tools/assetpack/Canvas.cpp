/*
 * Holds an RGBA image and the operations that change its pixels. The constructor leaves it fully
 * transparent, blend layers colour over what is there, and flatten and extrudeEdges rework
 * existing pixels in place. They reach pixels directly or through at, which does no bounds check
 * of its own.
 */
#include "tools/assetpack/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace assetpack {

Canvas::Canvas(int width, int height) : _width(width), _height(height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("canvas of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    _pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

void Canvas::blend(int x, int y, Rgb colour, double alpha) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || alpha <= 0.0) return;
    alpha = std::min(alpha, 1.0);
    std::uint8_t* p = at(x, y);
    const double below = p[3] / 255.0;
    // alpha is above zero here, so out is too and the division in channel is defined. Dividing by
    // out keeps the stored colour straight: over an empty pixel the result is the source colour
    // itself.
    const double out = alpha + below * (1.0 - alpha);
    auto channel = [&](std::uint8_t src, std::uint8_t dst) {
        const double value = (src * alpha + dst * below * (1.0 - alpha)) / out;
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    };
    p[0] = channel(colour.r, p[0]);
    p[1] = channel(colour.g, p[1]);
    p[2] = channel(colour.b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::lround(out * 255.0));
}

void Canvas::flatten(Rgb background) {
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        const double a = _pixels[i + 3] / 255.0;
        auto channel = [a](std::uint8_t src, std::uint8_t bg) {
            return static_cast<std::uint8_t>(std::lround(src * a + bg * (1.0 - a)));
        };
        _pixels[i] = channel(_pixels[i], background.r);
        _pixels[i + 1] = channel(_pixels[i + 1], background.g);
        _pixels[i + 2] = channel(_pixels[i + 2], background.b);
        _pixels[i + 3] = 255;
    }
}

// r must lie inside the canvas, because source coordinates are not checked; targets are, so a
// region flush with the border just loses that side's copy.
void Canvas::extrudeEdges(const PixelRect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    auto copy = [this](int fromX, int fromY, int toX, int toY) {
        if (toX < 0 || toY < 0 || toX >= _width || toY >= _height) return;
        std::memcpy(at(toX, toY), at(fromX, fromY), 4);
    };
    const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
    for (int x = r.x; x <= right; ++x) {
        copy(x, r.y, x, r.y - 1);
        copy(x, bottom, x, bottom + 1);
    }
    // Running from one row above to one below fills the corners too, the clamp giving each the
    // nearest corner pixel of r.
    for (int y = r.y - 1; y <= bottom + 1; ++y) {
        const int fromY = std::clamp(y, r.y, bottom);
        copy(r.x, fromY, r.x - 1, y);
        copy(right, fromY, right + 1, y);
    }
}

}  // namespace assetpack
