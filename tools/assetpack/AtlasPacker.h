#pragma once

#include <optional>
#include <vector>

#include "tools/assetpack/Canvas.h"

namespace assetpack {

struct PackedSheet final {
    int width = 0;
    int height = 0;
    std::vector<PixelRect> places;  // in the order the sizes were given
};

// MaxRects with the best-short-side-fit rule, tallest first. Tries sheet widths in steps of 32 up to maxSide and
// keeps the squarest, then smallest, sheet; nothing when the sizes do not fit maxSide x maxSide.
std::optional<PackedSheet> packRects(const std::vector<PixelRect>& sizes, int padding, int maxSide);

}  // namespace assetpack
