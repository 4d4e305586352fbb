#pragma once

// Sizes that the placeholder asset pack and the game's own layout code must agree on, in units at scale 1:
// room units for everything in the room, stage units elsewhere. The pack generator draws its pictures at these
// sizes (tools/assetpack/manifest names them), and the game's level layouts stand furniture on them.
// Standard library only: the generator includes this without the game.

#include <array>
#include <optional>
#include <string_view>

namespace AssetSizes {

struct Size {
    double w;
    double h;
};

struct Rect {
    double x;
    double y;
    double w;
    double h;
};

// The room's sky, its multiply shade, the side walls and every frame drawn over the room: the room's size is the
// sky's, and the game's dimming overlay (775 x 562.5) covers exactly that.
inline constexpr Size ROOM{775, 562.5};
// Back wall picture, placed at (93, 110): wall items hang from x 97 to 653 with their bottom at most at 349, and
// the floor meets the wall at y 350.
inline constexpr Size BACK_WALL{564, 240};
// Floor picture, placed at (60, 336), down to the room's bottom edge.
inline constexpr Size FLOOR{630, 226.5};

// The avatar's shared canvas: the body and every part picture are regions trimmed from it.
inline constexpr Size AVATAR_CANVAS{220, 354};
// Top of the hair on the canvas. At the icon scale 0.65 it lands at 37, one unit above the 38-unit line above which
// the icon renderer lowers the avatar, so plain hair is lowered by 1 and hats by more.
inline constexpr double AVATAR_HEAD_TOP_Y = 58;
// The feet: the room stands the avatar 67 units (at the hit area's scale) below its hit area with scale 0.7, so
// the feet lie 67 / 0.7 canvas units above the canvas bottom.
inline constexpr double AVATAR_FEET_Y = 258;
// The avatar's invisible touch box in the room: the avatar from feet to head at the room's 0.7.
inline constexpr Size CHARACTER_HITAREA{84, 140};

// A player's icon: the avatar cut through the mask picture, one 115-unit cell of the icon renderer.
inline constexpr Size PLAYER_ICON{115, 115};
// Face of a memory card. The item pictures are frames of this size too, since the card draws them at its own
// origin over its background.
inline constexpr Size MEMORY_CARD{130, 130};
inline constexpr Size STICKER{40, 40};
// Stash strip entries (the strip is 82 high): the furniture icon sits 1 unit into its background.
inline constexpr Size STASH_ICON{44, 44};
inline constexpr Size STASH_ICON_BG{46, 46};
// Dress-up clothes card, in a grid of 84 x 90 cells; the item picture is drawn over it at its origin.
inline constexpr Size CLOTHES_CARD_SMALL{72, 80};
// Head of the hair-style and mood cards; the hair and face pictures are frames of this size.
inline constexpr Size MENU_HEAD{60, 60};
// Gift card of the calendar's bonus level; the item picture is drawn over its background.
inline constexpr Size GIFT_CARD{80, 80};
// A calendar house, hung from y 58 with its top centre. House 0's height sets the sign line
// (58 + height - 214 = 204): low enough that the sign's board stays whole at the resting zoom on every aspect.
// The atlas region holds the drawn house only; the frame's foot below it is clear. Houses stand 350 apart at least.
inline constexpr Size HOUSE{130, 360};
inline constexpr Size ROAD_SIGN{120, 270};
// The van's body frame: its bottom edge lies 30 units below the wheel centres, so only its upper part is drawn
// and the wheels show below it.
inline constexpr Size VAN_BODY{100, 66};
// The Christmas tree's three stacked pictures share this frame, hung from its top centre.
inline constexpr Size TREE{260, 340};
// The calendar sky, scaled to the stage width; a little taller than the 480-high scene so that taller stages
// are still covered.
inline constexpr Size CALENDAR_SKY{640, 512};
inline constexpr Size START_BACKGROUND{640, 480};
// Dress-up background: larger than the stage, so that opening a panel zooms in on the avatar.
inline constexpr Size AVATAR_BACKGROUND{800, 600};

// Furniture pictures by catalogue uid (level and id repeat the catalogue row, so a mismatch is caught).
// Pictures stand on their bottom edge. Tall pieces (zHeightOffset 50 or more) are their zHeightOffset plus a
// base; flat-topped pieces grow with their depth, from small things put on tables to tables and beds. Sizes are
// kept small enough that all of them, the windows and the stickers fit one 2048-pixel atlas at scale 2.
// Two rows are fixed by the first level's layout: uid 0 carries the items stacked on it at zPos 66.08 (scale
// 0.8526), and the ceiling item uid 6 hangs from the ceiling line at 100 down to 228.5.
struct FurnitureSize {
    int level;
    int id;
    double w;
    double h;
};

inline constexpr std::array<FurnitureSize, 262> FURNITURE = {{
    FurnitureSize{0, 0, 170, 90.5},        // 0 ROOM
    FurnitureSize{0, 1, 32, 105.25},       // 1 ROOM
    FurnitureSize{0, 2, 14.25, 23},        // 2 ROOM
    FurnitureSize{0, 3, 44, 43.75},        // 3 WALL
    FurnitureSize{0, 4, 22.75, 23.75},     // 4 ROOM
    FurnitureSize{0, 5, 23, 19.75},        // 5 ROOM
    FurnitureSize{0, 6, 24, 128.5},        // 6 CEILING
    FurnitureSize{0, 7, 31, 35.5},         // 7 ROOM
    FurnitureSize{0, 8, 20.5, 20.25},      // 8 ROOM
    FurnitureSize{0, 9, 49.5, 152.25},     // 9 ROOM
    FurnitureSize{0, 10, 31.75, 114},      // 10 ROOM
    FurnitureSize{0, 11, 15, 13},          // 11 ROOM
    FurnitureSize{0, 12, 25.75, 25.25},    // 12 ROOM
    FurnitureSize{1, 0, 31, 33.75},        // 13 WALL
    FurnitureSize{1, 1, 26.5, 39.5},       // 14 ROOM
    FurnitureSize{1, 2, 68.75, 19},        // 15 FLOOR
    FurnitureSize{1, 3, 31.5, 106.75},     // 16 ROOM
    FurnitureSize{1, 4, 28.25, 38.5},      // 17 ROOM
    FurnitureSize{1, 5, 14.5, 17.5},       // 18 ROOM
    FurnitureSize{1, 6, 26.5, 28},         // 19 ROOM
    FurnitureSize{1, 7, 20.25, 20.75},     // 20 ROOM
    FurnitureSize{1, 8, 13.25, 15.25},     // 21 ROOM
    FurnitureSize{1, 9, 62.5, 56},         // 22 ROOM
    FurnitureSize{1, 10, 41.5, 38.5},      // 23 ROOM
    FurnitureSize{1, 11, 20, 28.5},        // 24 ROOM
    FurnitureSize{2, 0, 22.25, 26.25},     // 25 ROOM
    FurnitureSize{2, 1, 17.75, 13.75},     // 26 ROOM
    FurnitureSize{2, 2, 32, 39.25},        // 27 WALL
    FurnitureSize{2, 3, 29.25, 28.75},     // 28 ROOM
    FurnitureSize{2, 4, 32.25, 32.25},     // 29 WALL
    FurnitureSize{2, 5, 26.5, 27.25},      // 30 ROOM
    FurnitureSize{2, 6, 29.25, 113.5},     // 31 ROOM
    FurnitureSize{2, 7, 32.5, 37},         // 32 ROOM
    FurnitureSize{2, 8, 16.25, 12.5},      // 33 ROOM
    FurnitureSize{2, 9, 33.25, 106.25},    // 34 CEILING
    FurnitureSize{2, 10, 62.25, 43.75},    // 35 ROOM
    FurnitureSize{2, 11, 40.75, 38},       // 36 WALL
    FurnitureSize{2, 12, 22.25, 18.5},     // 37 ROOM
    FurnitureSize{3, 0, 46.75, 42.25},     // 38 ROOM
    FurnitureSize{3, 1, 28.25, 111.25},    // 39 CEILING
    FurnitureSize{3, 2, 18.5, 19.25},      // 40 ROOM
    FurnitureSize{3, 3, 27.5, 28.5},       // 41 ROOM
    FurnitureSize{3, 4, 22, 38},           // 42 ROOM
    FurnitureSize{3, 5, 40.75, 204.25},    // 43 ROOM
    FurnitureSize{3, 6, 40, 42.75},        // 44 ROOM
    FurnitureSize{3, 7, 25.25, 99},        // 45 ROOM
    FurnitureSize{3, 8, 29, 23},           // 46 ROOM
    FurnitureSize{3, 9, 29, 20.25},        // 47 ROOM
    FurnitureSize{3, 10, 39, 30.75},       // 48 WALL
    FurnitureSize{4, 0, 25.5, 22.25},      // 49 ROOM
    FurnitureSize{4, 1, 55.25, 59.25},     // 50 ROOM
    FurnitureSize{4, 2, 37.25, 45.5},      // 51 ROOM
    FurnitureSize{4, 3, 23.5, 18.5},       // 52 ROOM
    FurnitureSize{4, 4, 15.5, 22.25},      // 53 ROOM
    FurnitureSize{4, 5, 14.75, 16.25},     // 54 ROOM
    FurnitureSize{4, 6, 24.25, 104.75},    // 55 CEILING
    FurnitureSize{4, 7, 22.5, 22.75},      // 56 ROOM
    FurnitureSize{4, 8, 20.75, 20.75},     // 57 ROOM
    FurnitureSize{4, 9, 27, 22},           // 58 ROOM
    FurnitureSize{5, 0, 44.5, 40},         // 59 WALL
    FurnitureSize{5, 1, 64.25, 84.25},     // 60 ROOM
    FurnitureSize{5, 2, 26, 130},          // 61 ROOM
    FurnitureSize{5, 3, 28.25, 133.25},    // 62 ROOM
    FurnitureSize{5, 4, 36.25, 29.25},     // 63 WALL
    FurnitureSize{5, 5, 17.5, 21.5},       // 64 ROOM
    FurnitureSize{5, 6, 29.25, 32.75},     // 65 ROOM
    FurnitureSize{5, 7, 21.5, 22.25},      // 66 ROOM
    FurnitureSize{5, 8, 33.25, 43.25},     // 67 WALL
    FurnitureSize{5, 9, 13.75, 18},        // 68 ROOM
    FurnitureSize{6, 0, 36, 36.25},        // 69 ROOM
    FurnitureSize{6, 1, 16.25, 27.25},     // 70 ROOM
    FurnitureSize{6, 2, 28, 41.25},        // 71 ROOM
    FurnitureSize{6, 3, 12.25, 13.75},     // 72 ROOM
    FurnitureSize{6, 4, 20.5, 27.25},      // 73 ROOM
    FurnitureSize{6, 5, 33.25, 106.25},    // 74 ROOM
    FurnitureSize{6, 6, 32.5, 22.25},      // 75 ROOM
    FurnitureSize{6, 7, 44, 31.5},         // 76 WALL
    FurnitureSize{6, 8, 46, 40},           // 77 WALL
    FurnitureSize{6, 9, 31, 44},           // 78 WALL
    FurnitureSize{6, 10, 30.25, 31},       // 79 WALL
    FurnitureSize{7, 0, 33, 112.75},       // 80 CEILING
    FurnitureSize{7, 1, 27, 108.25},       // 81 CEILING
    FurnitureSize{7, 2, 32.25, 144},       // 82 ROOM
    FurnitureSize{7, 3, 28.75, 143.25},    // 83 ROOM
    FurnitureSize{7, 4, 13.75, 14.25},     // 84 ROOM
    FurnitureSize{7, 5, 20, 18.25},        // 85 ROOM
    FurnitureSize{7, 6, 21.5, 45.25},      // 86 ROOM
    FurnitureSize{7, 7, 44.5, 192.75},     // 87 ROOM
    FurnitureSize{7, 8, 70, 68},           // 88 ROOM
    FurnitureSize{7, 9, 41.25, 36},        // 89 WALL
    FurnitureSize{8, 0, 35.75, 36.75},     // 90 WALL
    FurnitureSize{8, 1, 26.75, 31.25},     // 91 ROOM
    FurnitureSize{8, 2, 28.25, 133},       // 92 ROOM
    FurnitureSize{8, 3, 33.5, 132.75},     // 93 ROOM
    FurnitureSize{8, 4, 27.75, 21.75},     // 94 ROOM
    FurnitureSize{8, 5, 25.5, 22.25},      // 95 ROOM
    FurnitureSize{8, 6, 29, 100},          // 96 CEILING
    FurnitureSize{8, 7, 25.25, 14.25},     // 97 ROOM
    FurnitureSize{8, 8, 33, 128.25},       // 98 ROOM
    FurnitureSize{8, 9, 21.75, 33},        // 99 ROOM
    FurnitureSize{9, 0, 41.75, 44.75},     // 100 ROOM
    FurnitureSize{9, 1, 36, 27},           // 101 ROOM
    FurnitureSize{9, 2, 29.5, 29},         // 102 ROOM
    FurnitureSize{9, 3, 25.25, 16.5},      // 103 ROOM
    FurnitureSize{9, 4, 29.5, 25.25},      // 104 ROOM
    FurnitureSize{9, 5, 19.75, 27},        // 105 ROOM
    FurnitureSize{9, 6, 25.5, 30.5},       // 106 ROOM
    FurnitureSize{9, 7, 21.75, 155.75},    // 107 ROOM
    FurnitureSize{9, 8, 17.75, 21},        // 108 ROOM
    FurnitureSize{9, 9, 18.75, 17},        // 109 ROOM
    FurnitureSize{10, 0, 34.5, 34.25},     // 110 ROOM
    FurnitureSize{10, 1, 25.25, 113.5},    // 111 ROOM
    FurnitureSize{10, 2, 25.25, 27.5},     // 112 ROOM
    FurnitureSize{10, 3, 17.25, 18},       // 113 ROOM
    FurnitureSize{10, 4, 31.75, 26},       // 114 ROOM
    FurnitureSize{10, 5, 26.75, 124.5},    // 115 CEILING
    FurnitureSize{10, 6, 55, 114},         // 116 ROOM
    FurnitureSize{10, 7, 22.75, 19},       // 117 ROOM
    FurnitureSize{10, 8, 38.25, 35.75},    // 118 WALL
    FurnitureSize{10, 9, 21, 20},          // 119 ROOM
    FurnitureSize{11, 0, 20.25, 25.25},    // 120 ROOM
    FurnitureSize{11, 1, 43.25, 28.25},    // 121 WALL
    FurnitureSize{11, 2, 28.75, 125.75},   // 122 CEILING
    FurnitureSize{11, 3, 21.75, 18.5},     // 123 ROOM
    FurnitureSize{11, 4, 52.5, 54.75},     // 124 ROOM
    FurnitureSize{11, 5, 42, 34.5},        // 125 WALL
    FurnitureSize{11, 6, 23, 28.5},        // 126 ROOM
    FurnitureSize{11, 7, 75.25, 21.5},     // 127 FLOOR
    FurnitureSize{11, 8, 36, 35.5},        // 128 WALL
    FurnitureSize{11, 9, 73.5, 20},        // 129 FLOOR
    FurnitureSize{12, 0, 15.75, 17.5},     // 130 ROOM
    FurnitureSize{12, 1, 40.25, 30.75},    // 131 ROOM
    FurnitureSize{12, 2, 44, 37},          // 132 WALL
    FurnitureSize{12, 3, 24.5, 23.75},     // 133 ROOM
    FurnitureSize{12, 4, 35, 120.75},      // 134 ROOM
    FurnitureSize{12, 5, 42.5, 28.75},     // 135 WALL
    FurnitureSize{12, 6, 25.75, 22.75},    // 136 ROOM
    FurnitureSize{12, 7, 17, 13.75},       // 137 ROOM
    FurnitureSize{12, 8, 17.25, 14.75},    // 138 ROOM
    FurnitureSize{12, 9, 15.5, 15.5},      // 139 ROOM
    FurnitureSize{13, 0, 20.25, 14.75},    // 140 ROOM
    FurnitureSize{13, 1, 34, 33.75},       // 141 WALL
    FurnitureSize{13, 2, 30, 30.75},       // 142 WALL
    FurnitureSize{13, 3, 39.5, 30.5},      // 143 ROOM
    FurnitureSize{13, 4, 15, 14},          // 144 ROOM
    FurnitureSize{13, 5, 21, 19.75},       // 145 ROOM
    FurnitureSize{13, 6, 23, 28.5},        // 146 ROOM
    FurnitureSize{13, 7, 31, 23.5},        // 147 ROOM
    FurnitureSize{13, 8, 26.5, 116.75},    // 148 CEILING
    FurnitureSize{13, 9, 31.5, 29},        // 149 ROOM
    FurnitureSize{14, 0, 124.25, 30},      // 150 FLOOR
    FurnitureSize{14, 1, 40.25, 34.75},    // 151 WALL
    FurnitureSize{14, 2, 34, 36.25},       // 152 ROOM
    FurnitureSize{14, 3, 78.75, 20.25},    // 153 FLOOR
    FurnitureSize{14, 4, 101, 93.75},      // 154 ROOM
    FurnitureSize{14, 5, 42.25, 31},       // 155 WALL
    FurnitureSize{14, 6, 24, 20},          // 156 ROOM
    FurnitureSize{14, 7, 14.5, 18.25},     // 157 ROOM
    FurnitureSize{14, 8, 24.5, 23.75},     // 158 ROOM
    FurnitureSize{14, 9, 19.25, 15},       // 159 ROOM
    FurnitureSize{15, 0, 25.5, 111},       // 160 ROOM
    FurnitureSize{15, 1, 18.25, 26},       // 161 ROOM
    FurnitureSize{15, 2, 46.75, 40.75},    // 162 ROOM
    FurnitureSize{15, 3, 17.75, 17.25},    // 163 ROOM
    FurnitureSize{15, 4, 48, 48},          // 164 ROOM
    FurnitureSize{15, 5, 25, 23.5},        // 165 ROOM
    FurnitureSize{15, 6, 28, 19.75},       // 166 ROOM
    FurnitureSize{15, 7, 22.75, 19},       // 167 ROOM
    FurnitureSize{15, 8, 15.5, 16.25},     // 168 ROOM
    FurnitureSize{15, 9, 25.75, 40.75},    // 169 ROOM
    FurnitureSize{16, 0, 38.75, 29.25},    // 170 ROOM
    FurnitureSize{16, 1, 40.75, 36.25},    // 171 ROOM
    FurnitureSize{16, 2, 30.5, 29},        // 172 ROOM
    FurnitureSize{16, 3, 35.75, 40},       // 173 WALL
    FurnitureSize{16, 4, 69.75, 20.75},    // 174 FLOOR
    FurnitureSize{16, 5, 127.25, 32.25},   // 175 FLOOR
    FurnitureSize{16, 6, 18.75, 14.75},    // 176 ROOM
    FurnitureSize{16, 7, 19.25, 13.75},    // 177 ROOM
    FurnitureSize{16, 8, 18.75, 16.5},     // 178 ROOM
    FurnitureSize{16, 9, 17.75, 15.25},    // 179 ROOM
    FurnitureSize{16, 10, 15.75, 12.5},    // 180 ROOM
    FurnitureSize{17, 0, 35.25, 27},       // 181 ROOM
    FurnitureSize{17, 1, 16.75, 14.75},    // 182 ROOM
    FurnitureSize{17, 2, 21.5, 15.75},     // 183 ROOM
    FurnitureSize{17, 3, 35.5, 119},       // 184 ROOM
    FurnitureSize{17, 4, 127.25, 32.75},   // 185 FLOOR
    FurnitureSize{17, 5, 25.75, 57},       // 186 ROOM
    FurnitureSize{17, 6, 27.75, 21},       // 187 ROOM
    FurnitureSize{17, 7, 42, 59},          // 188 ROOM
    FurnitureSize{17, 8, 26, 34.75},       // 189 ROOM
    FurnitureSize{17, 9, 22, 14.25},       // 190 ROOM
    FurnitureSize{18, 0, 21.25, 13},       // 191 ROOM
    FurnitureSize{18, 1, 33.5, 86},        // 192 ROOM
    FurnitureSize{18, 2, 76.75, 22.25},    // 193 FLOOR
    FurnitureSize{18, 3, 35.25, 30.25},    // 194 ROOM
    FurnitureSize{18, 4, 34.75, 34.75},    // 195 WALL
    FurnitureSize{18, 5, 27.75, 108.25},   // 196 ROOM
    FurnitureSize{18, 6, 46, 40.25},       // 197 ROOM
    FurnitureSize{18, 7, 32.75, 106.25},   // 198 ROOM
    FurnitureSize{18, 8, 29, 125},         // 199 CEILING
    FurnitureSize{18, 9, 30.5, 89},        // 200 ROOM
    FurnitureSize{18, 10, 18.25, 19.25},   // 201 ROOM
    FurnitureSize{19, 0, 37.25, 123},      // 202 ROOM
    FurnitureSize{19, 1, 37, 52.75},       // 203 ROOM
    FurnitureSize{19, 2, 82, 23},          // 204 FLOOR
    FurnitureSize{19, 3, 17.5, 19.75},     // 205 ROOM
    FurnitureSize{19, 4, 40.75, 34.5},     // 206 WALL
    FurnitureSize{19, 5, 30.25, 31.5},     // 207 ROOM
    FurnitureSize{19, 6, 25.25, 14.75},    // 208 ROOM
    FurnitureSize{19, 7, 18.75, 14.25},    // 209 ROOM
    FurnitureSize{19, 8, 82.5, 23},        // 210 FLOOR
    FurnitureSize{19, 9, 24.25, 20.5},     // 211 ROOM
    FurnitureSize{19, 10, 34, 93},         // 212 ROOM
    FurnitureSize{20, 0, 41.75, 37},       // 213 ROOM
    FurnitureSize{20, 1, 40.75, 30.5},     // 214 WALL
    FurnitureSize{20, 2, 28.5, 113.25},    // 215 ROOM
    FurnitureSize{20, 3, 45.5, 40},        // 216 WALL
    FurnitureSize{20, 4, 23.5, 115.25},    // 217 CEILING
    FurnitureSize{20, 5, 31, 121.25},      // 218 ROOM
    FurnitureSize{20, 6, 25, 18.5},        // 219 ROOM
    FurnitureSize{20, 7, 27, 31},          // 220 ROOM
    FurnitureSize{20, 8, 38.25, 40},       // 221 WALL
    FurnitureSize{20, 9, 20, 23.25},       // 222 ROOM
    FurnitureSize{21, 0, 28.25, 22.75},    // 223 ROOM
    FurnitureSize{21, 1, 38, 36},          // 224 WALL
    FurnitureSize{21, 2, 21, 19},          // 225 ROOM
    FurnitureSize{21, 3, 35.75, 24.75},    // 226 ROOM
    FurnitureSize{21, 4, 21.25, 26.25},    // 227 ROOM
    FurnitureSize{21, 5, 32.25, 101.5},    // 228 CEILING
    FurnitureSize{21, 6, 67.25, 20},       // 229 FLOOR
    FurnitureSize{21, 7, 38.5, 46.5},      // 230 ROOM
    FurnitureSize{21, 8, 30.25, 39},       // 231 WALL
    FurnitureSize{21, 9, 19, 16},          // 232 ROOM
    FurnitureSize{22, 0, 20.5, 25},        // 233 ROOM
    FurnitureSize{22, 1, 33, 24.5},        // 234 ROOM
    FurnitureSize{22, 2, 32, 35},          // 235 ROOM
    FurnitureSize{22, 3, 26.5, 122.75},    // 236 CEILING
    FurnitureSize{22, 4, 90.25, 23.25},    // 237 FLOOR
    FurnitureSize{22, 5, 45.75, 40},       // 238 WALL
    FurnitureSize{22, 6, 34, 109.75},      // 239 ROOM
    FurnitureSize{22, 7, 38, 43.25},       // 240 WALL
    FurnitureSize{22, 8, 44, 43.25},       // 241 WALL
    FurnitureSize{22, 9, 22.75, 104},      // 242 CEILING
    FurnitureSize{22, 10, 33.25, 125.25},  // 243 CEILING
    FurnitureSize{23, 0, 17, 15.25},       // 244 ROOM
    FurnitureSize{23, 1, 25.5, 33.5},      // 245 ROOM
    FurnitureSize{23, 2, 40.75, 35.5},     // 246 ROOM
    FurnitureSize{23, 3, 32, 129.5},       // 247 CEILING
    FurnitureSize{23, 4, 34.25, 31.75},    // 248 WALL
    FurnitureSize{23, 5, 37.25, 22},       // 249 ROOM
    FurnitureSize{23, 6, 22.5, 25.5},      // 250 ROOM
    FurnitureSize{23, 7, 24.5, 105.75},    // 251 CEILING
    FurnitureSize{23, 8, 33, 121.75},      // 252 CEILING
    FurnitureSize{23, 9, 23, 118.75},      // 253 CEILING
    FurnitureSize{24, 0, 21.25, 29.25},    // 254 ROOM
    FurnitureSize{24, 1, 20.25, 23.5},     // 255 ROOM
    FurnitureSize{24, 2, 25.25, 24},       // 256 ROOM
    FurnitureSize{24, 3, 22.5, 130.25},    // 257 CEILING
    FurnitureSize{24, 4, 26.5, 22.25},     // 258 ROOM
    FurnitureSize{24, 5, 17.75, 29.75},    // 259 ROOM
    FurnitureSize{24, 6, 28.25, 91.25},    // 260 ROOM
    FurnitureSize{24, 7, 24.5, 107.75},    // 261 CEILING
}};

constexpr Size furniture(int uid) {
    if (uid < 0 || uid >= static_cast<int>(FURNITURE.size())) return {0, 0};
    return {FURNITURE[uid].w, FURNITURE[uid].h};
}

// Window glass, as the window layer stores it: pixels of the double-scale art, relative to the window picture's
// top-left corner (halve for room units).
struct Glass {
    int x;
    int y;
    int w;
    int h;
};

inline constexpr std::array<Glass, 27> WINDOW_GLASS = {{
    Glass{16, 23, 221, 328}, Glass{32, 26, 205, 330}, Glass{33, 31, 77, 189},  Glass{27, 16, 260, 105},
    Glass{14, 14, 167, 165}, Glass{11, 8, 135, 273},  Glass{27, 19, 274, 169}, Glass{29, 23, 169, 275},
    Glass{47, 22, 157, 274}, Glass{8, 9, 178, 175},   Glass{41, 22, 161, 197}, Glass{7, 8, 260, 292},
    Glass{19, 15, 177, 167}, Glass{71, 32, 162, 210}, Glass{22, 15, 151, 140}, Glass{30, 24, 168, 171},
    Glass{61, 25, 144, 199}, Glass{39, 34, 213, 176}, Glass{43, 32, 210, 176}, Glass{12, 11, 243, 254},
    Glass{24, 21, 170, 189}, Glass{39, 28, 211, 196}, Glass{17, 14, 263, 189}, Glass{30, 26, 288, 318},
    Glass{36, 11, 218, 145}, Glass{1, 1, 1, 1},  // no window 25: a one-pixel stand-in
    Glass{30, 30, 287, 319},
}};

constexpr Rect windowGlass(int id) {
    if (id < 0 || id >= static_cast<int>(WINDOW_GLASS.size())) return {0, 0, 0, 0};
    const Glass& g = WINDOW_GLASS[id];
    return {g.x / 2.0, g.y / 2.0, g.w / 2.0, g.h / 2.0};
}

// A window picture frames its glass with the same margin on both sides, so the glass sits in the middle.
constexpr Size window(int id) {
    const Rect g = windowGlass(id);
    return {2 * g.x + g.w, 2 * g.y + g.h};
}

// The sizes that the manifest names ("size": "MEMORY_CARD").
constexpr std::optional<Size> namedSize(std::string_view name) {
    struct Named {
        std::string_view name;
        Size size;
    };
    constexpr std::array<Named, 20> named = {{
        {"ROOM", ROOM},
        {"BACK_WALL", BACK_WALL},
        {"FLOOR", FLOOR},
        {"AVATAR_CANVAS", AVATAR_CANVAS},
        {"CHARACTER_HITAREA", CHARACTER_HITAREA},
        {"PLAYER_ICON", PLAYER_ICON},
        {"MEMORY_CARD", MEMORY_CARD},
        {"STICKER", STICKER},
        {"STASH_ICON", STASH_ICON},
        {"STASH_ICON_BG", STASH_ICON_BG},
        {"CLOTHES_CARD_SMALL", CLOTHES_CARD_SMALL},
        {"MENU_HEAD", MENU_HEAD},
        {"GIFT_CARD", GIFT_CARD},
        {"HOUSE", HOUSE},
        {"ROAD_SIGN", ROAD_SIGN},
        {"VAN_BODY", VAN_BODY},
        {"TREE", TREE},
        {"CALENDAR_SKY", CALENDAR_SKY},
        {"START_BACKGROUND", START_BACKGROUND},
        {"AVATAR_BACKGROUND", AVATAR_BACKGROUND},
    }};
    for (const Named& n : named)
        if (n.name == name) return n.size;
    return std::nullopt;
}

namespace detail {
constexpr bool near(double a, double b) { return a - b < 1e-9 && b - a < 1e-9; }
}  // namespace detail

// 13 is uid 0's zHeightOffset.
static_assert(detail::near((FURNITURE[0].h - 13) * 0.8526348039215687, 66.07919730392157),
              "uid 0's top must carry the items the first level stacks on it");
static_assert(100 + FURNITURE[6].h == 228.5, "uid 6 must hang down to where the first level's layout puts it");

}  // namespace AssetSizes
