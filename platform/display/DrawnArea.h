#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Bitmap;

// Which cells of a picture hold any pixel that is not fully transparent, and which are wholly opaque, found once
// when the picture is loaded. A drawn cell also counts a one-pixel border around it, so a filtered sample at its
// edge never reads a skipped neighbour: drawing only the drawn cells gives the same pixels as the whole picture.
class DrawnArea final {
public:
    static constexpr int CELL = 32;  // pixels

    static DrawnArea scan(const Bitmap& bitmap);

    int columns() const { return _columns; }
    int rows() const { return _rows; }
    bool drawn(int column, int row) const { return _drawn[static_cast<std::size_t>(row * _columns + column)] != 0; }
    // Whether every pixel of the rectangle (pixels, clamped to the picture) is opaque.
    bool opaque(int x0, int y0, int x1, int y1) const;
    // Whether pixels x0..x1-1 (clamped to the picture) of row y are all opaque: exact, for edges that do not fall
    // on cells, such as an atlas region's.
    bool opaqueSpan(int x0, int x1, int y) const;
    // Whether every cell is drawn: a picture with nothing to skip.
    bool full() const { return _full; }

private:
    int _width = 0;
    int _height = 0;
    int _columns = 0;
    int _rows = 0;
    bool _full = true;
    std::vector<std::uint8_t> _drawn;
    std::vector<std::uint8_t> _opaque;
    // Each row's runs of opaque pixels as [start, end) pairs, from _rowRuns[y] to _rowRuns[y + 1].
    std::vector<std::uint32_t> _rowRuns;
    std::vector<std::uint16_t> _runs;
};

}  // namespace platform
