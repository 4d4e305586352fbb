#pragma once

#include <algorithm>

// The standing layer's depth model and the side walls' floor edges, in room units: a bottom y on the floor
// between the back line (350) and 452 gives the item's scale and floor row.
namespace StandingDepth {

inline constexpr double BACK_LINE = 350.0;
inline constexpr double FRONT_LINE = 450.0;  // M: the slanted bounds are measured from it
inline constexpr double DEPTH_RANGE = 102.0;
inline constexpr double K1 = -2.914285714285714;
inline constexpr double K2 = 2.914285714285714;
inline constexpr double LEFT_AT_FRONT = 62.0;
inline constexpr double RIGHT_AT_FRONT = 687.0;

// 0 at the back line, 1 at y = 452.
constexpr double depthFraction(double y) { return std::clamp((y - BACK_LINE) / DEPTH_RANGE, 0.0, 1.0); }
// 0.75 at the back line, 1 at the front.
constexpr double scaleAt(double y) { return 1.0 - 0.25 * (1.0 - depthFraction(y)); }
// The floor row an item held at bottom y lands on (y held to 350...452).
constexpr double floorRow(double y) { return BACK_LINE + DEPTH_RANGE * depthFraction(y); }

// Floor edges of the left and right side walls at bottom y.
constexpr double leftBound(double y) { return (y - FRONT_LINE) / K1 + LEFT_AT_FRONT; }
constexpr double rightBound(double y) { return (y - FRONT_LINE) / K2 + RIGHT_AT_FRONT; }

// Overlap of two spans given by centre and full width; edges that only touch do not overlap.
constexpr bool overlapSideways(double ax, double aw, double bx, double bw) {
    return ax + aw / 2 > bx - bw / 2 && ax - aw / 2 < bx + bw / 2;
}

// Height above the floor of the surface on top of an item standing at zPos: zPos + (h - zHeightOffset) * scale,
// with h the picture's height at scale 1.
constexpr double topOf(double zPos, double height, double zHeightOffset, double scale) {
    return zPos + (height - zHeightOffset) * scale;
}

}  // namespace StandingDepth
