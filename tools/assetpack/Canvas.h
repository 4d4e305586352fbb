#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetpack/Colour.h"

namespace assetpack {

struct PixelRect final {
    int x = 0, y = 0, w = 0, h = 0;
};

// 8-bit RGBA, straight (not premultiplied) alpha, top row first: the layout PNG stores.
class Canvas final {
public:
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    std::uint8_t* at(int x, int y) { return &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4]; }

    // Source-over with coverage 0..1; pixels outside the canvas are ignored.
    void blend(int x, int y, Rgb colour, double alpha);
    // Composites everything over an opaque colour, for formats without alpha.
    void flatten(Rgb background);
    // Copies the rectangle's edge pixels one pixel outward, so linear filtering at a region's edge samples the
    // region itself rather than the transparent gap beside it (tiled strips would show seams otherwise).
    void extrudeEdges(const PixelRect& r);

private:
    int _width;
    int _height;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace assetpack
