#include "platform/display/DrawnArea.h"

#include <algorithm>

#include "platform/image/Bitmap.h"

namespace platform {

DrawnArea DrawnArea::scan(const Bitmap& bitmap) {
    DrawnArea area;
    area._width = bitmap.width();
    area._height = bitmap.height();
    area._columns = (area._width + CELL - 1) / CELL;
    area._rows = (area._height + CELL - 1) / CELL;
    const std::size_t cells = static_cast<std::size_t>(area._columns) * static_cast<std::size_t>(area._rows);
    area._drawn.assign(cells, 0);
    area._opaque.assign(cells, 1);
    const int lastColumn = area._columns - 1, lastRow = area._rows - 1;
    const std::uint8_t* pixels = bitmap.data();
    area._rowRuns.reserve(static_cast<std::size_t>(area._height) + 1);
    for (int y = 0; y < area._height; ++y) {
        area._rowRuns.push_back(static_cast<std::uint32_t>(area._runs.size()));
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(area._width) * 4;
        const int r = y / CELL;
        // Filtering reads one pixel across a cell's edge, so a pixel also marks the cells one pixel away.
        const int r0 = std::max((y - 1) / CELL, 0), r1 = std::min((y + 1) / CELL, lastRow);
        int runStart = -1;
        for (int x = 0; x < area._width; ++x) {
            const std::uint8_t alpha = row[static_cast<std::size_t>(x) * 4 + 3];
            if (alpha == 255 && runStart < 0) runStart = x;
            if (alpha != 255 && runStart >= 0) {
                area._runs.insert(area._runs.end(),
                                  {static_cast<std::uint16_t>(runStart), static_cast<std::uint16_t>(x)});
                runStart = -1;
            }
            if (alpha != 255) area._opaque[static_cast<std::size_t>(r * area._columns + x / CELL)] = 0;
            if (alpha == 0) continue;
            const int c0 = std::max((x - 1) / CELL, 0), c1 = std::min((x + 1) / CELL, lastColumn);
            for (int rr = r0; rr <= r1; ++rr)
                for (int cc = c0; cc <= c1; ++cc) area._drawn[static_cast<std::size_t>(rr * area._columns + cc)] = 1;
        }
        if (runStart >= 0)
            area._runs.insert(area._runs.end(),
                              {static_cast<std::uint16_t>(runStart), static_cast<std::uint16_t>(area._width)});
    }
    area._rowRuns.push_back(static_cast<std::uint32_t>(area._runs.size()));
    area._full = std::all_of(area._drawn.begin(), area._drawn.end(), [](std::uint8_t d) { return d != 0; });
    return area;
}

bool DrawnArea::opaque(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int r = y0 / CELL; r <= (y1 - 1) / CELL; ++r)
        for (int c = x0 / CELL; c <= (x1 - 1) / CELL; ++c)
            if (!_opaque[static_cast<std::size_t>(r * _columns + c)]) return false;
    return true;
}

bool DrawnArea::opaqueSpan(int x0, int x1, int y) const {
    x0 = std::max(x0, 0);
    x1 = std::min(x1, _width);
    if (x0 >= x1 || y < 0 || y >= _height) return false;
    // The runs of a row are apart, so the span is opaque only inside one of them.
    const std::size_t end = _rowRuns[static_cast<std::size_t>(y) + 1];
    for (std::size_t i = _rowRuns[static_cast<std::size_t>(y)]; i < end; i += 2)
        if (_runs[i] <= x0) {
            if (_runs[i + 1] >= x1) return true;
        } else
            break;
    return false;
}

}  // namespace platform
