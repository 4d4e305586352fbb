/*
 * Lays out rectangles on one sheet without overlap by running a greedy packer at a range of widths
 * and keeping the best result. packRects fixes one placement order and hands it to packInto for
 * each plausible width; packInto fills a fresh MaxRects bin and measures how tall the result
 * became. Places are written back by original index, so callers can pair them with their own sizes
 * whatever the sorting did.
 */
#include "tools/assetpack/AtlasPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace assetpack {

namespace {

// Tracks unused space as a list of free rectangles that may overlap each other. insert picks a
// spot, and place then cuts it out of every free rectangle it overlaps, so a later insert cannot
// reuse it.
class MaxRects final {
public:
    MaxRects(int width, int height) { _free.push_back({0, 0, width, height}); }

    std::optional<PixelRect> insert(int w, int h) {
        int bestShort = std::numeric_limits<int>::max(), bestLong = std::numeric_limits<int>::max();
        std::optional<PixelRect> best;
        for (const PixelRect& f : _free) {
            if (w > f.w || h > f.h) continue;
            const int leftW = f.w - w, leftH = f.h - h;
            const int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                bestShort = shortSide;
                bestLong = longSide;
                best = PixelRect{f.x, f.y, w, h};
            }
        }
        if (best) place(*best);
        return best;
    }

private:
    static bool overlaps(const PixelRect& a, const PixelRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    static bool contains(const PixelRect& outer, const PixelRect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }

    void place(const PixelRect& used) {
        std::vector<PixelRect> kept, split;
        for (const PixelRect& f : _free) {
            if (!overlaps(f, used)) {
                kept.push_back(f);
                continue;
            }
            // Up to four pieces survive, each spanning the full height or width of f, so they can
            // overlap at the corners. Cutting a 12x12 block from the top left of a 34x34 area
            // leaves 22x34 on the right and 34x22 below.
            if (used.x > f.x) split.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) split.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) split.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) split.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Only the new pieces can be redundant: a kept rectangle was not inside the one they were cut from.
        _free = std::move(kept);
        const std::size_t keptCount = _free.size();
        for (std::size_t i = 0; i < split.size(); ++i) {
            bool inside = false;
            for (std::size_t j = 0; j < keptCount && !inside; ++j) inside = contains(_free[j], split[i]);
            // Of two identical pieces the one with the lower index stays; without the j < i test
            // each would rule out the other and the space would be lost.
            for (std::size_t j = 0; j < split.size() && !inside; ++j)
                inside = i != j && contains(split[j], split[i]) && (!contains(split[i], split[j]) || j < i);
            if (!inside) _free.push_back(split[i]);
        }
    }

    std::vector<PixelRect> _free;
};

std::optional<PackedSheet> packInto(const std::vector<PixelRect>& sizes, const std::vector<std::size_t>& order,
                                    int padding, int width, int maxSide) {
    // Each rectangle takes its padding on the right and bottom; the sheet gets the same slack so the last
    // column and row need none.
    MaxRects bin(width + padding, maxSide + padding);
    PackedSheet sheet;
    sheet.width = width;
    sheet.places.resize(sizes.size());
    for (std::size_t i : order) {
        // With padding 2 and width 32 the bin is 34 wide: two 15-wide items take 17 each, and the
        // second runs from x 17 to 32, flush with the sheet's edge.
        const auto place = bin.insert(sizes[i].w + padding, sizes[i].h + padding);
        if (!place) return std::nullopt;
        sheet.places[i] = {place->x, place->y, sizes[i].w, sizes[i].h};
        sheet.height = std::max(sheet.height, place->y + sizes[i].h);
    }
    return sheet;
}

}  // namespace

std::optional<PackedSheet> packRects(const std::vector<PixelRect>& sizes, int padding, int maxSide) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    long long area = 0;
    int widest = 1;
    for (const PixelRect& r : sizes) {
        area += static_cast<long long>(r.w + padding) * (r.h + padding);
        widest = std::max(widest, r.w);
    }
    // A 1x1 sheet rather than 0x0, because Canvas refuses a side of zero.
    if (sizes.empty()) return PackedSheet{1, 1, {}};
    // The squarest sheet wins, then the smallest: long thin pages are awkward to look at and to filter.
    auto worse = [](const PackedSheet& a, const PackedSheet& b) {
        const int sideA = std::max(a.width, a.height), sideB = std::max(b.width, b.height);
        if (sideA != sideB) return sideA > sideB;
        return static_cast<long long>(a.width) * a.height > static_cast<long long>(b.width) * b.height;
    };
    std::optional<PackedSheet> best;
    for (int width = 32; width <= maxSide; width += 32) {
        // area includes the padding, so it is compared with the padded bin; a width that fails
        // either test cannot hold the set.
        if (width < widest || static_cast<long long>(width + padding) * (maxSide + padding) < area) continue;
        // A sheet this wide cannot beat the best one once the width alone is its longer side.
        if (best && width > std::max(best->width, best->height)) break;
        auto sheet = packInto(sizes, order, padding, width, maxSide);
        // On a tie the earlier, narrower sheet stays, since worse is a strict comparison.
        if (sheet && (!best || worse(*best, *sheet))) best = std::move(sheet);
    }
    return best;
}

}  // namespace assetpack
