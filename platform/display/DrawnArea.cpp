/*
 * Scans a bitmap's alpha once into two grids of cell flags and a list of opaque runs for each
 * pixel row, then answers opacity queries from those without touching the pixels again. The scan
 * is split into pieces that fill separate rows and separate run lists, which are joined in order
 * afterwards. Rectangle queries read the coarse cell flags, while single-row queries read the
 * exact runs.
 */
#include "platform/display/DrawnArea.h"

#include <algorithm>

#include "platform/image/BandWorkers.h"
#include "platform/image/Bitmap.h"

namespace platform {

DrawnArea DrawnArea::scan(const Bitmap& bitmap) {
    DrawnArea area;
    area._width = bitmap.width();
    area._height = bitmap.height();
    // Rounded up so that a partial last cell counts: a width of 100 gives (100 + 31) / 32 = 4
    // columns, the last 4 pixels wide.
    area._columns = (area._width + CELL - 1) / CELL;
    area._rows = (area._height + CELL - 1) / CELL;
    const std::size_t cells = static_cast<std::size_t>(area._columns) * static_cast<std::size_t>(area._rows);
    area._drawn.assign(cells, 0);
    area._opaque.assign(cells, 1);
    const int width = area._width, height = area._height, columns = area._columns;
    const std::uint8_t* pixels = bitmap.data();
    // Pixels are four bytes each with alpha last, in rows without padding.
    auto alphaAt = [&](int x, int y) {
        return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                          4 +
                      3];
    };
    // Each cell row is found from the pixels alone and written by one piece, so the pieces can run in parallel.
    auto scanRow = [&](int r) {
        std::uint8_t* drawn = area._drawn.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
        std::uint8_t* opaque = area._opaque.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(columns);
        const int top = r * CELL, bottom = std::min(top + CELL, height);
        for (int c = 0; c < columns; ++c) {
            const int left = c * CELL, right = std::min(left + CELL, width);
            // Filtering reads one pixel across a cell's edge, so a pixel one pixel outside the cell draws it too.
            const int x0 = std::max(left - 1, 0), x1 = std::min(right + 1, width);
            const int y0 = std::max(top - 1, 0), y1 = std::min(bottom + 1, height);
            bool any = false;
            for (int y = y0; y < y1 && !any; ++y)
                for (int x = x0; x < x1 && !any; ++x) any = alphaAt(x, y) != 0;
            drawn[c] = any ? 1 : 0;
            // Opacity is judged on the cell's own pixels, without the border used for drawn; both
            // searches stop at the first pixel that settles them.
            bool solid = true;
            for (int y = top; y < bottom && solid; ++y)
                for (int x = left; x < right && solid; ++x) solid = alphaAt(x, y) == 255;
            opaque[c] = solid ? 1 : 0;
        }
    };
    // Each pixel row's runs of opaque pixels, as [start, end) pairs; a piece keeps its rows' runs, joined in order.
    auto findRuns = [&](int y, std::vector<std::uint16_t>& runs) {
        int runStart = -1;
        for (int x = 0; x < width; ++x) {
            const bool solid = alphaAt(x, y) == 255;
            if (solid && runStart < 0) runStart = x;
            if (!solid && runStart >= 0) {
                runs.insert(runs.end(), {static_cast<std::uint16_t>(runStart), static_cast<std::uint16_t>(x)});
                runStart = -1;
            }
        }
        // A run that reaches the right edge meets no transparent pixel to close it, so it is
        // closed here at width.
        if (runStart >= 0)
            runs.insert(runs.end(), {static_cast<std::uint16_t>(runStart), static_cast<std::uint16_t>(width)});
    };
    // A piece is 4 cell rows, or 128 pixel rows; starting pieces on cell boundaries keeps any cell
    // row from being shared.
    constexpr int ROWS_A_PIECE = 4;
    const int pieces = (area._rows + ROWS_A_PIECE - 1) / ROWS_A_PIECE;
    std::vector<std::vector<std::uint16_t>> pieceRuns(static_cast<std::size_t>(pieces));
    std::vector<std::uint32_t> rowEnds(static_cast<std::size_t>(height));
    // The lambda writes into locals by reference and the join below reads them, so this relies on
    // every piece being finished when run returns.
    bandWorkers::run(pieces, [&](int piece) {
        for (int r = piece * ROWS_A_PIECE; r < std::min(area._rows, (piece + 1) * ROWS_A_PIECE); ++r) scanRow(r);
        std::vector<std::uint16_t>& runs = pieceRuns[static_cast<std::size_t>(piece)];
        const int top = piece * ROWS_A_PIECE * CELL, bottom = std::min(height, (piece + 1) * ROWS_A_PIECE * CELL);
        for (int y = top; y < bottom; ++y) {
            findRuns(y, runs);
            // This end counts from the start of the piece's own list, since the lengths of earlier
            // pieces are not known yet.
            rowEnds[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(runs.size());
        }
    });
    area._rowRuns.reserve(static_cast<std::size_t>(height) + 1);
    for (int piece = 0; piece < pieces; ++piece) {
        const auto base = static_cast<std::uint32_t>(area._runs.size());
        const int top = piece * ROWS_A_PIECE * CELL, bottom = std::min(height, (piece + 1) * ROWS_A_PIECE * CELL);
        area._rowRuns.push_back(base);
        // Turns piece ends into starts of the following rows. With ends 2, 2, 6 and base 10, the
        // rows start at 10, 12 and 12; the last end, 16, is left out because the next piece pushes
        // it as its base.
        for (int y = top; y < bottom - 1; ++y) area._rowRuns.push_back(base + rowEnds[static_cast<std::size_t>(y)]);
        const std::vector<std::uint16_t>& runs = pieceRuns[static_cast<std::size_t>(piece)];
        area._runs.insert(area._runs.end(), runs.begin(), runs.end());
    }
    // Closes the last row, giving height + 1 entries, so that reading entry y + 1 is valid for
    // every row.
    area._rowRuns.push_back(static_cast<std::uint32_t>(area._runs.size()));
    area._full = std::all_of(area._drawn.begin(), area._drawn.end(), [](std::uint8_t d) { return d != 0; });
    return area;
}

// Works on whole cells: one pixel that is not opaque in any touched cell gives false, even when it
// lies outside the rectangle. An empty rectangle, before or after clamping, is not opaque.
bool DrawnArea::opaque(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    if (x0 >= x1 || y0 >= y1) return false;
    // The ends are exclusive, hence the - 1: x from 10 to 32 touches column 0 alone, from 10 to 33
    // columns 0 and 1.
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
    // Runs ascend, so the search stops at the first that starts past x0. With runs [0, 10) and
    // [12, 20), the span 12..18 passes the first and fits the second, while 8..14 fails across the
    // gap.
    for (std::size_t i = _rowRuns[static_cast<std::size_t>(y)]; i < end; i += 2)
        if (_runs[i] <= x0) {
            if (_runs[i + 1] >= x1) return true;
        } else
            break;
    return false;
}

}  // namespace platform
