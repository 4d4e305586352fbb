/*
 * Draws the outdoor pictures: houses, vans, trees, skies and the strips of landscape. A registered
 * function reads its arguments and the pen's size, then paints from back to front, so the order of
 * calls decides what covers what. Houses come from a table of styles measured in house units,
 * which Scaled turns into pen positions; vans are measured in hundredths of their width.
 * drawHouse, drawVan and drawCamper take a position and size so that larger scenes can reuse them.
 * Pen outline and opacity stay set until changed, hence the many resets between shapes.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetpack/ArtKit.h"
#include "tools/assetpack/Random.h"

namespace assetpack {

namespace {

enum class Roof { Gable, Steep, Turf, Flat, Mansard, Low };
// Glass does more than choose a pattern: windows draws nothing for it, and drawHouse gives it a
// dark door instead of one in the roof's colour.
enum class Wall { Plain, Logs, Stone, Timber, Brick, Boards, Corners, Glass };

// Sizes are in house units, before scaling. The width is kept as a half because a house is built
// outwards from its centre line.
struct HouseStyle {
    double half, wallH;
    unsigned wall, roof;
    Roof roofKind;
    double roofH;
    Wall pattern;
    // Windows across and storeys up. Zero columns means a house without windows, and windows must
    // test for that before it divides by the count.
    int cols, rows;
    bool chimney;
};

// One house a level, in the order of the road's years: huts, stone, timber, town houses, blocks, glass.
constexpr std::array<HouseStyle, 24> HOUSES{{
    {44, 46, 0x8B5A2B, 0x6E9A3E, Roof::Turf, 56, Wall::Logs, 0, 0, false},
    {56, 42, 0x7A4E2D, 0xD2A84E, Roof::Steep, 66, Wall::Logs, 1, 1, false},
    {48, 88, 0x9A9A94, 0x5B4636, Roof::Steep, 58, Wall::Stone, 2, 1, false},
    {38, 128, 0xB2A894, 0x6E3B2E, Roof::Steep, 54, Wall::Stone, 1, 2, false},
    {50, 68, 0x9C6B3C, 0x4E6B3A, Roof::Turf, 44, Wall::Logs, 2, 1, true},
    {50, 108, 0xF2E6CF, 0xA2452E, Roof::Steep, 58, Wall::Timber, 2, 2, false},
    {55, 72, 0xB0342C, 0x44444C, Roof::Gable, 44, Wall::Corners, 2, 1, true},
    {50, 108, 0xB83C30, 0x5A2E26, Roof::Gable, 44, Wall::Corners, 2, 2, true},
    {60, 98, 0xE9C46A, 0x8E3B2F, Roof::Mansard, 52, Wall::Corners, 3, 2, true},
    {55, 94, 0xE8A6A0, 0x4C4C56, Roof::Mansard, 50, Wall::Corners, 3, 2, false},
    {50, 138, 0xD9B38C, 0x7D3B2B, Roof::Steep, 44, Wall::Plain, 2, 3, true},
    {52, 148, 0xB5563D, 0x4A4A52, Roof::Gable, 36, Wall::Brick, 2, 3, true},
    {58, 108, 0x9CC1A8, 0x7A3A30, Roof::Steep, 64, Wall::Boards, 2, 2, true},
    {55, 112, 0xF0E0B0, 0x3C5A78, Roof::Low, 36, Wall::Plain, 3, 2, true},
    {55, 118, 0xC8D8E8, 0x8A4A3A, Roof::Low, 38, Wall::Boards, 3, 2, false},
    {55, 124, 0xF4F4EE, 0x9A9A9A, Roof::Flat, 6, Wall::Plain, 3, 3, false},
    {52, 108, 0xE8D8B8, 0x6A3A2A, Roof::Gable, 40, Wall::Plain, 2, 2, true},
    {56, 98, 0xF2C46E, 0x8A4030, Roof::Low, 30, Wall::Boards, 3, 2, false},
    {60, 188, 0xD8C8A8, 0x8A8A8A, Roof::Flat, 6, Wall::Plain, 4, 5, false},
    {62, 68, 0x8A6A4A, 0x3A3A3A, Roof::Low, 24, Wall::Boards, 3, 1, false},
    {58, 78, 0xE8C040, 0x5A4A3A, Roof::Low, 26, Wall::Boards, 3, 1, false},
    {56, 104, 0xE8E0D0, 0xB04030, Roof::Gable, 48, Wall::Plain, 2, 2, true},
    {55, 108, 0x7FB3D5, 0x404850, Roof::Gable, 48, Wall::Boards, 2, 2, false},
    {60, 118, 0xF6F6F2, 0x6A6A6A, Roof::Flat, 6, Wall::Glass, 3, 2, false},
}};

// Turns house units into pen units: x counts from the centre line and up from the ground, while
// the pen's y grows downwards. With cx 65, ground 264 and k 1, at(-44, 46) is (21, 218).
struct Scaled {
    double cx, ground, k;
    Point at(double x, double up) const { return {cx + x * k, ground - up * k}; }
};

// Expects the plain wall to be painted already and lays lines or blocks over it. Door and windows
// come later and cover whatever runs beneath them.
void wallPattern(Pen& pen, const HouseStyle& s, const Scaled& m) {
    const Rgb wall = rgb(s.wall), line = darker(wall, 0.25);
    const double w = 2 * s.half;
    // Scales the line's width together with its ends, so a house drawn small keeps the same look.
    auto stroke = [&](double x0, double y0, double x1, double y1, double width, Rgb c) {
        pen.line(m.at(x0, y0), m.at(x1, y1), width * m.k, c);
    };
    switch (s.pattern) {
    case Wall::Logs:
        // The limit keeps a log line off the wall's top edge. A wall 46 high gets lines at 8, 17,
        // 26 and 35, and the next, at 44, is dropped.
        for (double y = 8; y < s.wallH - 2; y += 9) stroke(-s.half + 2, y, s.half - 2, y, 1.4, line);
        break;
    case Wall::Stone:
        // Every other row starts half a stone in; stones at the wall's edges and top are cut there.
        for (int row = 0; row * 12 < s.wallH - 4; ++row)
            for (double x = -s.half + (row % 2 ? -6 : 0); x < s.half - 4; x += 16) {
                // Cuts a stone at the wall's sides. With half 48 an odd row starts at -54, so its
                // first stone runs from -46.5 to -39.5, 7 wide instead of the usual 13.
                const double left = std::max(x, -s.half) + 1.5, right = std::min(x + 14.5, s.half - 1.5);
                // Cuts the top row likewise: in a wall 128 high the row starting at 120 would
                // reach 131 and is stopped at 126.5.
                const double top = std::min(row * 12 + 11.0, s.wallH - 1.5);
                pen.box(m.at(left, top).x, m.at(left, top).y, (right - left) * m.k, (top - row * 12 - 1) * m.k,
                        lighter(wall, (row * 7 + static_cast<int>(x)) % 3 * 0.06), 3 * m.k);
            }
        break;
    case Wall::Timber:
        // The step is exactly a quarter of the distance between the outer posts, so the last post
        // lands on the right edge. With half 50 they stand at -48, -24, 0, 24 and 48.
        for (double x = -s.half + 2; x <= s.half - 2; x += w / 4 - 1) stroke(x, 2, x, s.wallH - 2, 4, rgb(0x5A3A22));
        stroke(-s.half + 2, s.wallH / 2, s.half - 2, s.wallH / 2, 4, rgb(0x5A3A22));
        // The two braces rise from the outer feet to the middle rail, one quarter of the width in,
        // close to the second post from each side.
        stroke(-s.half + 2, 2, -s.half + w / 4, s.wallH / 2, 3, rgb(0x5A3A22));
        stroke(s.half - 2, 2, s.half - w / 4, s.wallH / 2, 3, rgb(0x5A3A22));
        break;
    case Wall::Brick:
        for (double y = 6; y < s.wallH - 2; y += 6) stroke(-s.half + 1, y, s.half - 1, y, 0.8, lighter(wall, 0.25));
        break;
    case Wall::Boards:
        for (double x = -s.half + 7; x < s.half - 2; x += 7) stroke(x, 1, x, s.wallH - 1, 1.0, line);
        break;
    case Wall::Corners:
        stroke(-s.half + 3, 1, -s.half + 3, s.wallH - 1, 5, rgb(0xF6F1E6));
        stroke(s.half - 3, 1, s.half - 3, s.wallH - 1, 5, rgb(0xF6F1E6));
        break;
    case Wall::Glass:
        pen.box(m.at(-s.half + 4, s.wallH - 4).x, m.at(0, s.wallH - 4).y, (w - 8) * m.k, (s.wallH - 8) * m.k,
                rgb(0x9FD3EA), 2 * m.k);
        // Two bars split the glass into three equal parts; the limit stops a third bar on the
        // glass's right edge. With half 60 they stand at about -18.7 and 18.7.
        for (double x = -s.half + 4 + (w - 8) / 3; x < s.half - 6; x += (w - 8) / 3)
            stroke(x, 4, x, s.wallH - 4, 2, rgb(0x4A4A4A));
        stroke(-s.half + 4, s.wallH / 2, s.half - 4, s.wallH / 2, 2, rgb(0x4A4A4A));
        // This panel takes the left 40 percent of the wall up to 0.55 of its height. It follows
        // the glass and bars because it has to hide them there.
        pen.box(m.at(-s.half, s.wallH * 0.55).x, m.at(0, s.wallH * 0.55).y, s.half * 0.8 * m.k, s.wallH * 0.55 * m.k,
                rgb(0xC08A55));
        break;
    case Wall::Plain: break;
    }
}

void roof(Pen& pen, const HouseStyle& s, const Scaled& m) {
    const Rgb colour = rgb(s.roof);
    // The eaves reach 6 units past the walls and start 2 below the wall's top. drawHouse paints
    // the wall afterwards, which hides the overlap and leaves no gap.
    const double top = s.wallH, over = 6;
    pen.outline(inkOf(colour), LINE * m.k);
    switch (s.roofKind) {
    case Roof::Turf:
        pen.polygon({m.at(-s.half - over, top - 2), m.at(-s.half * 0.3, top + s.roofH),
                     m.at(s.half * 0.3, top + s.roofH), m.at(s.half + over, top - 2)},
                    colour);
        for (double x = -s.half; x <= s.half; x += 12)
            pen.ellipse(m.at(x, top + s.roofH * 0.35).x, m.at(x, top + s.roofH * 0.35).y, 3 * m.k, 5 * m.k,
                        lighter(colour, 0.2));
        break;
    case Roof::Steep:
    case Roof::Gable:
        pen.polygon({m.at(-s.half - over, top - 2), m.at(0, top + s.roofH), m.at(s.half + over, top - 2)}, colour);
        break;
    case Roof::Low:
        pen.polygon({m.at(-s.half - over, top - 2), m.at(-s.half * 0.4, top + s.roofH),
                     m.at(s.half * 0.4, top + s.roofH), m.at(s.half + over, top - 2)},
                    colour);
        break;
    case Roof::Mansard:
        pen.polygon({m.at(-s.half - over, top - 2), m.at(-s.half + 6, top + s.roofH * 0.6), m.at(0, top + s.roofH),
                     m.at(s.half - 6, top + s.roofH * 0.6), m.at(s.half + over, top - 2)},
                    colour);
        break;
    case Roof::Flat:
        pen.box(m.at(-s.half - 3, top + s.roofH).x, m.at(0, top + s.roofH).y, (2 * s.half + 6) * m.k, s.roofH * m.k,
                colour, 1.5 * m.k);
        break;
    }
    // Snow along the roof: it is Christmas on every day of the road.
    pen.noOutline();
    // The flat roof's snow is 4 high and starts 3 above the slab, so it overlaps by 1. Turf gets
    // no snow at all and stays green.
    if (s.roofKind == Roof::Flat) {
        pen.box(m.at(-s.half - 3, top + s.roofH + 3).x, m.at(0, top + s.roofH + 3).y, (2 * s.half + 6) * m.k, 4 * m.k,
                rgb(0xFFFFFF), 2 * m.k);
    } else if (s.roofKind != Roof::Turf) {
        const double peak = top + s.roofH;
        // Half the length of the level ridge. For a pointed roof it is 0, so the two upper corners
        // below fall together and the snow becomes a small triangle on the peak.
        const double flatHalf = s.roofKind == Roof::Low ? s.half * 0.4 : 0;
        pen.polygon({m.at(-flatHalf - 10, peak - 8), m.at(-flatHalf, peak + 1), m.at(flatHalf, peak + 1),
                     m.at(flatHalf + 10, peak - 8)},
                    rgb(0xFFFFFF));
    }
}

void windows(Pen& pen, const HouseStyle& s, const Scaled& m) {
    if (s.cols == 0 || s.pattern == Wall::Glass) return;
    // Leaves 8 units free at either side; the columns share the rest equally.
    const double w = 2 * s.half - 16;
    const double bottom = s.rows > 1 || s.cols > 1 ? 8 : 12;
    // Storeys share the height left after the bottom margin and 8 units at the top. A wall 108
    // high with two rows and two columns gets (108 - 16) / 2 = 46 a storey, and its windows reach
    // the limits of 18 by 22.
    const double rowH = (s.wallH - bottom - 8) / s.rows;
    const double winW = std::min(18.0, w / s.cols - 6), winH = std::min(22.0, rowH - 8);
    // Flat-roofed blocks get windows that nearly fill their column. With half 55 and three columns
    // that is 94 / 3 - 4, about 27 wide instead of 18.
    const bool wide = s.roofKind == Roof::Flat && s.pattern != Wall::Glass;
    const Rgb glass = rgb(0xFFE58A);
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.cols; ++c) {
            // The middle of the column. With half 50 and two columns the middles are -21 and 21;
            // an odd number of columns puts one at 0, where the door stands.
            const double x = -s.half + 8 + (c + 0.5) * w / s.cols;
            const double y = bottom + (r + 0.5) * rowH;
            // The door takes the middle of the ground floor.
            if (r == 0 && std::fabs(x) < 14 && s.cols % 2 == 1) continue;
            const double ww = wide ? w / s.cols - 4 : winW;
            const Point corner = m.at(x - ww / 2, y + winH / 2);
            // The thick white outline serves as the window frame, and the two white bars below
            // divide the panes.
            pen.outline(rgb(0xFFFFFF), 2 * m.k);
            pen.box(corner.x, corner.y, ww * m.k, winH * m.k, glass, 1.5 * m.k);
            pen.noOutline();
            pen.line(m.at(x, y - winH / 2 + 2), m.at(x, y + winH / 2 - 2), 1.6 * m.k, rgb(0xFFFFFF));
            pen.line(m.at(x - ww / 2 + 2, y), m.at(x + ww / 2 - 2, y), 1.6 * m.k, rgb(0xFFFFFF));
        }
}

}  // namespace

// Paints chimney, roof, wall, pattern, windows and door in that order, each covering edges of what
// came before. A level outside 0 to 23 gets the nearest house in the table. The pen is left
// without an outline.
void drawHouse(Pen& pen, int level, double cx, double ground, double k) {
    const HouseStyle& s = HOUSES[static_cast<std::size_t>(std::clamp(level, 0, 23))];
    const Scaled m{cx, ground, k};
    const Rgb wall = rgb(s.wall);
    // The chimney goes first so that the roof hides its foot. With walls 108 and roof 44 high it
    // spans 121.2 to 147.6, and the slope above its left edge is at about 133.5.
    if (s.chimney) {
        const double x = s.half * 0.45;
        pen.outline(inkOf(rgb(0x8A4A3A)), LINE * k);
        pen.box(m.at(x, s.wallH + s.roofH * 0.9).x, m.at(x, s.wallH + s.roofH * 0.9).y, 9 * k, s.roofH * 0.6 * k,
                rgb(0x8A4A3A));
    }
    roof(pen, s, m);
    pen.outline(inkOf(wall), LINE * k);
    // A box takes its upper left corner, so the height passed to at is the wall's top and not its
    // foot.
    pen.box(m.at(-s.half, s.wallH).x, m.at(0, s.wallH).y, 2 * s.half * k, s.wallH * k, wall);
    pen.noOutline();
    wallPattern(pen, s, m);
    windows(pen, s, m);
    // The door, and a wreath on it.
    const double doorW = s.half > 45 ? 18 : 16, doorH = std::min(32.0, s.wallH * 0.6);
    const Rgb door = s.pattern == Wall::Glass ? rgb(0x3A3A3A) : darker(rgb(s.roof), 0.1);
    pen.outline(inkOf(door), LINE * k);
    pen.box(m.at(-doorW / 2, doorH).x, m.at(0, doorH).y, doorW * k, doorH * k, door, 3 * k);
    pen.noOutline();
    pen.ellipse(m.at(doorW / 2 - 4, doorH / 2).x, m.at(0, doorH / 2).y, 1.5 * k, 1.5 * k, rgb(0xF2D060));
    const Point wreath = m.at(0, doorH - 8);
    pen.outline(rgb(0x1E5A28), 1.0 * k);
    pen.ellipse(wreath.x, wreath.y, 4.5 * k, 4.5 * k, rgb(0x2E8A3A));
    pen.noOutline();
    // Painting the middle in the door's own colour makes the wreath look like an open ring, so
    // door has to be the colour used for the box above.
    pen.ellipse(wreath.x, wreath.y, 2 * k, 2 * k, door);
    pen.ellipse(wreath.x, wreath.y + 4 * k, 1.6 * k, 1.6 * k, rgb(0xE03030));
}

namespace {

// The road's houses: the picture's foot is clear, so the sign standing on the house's middle stays on screen.
constexpr double HOUSE_GROUND = 264;

void house(ArtCall& c) {
    Pen& pen = c.pen;
    // The scale comes from the width alone, and the height has to follow it. At width 130 k is 1,
    // the house stands at 264 and the yard ends at 271.
    const double k = pen.w() / 130;
    // Snowy yard the house stands in.
    pen.ellipse(pen.w() / 2, HOUSE_GROUND * k, 64 * k, 7 * k, rgb(0xF4F8FF));
    drawHouse(pen, c.number(0), pen.w() / 2, HOUSE_GROUND * k, k);
}

void roadSign(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    // Any word but "start" gives the sign for the road's end.
    const bool start = c.word(0) == "start";
    pen.outline(inkOf(rgb(0x8A6A4A)), LINE);
    // The length works out so that the post ends 16 units above the picture's foot. At height 280
    // that is 264, the houses' ground at scale 1. The board painted next covers the post's upper
    // part.
    pen.box(w / 2 - 5, 40, 10, HOUSE_GROUND - 40 - (280 - h), rgb(0x9C7A52), 3);
    pen.outline(inkOf(rgb(0xF2E2C0)), LINE);
    pen.box(10, 26, w - 20, 70, rgb(0xF2E2C0), 10);
    if (start) {
        // An arrow along the road, and the van that drives it.
        pen.outline(inkOf(rgb(0x3FA34D)), LINE);
        pen.polygon({{24, 52}, {70, 52}, {70, 38}, {98, 61}, {70, 84}, {70, 70}, {24, 70}}, rgb(0x3FA34D));
    } else {
        // A chequered flag: the road ends here.
        pen.noOutline();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 6; ++col)
                pen.box(30 + col * 10, 36 + r * 12, 10, 12, (r + col) % 2 ? rgb(0x202020) : rgb(0xFFFFFF));
        pen.outline(rgb(0x202020), LINE);
        pen.line({28, 34}, {28, 90}, 3, rgb(0x6A4A2A));
    }
    pen.noOutline();
    pen.ellipse(w / 2, 24, 36, 6, rgb(0xFFFFFF));
}

void vanBody(ArtCall& c) {
    Pen& pen = c.pen;
    // The wheels stay off because they have a picture of their own, registered as "wheel".
    drawCamper(pen, 0, 0, pen.w(), pen.h(), c.number(0), false);
}

void wheel(ArtCall& c) {
    Pen& pen = c.pen;
    // Half the width serves as centre and radius in both directions, so the picture should be
    // square. The half unit taken off the tyre leaves room for its outline.
    const double r = pen.w() / 2;
    pen.outline(rgb(0x101010), LINE);
    pen.ellipse(r, r, r - 0.5, r - 0.5, rgb(0x2A2A2E));
    pen.ellipse(r, r, r * 0.5, r * 0.5, rgb(0xC8CCD2));
    pen.noOutline();
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5;
        pen.ellipse(r + r * 0.3 * std::cos(a), r + r * 0.3 * std::sin(a), r * 0.07, r * 0.07, rgb(0x707478));
    }
}

void van(ArtCall& c) {
    Pen& pen = c.pen;
    drawCamper(pen, 0, 0, pen.w(), pen.h(), NEW_PLAYER_WALL, true);
}

// A beam widening away from the lamp at (x, y) in units (default: the left middle): soft layers, brightest in
// its middle.
void beam(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    // The fallback is a whole number, so half of an odd height is cut: without arguments a beam 25
    // high starts at y 12.
    const double lx = c.number(0, 0), ly = c.number(1, static_cast<int>(h / 2));
    for (int i = 0; i < 4; ++i) {
        // Later layers are narrower and shorter but share the lamp's end, so they pile up in the
        // middle. For a lamp at 0 in a picture 200 wide they end at 200, 184, 168 and 152.
        const double spread = 1.0 - i * 0.22, far = w - (w - lx) * i * 0.08;
        pen.opacity(0.3);
        pen.polygon({{lx, ly - h * 0.1 * spread},
                     {far, h / 2 - h / 2 * spread},
                     {far, h / 2 + h / 2 * spread},
                     {lx, ly + h * 0.1 * spread}},
                    rgb(0xFFF4B0));
    }
}

void tree(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h(), cx = w / 2;
    const bool gifts = c.word(0) == "gifts";
    const Rgb green = rgb(0x2F7D3A);
    pen.outline(inkOf(rgb(0x7A4A2A)), LINE);
    pen.box(cx - 18, h - 60, 36, 56, rgb(0x7A4A2A), 3);
    pen.outline(inkOf(green), LINE);
    // A tier is its base line, half width and height less 40. The tips come out at 100, 65 and 10,
    // and painting from the lowest tier up lets an upper one overlap the tier beneath.
    const double tiers[][3] = {{290, 120, 150}, {215, 95, 110}, {140, 70, 90}};
    for (const auto& t : tiers) pen.polygon({{cx - t[1], t[0]}, {cx, t[0] - t[2] - 40}, {cx + t[1], t[0]}}, green);
    pen.noOutline();
    // A garland and baubles.
    for (const auto& t : tiers) pen.arc(cx, t[0] - 40, t[1] * 0.75, 20, 0.3, M_PI - 0.3, 3, rgb(0xF2D060));
    const unsigned baubles[] = {0xE03A3A, 0x3A7AE0, 0xF2D060, 0xE070C0, 0xFFFFFF};
    // The seed is a constant, so the baubles don't depend on the run. Adding or reordering a draw
    // in the loop moves the ones after it.
    Random random(7);
    for (int i = 0; i < 16; ++i) {
        const double y = random.range(70, 280);
        // The allowed width grows with the distance below the tip, to keep baubles on the tree:
        // about 10 units either side at y 70 and 81 at y 280, after the 0.8.
        const double half = (y - 40) * 0.42;
        const double x = cx + random.range(-half, half) * 0.8;
        pen.outline(inkOf(rgb(baubles[i % 5])), 1);
        pen.ellipse(x, y, 6, 6, rgb(baubles[i % 5]));
    }
    // Leaves only after the whole tree is painted, so the pictures with and without gifts match
    // above the boxes.
    if (!gifts) return;
    const unsigned boxes[][2] = {
        {0xD9463A, 0xF2D060}, {0x3A7AE0, 0xFFFFFF}, {0x4CAF50, 0xE03A3A}, {0xE070C0, 0xFFFFFF}};
    const double places[][3] = {{30, 296, 44}, {78, 306, 34}, {150, 300, 40}, {196, 292, 48}};
    for (int i = 0; i < 4; ++i) {
        const double x = places[i][0], y = places[i][1], s = places[i][2];
        pen.outline(inkOf(rgb(boxes[i][0])), LINE);
        // The y cancels out and every box ends at 336. The first is 296 + 40 and the second 316 +
        // 20. The trunk ends 4 above the picture's foot, so they stand level when the picture is
        // 340 high.
        pen.box(x, y + 44 - s, s, s - 4 + (340 - y - 44), rgb(boxes[i][0]), 2);
        pen.noOutline();
        pen.box(x + s / 2 - 3, y + 44 - s, 6, s - 4 + (340 - y - 44), rgb(boxes[i][1]));
    }
}

void treeStar(ArtCall& c) {
    Pen& pen = c.pen;
    const double s = pen.w() / 2;
    pen.outline(rgb(0xC08A10), LINE);
    pen.star(s, s * 1.05, s * 0.95, s * 0.45, 5, rgb(0xFFD84A));
    pen.noOutline();
    // A smaller, paler star set slightly up and to the left gives the large one its shine.
    pen.star(s - s * 0.12, s * 0.95, s * 0.35, s * 0.16, 5, rgb(0xFFF2A0));
}

// Lights of the tree when it is lit: little glows on a clear picture.
void treeLights(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    Random random(11);
    const unsigned colours[] = {0xFFE680, 0xFF9A6A, 0xFFFFFF, 0x9AD0FF};
    for (int i = 0; i < 36; ++i) {
        const double y = random.range(h * 0.12, h * 0.85);
        // The lights fill a triangle with its tip at the top middle: halfway down they spread 0.21
        // of the width to either side.
        const double half = (y / h) * w * 0.42;
        const double x = w / 2 + random.range(-half, half);
        const Rgb colour = rgb(colours[i % 4]);
        pen.opacity(0.35);
        pen.ellipse(x, y, 9, 9, colour);
        pen.opacity(1);
        pen.ellipse(x, y, 3, 3, colour);
    }
}

void moon(ArtCall& c) {
    Pen& pen = c.pen;
    // The crescent stays where the game expects the moon in its picture: centred at (120, 200), radius 20.
    const double k = pen.w() / 240, x = 120 * k, y = 200 * k, r = 20 * k;
    // The faint halo goes first, and full opacity has to return before the disc or it would be
    // see-through too.
    pen.opacity(0.25);
    pen.ellipse(x, y, r * 1.5, r * 1.5, rgb(0xF4F1D0));
    pen.opacity(1);
    pen.ellipse(x, y, r, r, rgb(0xF4F1D0));
    pen.ellipse(x - r * 0.3, y - r * 0.2, r * 0.18, r * 0.18, rgb(0xDAD6B0));
    pen.ellipse(x + r * 0.35, y + r * 0.3, r * 0.12, r * 0.12, rgb(0xDAD6B0));
}

// The sun near the top of the disc: the disc turns half a turn at night and takes it down behind the hills.
void sun(ArtCall& c) {
    Pen& pen = c.pen;
    const double r = pen.w() / 2, cy = r * 0.34, sr = r * 0.2;
    const Rgb yellow = rgb(0xFFD84A);
    pen.opacity(0.25);
    pen.ellipse(r, cy, sr * 1.9, sr * 1.9, rgb(0xFFF2B0));
    pen.opacity(1);
    // Twelve rays, 30 degrees apart. They end 1.6 sun radii out, which is 0.32 of the disc's
    // radius, just inside the 0.34 between the sun's middle and the picture's top.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        pen.line({r + sr * 1.25 * std::cos(a), cy + sr * 1.25 * std::sin(a)},
                 {r + sr * 1.6 * std::cos(a), cy + sr * 1.6 * std::sin(a)}, sr * 0.16, rgb(0xFFC830));
    }
    pen.outline(rgb(0xF0A020), LINE);
    pen.ellipse(r, cy, sr, sr, yellow);
}

// Skies: day blue with clouds, night with stars, dusk behind the start screen, pink in the changing room.
void sky(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const std::string& kind = c.word(0);
    // Starts with the day's colours, which the tests below replace. The commas keep both
    // assignments under one condition.
    Rgb top = rgb(0x5FA8E8), bottom = rgb(0xCDEBFA);
    if (kind == "night") top = rgb(0x0A1030), bottom = rgb(0x26366E);
    if (kind == "dusk") top = rgb(0x101C50), bottom = rgb(0x5A5AA0);
    if (kind == "pink") top = rgb(0xF6C8DC), bottom = rgb(0xFBE6EE);
    pen.fillAll([&](Point p) { return mix(top, bottom, std::clamp(p.y / h, 0.0, 1.0)); });
    // Kind and width form the seed, so the skies get different layouts while the same sky at the
    // same size asks for the same one.
    Random random(hashName(kind) + static_cast<std::uint64_t>(w));
    if (kind == "day") {
        for (int i = 0; i < 5; ++i) {
            const double x = random.range(0.05, 0.95) * w, y = random.range(0.08, 0.45) * h,
                         s = random.range(0.04, 0.07) * w;
            // Four overlapping puffs in a row at -1.2, -0.4, 0.4 and 1.2 times s, the second of
            // them raised to give the cloud a hump.
            for (int j = 0; j < 4; ++j)
                pen.ellipse(x + (j - 1.5) * s * 0.8, y - (j % 3 == 1 ? s * 0.35 : 0), s * 0.7, s * 0.55, rgb(0xFFFFFF));
        }
    } else if (kind == "pink") {
        // Odd rows start 30 units further in, half the spacing, so the little stars are staggered:
        // the row at 20 starts at 15, the one at 80 at 45.
        for (double y = 20; y < h; y += 60)
            for (double x = (static_cast<int>(y / 60) % 2) * 30 + 15; x < w; x += 60)
                pen.star(x, y, 6, 2.6, 4, lighter(top, 0.5));
    } else {
        for (int i = 0; i < 90; ++i) {
            const double x = random.unit() * w, y = random.unit() * h * 0.8, s = random.range(0.6, 2.2);
            pen.opacity(random.range(0.5, 1.0));
            // The largest dots become four-pointed stars. The size is drawn before the opacity, so
            // swapping these draws would change the whole sky.
            if (s > 1.9)
                pen.star(x, y, s * 2.2, s * 0.7, 4, rgb(0xFFF6D0));
            else
                pen.ellipse(x, y, s, s, rgb(0xFFF6D0));
        }
        pen.opacity(1);
    }
}

// Horizontal tiles repeat: every wave has a whole number of periods across the tile.
double wave(double x, double w, double seed) {
    // The three weights add up to 1, so the result stays within -1 and 1 and callers can treat
    // their factor as the greatest height. At x = w the angles have gained one, two and three full
    // turns, so the value equals that at 0.
    return 0.5 * std::sin(2 * M_PI * x / w + seed) + 0.3 * std::sin(4 * M_PI * x / w + 2 * seed) +
           0.2 * std::sin(6 * M_PI * x / w + 3 * seed);
}

void hills(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const Rgb far = rgb(0x8EA8C8), near = rgb(0xB8CCE0);
    // Paints one range: the outline follows wave across the picture and closes below it. Since
    // wave is equal at both ends, neighbouring tiles meet at the same height.
    auto ridge = [&](double base, double height, double seed, Rgb colour, bool snow) {
        // The lower corners lie one unit outside the picture, so the closing edges don't show.
        std::vector<Point> points{{-1, h + 1}};
        for (int i = 0; i <= 48; ++i) {
            const double x = w * i / 48;
            points.push_back({x, base - height * wave(x, w, seed)});
        }
        points.push_back({w + 1, h + 1});
        pen.polygon(points, colour);
        if (!snow) return;
        std::vector<Point> cap;
        for (int i = 0; i <= 48; ++i) {
            const double x = w * i / 48;
            cap.push_back({x, base - height * wave(x, w, seed)});
        }
        // Returns from right to left along a lower line to close the band of snow. It lies 7 to 13
        // units under the ridge, and its ripple has six whole waves, so this edge repeats as well.
        for (int i = 48; i >= 0; --i) {
            const double x = w * i / 48;
            cap.push_back({x, base - height * wave(x, w, seed) + 10 + 3 * std::sin(12 * M_PI * x / w)});
        }
        pen.polygon(cap, rgb(0xF6F9FF));
    };
    // The far range comes first so that the near one overlaps it. The near one dips at most to
    // 0.88 of the height, where the valley's box begins.
    ridge(h * 0.45, h * 0.3, 0.7, far, true);
    ridge(h * 0.7, h * 0.18, 2.1, near, true);
    pen.box(0, h * 0.88, w, h * 0.12 + 1, rgb(0xE6EEF8));
}

// Haze over the mountains: clear at the top, so the sky shows no edge, thicker down in the valley.
void fog(ArtCall& c) {
    const double h = c.pen.h();
    // The colour is white everywhere, and the second function gives its opacity. The square keeps
    // the upper part thin: 0.1 halfway down against 0.4 at the foot.
    c.pen.fillAll([](Point) { return rgb(0xFFFFFF); },
                  [h](Point p) {
                      const double t = p.y / h;
                      return 0.4 * t * t;
                  });
}

// Bushes and snow along a strip's lower part, clear above `top`.
void bushes(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    // Read with stod, so decimals are allowed, and text that is no number throws. Without an
    // argument the edge is at 0.6 of the height.
    const double top = c.args.size() > 0 ? std::stod(c.word(0)) : h * 0.6;
    const Rgb green = rgb(0x2E5A2A), dark = rgb(0x1F4220);
    Random random(hashName("bushes") + static_cast<std::uint64_t>(h));
    pen.box(0, top + 36, w, h - top - 36 + 1, rgb(0xEAF0F8));
    for (int i = 0; i < 9; ++i) {
        // One bush for each ninth of the width, moved by up to 6 units, so the row looks uneven
        // without large gaps.
        const double x = w * (i + 0.5) / 9 + random.range(-6, 6);
        const double r = random.range(18, 28);
        const double y = top + 30 - r * 0.3;
        const Rgb colour = i % 2 ? green : dark;
        // Drawn twice near the edges so the tile wraps.
        for (double dx : {-w, 0.0, w}) {
            pen.outline(inkOf(colour), LINE);
            pen.ellipse(x + dx, y, r, r * 0.8, colour);
            pen.noOutline();
            pen.ellipse(x + dx - r * 0.15, y - r * 0.55, r * 0.65, r * 0.22, rgb(0xF6F9FF));
        }
    }
    // Overlapping puffs hide the straight upper edge of the snow box. Their line makes four whole
    // waves across the width, so it meets the next tile.
    for (double x = 0; x < w; x += 8)
        pen.ellipse(x, top + 40 + 2 * std::sin(2 * M_PI * x / w * 4), 6, 4, rgb(0xF6F9FF));
}

// The ground under the calendar road: snow, the road the van drives on, snow again.
void road(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    pen.box(0, 0, w, h, rgb(0xEEF3FA));
    pen.box(0, 0, w, 8, rgb(0xD8E2EE));
    // The road runs from 34 to 66, with its darker edges painted inside it. The dashes below are
    // centred on 50, its middle.
    pen.box(0, 34, w, 32, rgb(0x7C8088));
    pen.box(0, 34, w, 3, rgb(0x5E626A));
    pen.box(0, 63, w, 3, rgb(0x5E626A));
    // A dash has 6 units free before it and 10 after, so the gap across the tile's seam is 16 like
    // the others. A tile 600 wide has dashes of 84.
    for (int i = 0; i < 6; ++i) pen.box(w * i / 6 + 6, 48.5, w / 6 - 16, 3, rgb(0xF2F2E8), 1.5);
    Random random(3);
    for (int i = 0; i < 14; ++i) {
        const double x = random.unit() * w, y = random.range(76, h - 6);
        pen.ellipse(x, y, random.range(8, 18), 2.5, rgb(0xDCE6F2));
    }
}

// The start screen's village strip: small houses of every period in a row, repeating.
void village(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    pen.box(0, h - 24, w, 25, rgb(0xE6EEF8));
    // These are levels in the house table. At scale 0.42 the widest, level 8, reaches about 28
    // units either side with its eaves, so from a width of about 340 on the houses stay inside
    // their sixth and none crosses the seam.
    const int levels[] = {6, 11, 1, 17, 8, 21};
    for (int i = 0; i < 6; ++i) drawHouse(pen, levels[i], w * (i + 0.5) / 6, h - 14, 0.42);
}

// The start screen's near strip: snowdrifts with a few bushes.
void drifts(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    for (int i = 0; i < 4; ++i) {
        const double x = w * (i + 0.5) / 4;
        // Copies one width to either side make the bushes wrap. The snow is painted after them and
        // covers their lower parts.
        for (double dx : {-w, 0.0, w}) {
            pen.outline(inkOf(rgb(0x2E5A2A)), LINE);
            pen.ellipse(x + dx + 20, h * 0.45, 22, 16, rgb(0x2E6A2A));
            pen.noOutline();
        }
    }
    std::vector<Point> snow{{-1, h + 1}};
    // The snow line swings 10 units about half the height, and wave gives it the same height at
    // both ends of the tile.
    for (int i = 0; i <= 40; ++i) snow.push_back({w * i / 40, h * 0.5 - 10 * wave(w * i / 40, w, 1.3)});
    snow.push_back({w + 1, h + 1});
    pen.outline(rgb(0xC8D6E8), LINE);
    pen.polygon(snow, rgb(0xF6F9FF));
}

void garland(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    // Any word but "right" gives the left garland. The right one is its mirror image, since only x
    // is turned round.
    const bool left = c.word(0) != "right";
    std::vector<Point> wire;
    for (int i = 0; i <= 30; ++i) {
        const double t = i / 30.0;
        const double x = left ? t * w : w - t * w;
        // The wire starts and ends at 0.1 of the height and sags between. The last factor lifts
        // the far part, so the lowest point lies nearer the starting side.
        wire.push_back({x, h * 0.1 + h * 0.55 * std::sin(t * M_PI) * (1 - 0.3 * t)});
    }
    pen.path(wire, 2, rgb(0x2A4A2A));
    const unsigned colours[] = {0xFF5A4A, 0xFFE04A, 0x4AC0FF, 0x6AE06A, 0xFF8AD0};
    // Ten lamps, at points 2, 5 and so on to 28, which leaves the ends bare. Dividing i by 3
    // counts them from 0 to 9, so the five colours come round twice.
    for (int i = 2; i <= 28; i += 3) {
        const Point p = wire[static_cast<std::size_t>(i)];
        const Rgb colour = rgb(colours[(i / 3) % 5]);
        pen.opacity(0.35);
        pen.ellipse(p.x, p.y + 7, 10, 10, colour);
        pen.opacity(1);
        pen.outline(inkOf(colour), 1);
        pen.ellipse(p.x, p.y + 7, 4.5, 6, colour);
        pen.noOutline();
    }
}

// The game's mark without words: a lit house under a big star, with the van in front.
void logo(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    pen.outline(rgb(0x8A5A20), LINE);
    pen.box(4, 4, w - 8, h - 8, rgb(0xFFF3D8), h * 0.2);
    pen.noOutline();
    const double k = h / 130;
    drawHouse(pen, 6, w * 0.22, h - 14 * k, 0.62 * k);
    drawHouse(pen, 11, w * 0.78, h - 14 * k, 0.52 * k);
    pen.outline(rgb(0xC08A10), LINE);
    pen.star(w / 2, h * 0.31, h * 0.26, h * 0.11, 5, rgb(0xFFD84A));
    pen.noOutline();
    // The calendar's van at the calendar's proportions: a flatter one reads as a car.
    const double vanW = w * 0.27, vanH = vanW * CAMPER_ASPECT;
    // The van's foot is 7 k above the picture's and the houses' is 14 k. Being lower and painted
    // after them, the van seems to stand in front.
    drawCamper(pen, (w - vanW) / 2, h - 7 * k - vanH, vanW, vanH, NEW_PLAYER_WALL, true);
    for (int i = 0; i < 6; ++i)
        pen.star(w * (0.08 + 0.17 * i), h * (i % 2 ? 0.16 : 0.24), 4 * k, 1.6 * k, 4, rgb(0xF2B84A));
}

void giftBox(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const unsigned looks[][2] = {{0xD9463A, 0xF2D060}, {0x3A7AE0, 0xFFFFFF}, {0x4CAF50, 0xE03A3A}};
    // Gifts are numbered from 1. A missing number counts as 1, and one out of range takes the
    // nearest look before 1 is taken off for the index.
    const auto& look = looks[static_cast<std::size_t>(std::clamp(c.number(0, 1), 1, 3) - 1)];
    const Rgb box = rgb(look[0]), ribbon = rgb(look[1]);
    pen.outline(inkOf(box), LINE);
    pen.box(w * 0.1, h * 0.32, w * 0.8, h * 0.64, box, 2);
    // The lid is wider than the box and overlaps its upper edge, and the ribbon then runs over
    // both without a break.
    pen.box(w * 0.04, h * 0.22, w * 0.92, h * 0.16, lighter(box, 0.12), 2);
    pen.noOutline();
    pen.box(w * 0.44, h * 0.22, w * 0.12, h * 0.74, ribbon);
    pen.outline(inkOf(ribbon), 1);
    pen.ellipse(w * 0.36, h * 0.16, w * 0.13, h * 0.08, ribbon);
    pen.ellipse(w * 0.64, h * 0.16, w * 0.13, h * 0.08, ribbon);
}

}  // namespace

void drawCamper(Pen& pen, double x, double y, double w, double h, int material, bool wheels) {
    // Asks for the body without wheels, because the panel has to come between them. They are added
    // at the end if wanted.
    drawVan(pen, x, y, w, h, materialColour(material), false);
    // The living box behind the cab shows the caravan's back wallpaper, above the wheel arches.
    const double k = w / 100, panelBottom = y + h - (12 + 16) * k;
    // The panel stops 28 units above the box's bottom and the arches reach 26, so a strip of body
    // colour stays between. In a box 100 by 48 that is y 20 against 22.
    const std::vector<Point> panel{
        {x + 6 * k, y + 6 * k}, {x + 67 * k, y + 6 * k}, {x + 67 * k, panelBottom}, {x + 6 * k, panelBottom}};
    // The motif grows with the van, so the panel shows about ten of them across at any size.
    drawMaterial(pen, material, false, 6 * k, &panel);
    if (wheels) drawVanWheels(pen, x, y, w, h);
}

void drawVan(Pen& pen, double x, double y, double w, double h, Rgb body, bool wheels) {
    // A camper seen from the side, facing right, in a w x h box: the wheel centres stand 12 units above the
    // box's bottom (where the calendar's wheels are) under round arches, the cab with its windscreen in front.
    const double k = w / 100;
    auto at = [&](double ux, double uy) { return Point{x + ux * k, y + uy * k}; };
    // In hundredths of the width, measured from the top. A box 100 by 48 has the axle at 36, the
    // body's underside at 40 and the bonnet's front at about 18.8.
    const double axle = h / k - 12, bottom = axle + 4, top = 1.5, front = top + (bottom - top) * 0.45;
    constexpr double REAR = VAN_REAR_WHEEL, FRONT = VAN_FRONT_WHEEL, ARCH = 14;
    std::vector<Point> outline{at(2, top + 6), at(8, top), at(78, top), at(98, front)};
    // Adds an arch from right to left, since the outline runs clockwise and passes the underside
    // in that direction. The angle to start from is measured from the right.
    auto arch = [&](double wx, double from) {
        for (int i = 0; i <= 12; ++i) {
            const double a = from + (M_PI - from) * i / 12;
            outline.push_back(at(wx + ARCH * std::cos(a), axle - ARCH * std::sin(a)));
        }
    };
    // A whole front arch would reach 105, past the nose at 98. Starting at acos(7 / 14), 60
    // degrees, puts its first point on the nose at 98.
    arch(FRONT, std::acos((98 - FRONT) / ARCH));
    outline.insert(outline.end(), {at(FRONT - ARCH, bottom), at(REAR + ARCH, bottom)});
    arch(REAR, 0);
    outline.insert(outline.end(), {at(REAR - ARCH, bottom), at(2, bottom)});
    // The lower limit keeps the outline visible on small vans: at k 0.3 it is 0.84 wide instead of
    // 0.42.
    pen.outline(inkOf(body), LINE * std::max(0.6, k));
    pen.polygon(outline, body);
    pen.noOutline();
    // Windscreen, the cab's door and the headlamp.
    const Rgb glass = rgb(0xBFE6F6);
    pen.polygon({at(75, top + 3), at(79, top + 3), at(93, front - 1), at(75, front - 1)}, glass);
    pen.line(at(71, top + 2), at(71, bottom - 1), 1.2 * k, darker(body, 0.3));
    pen.box(x + 73 * k, y + (front + 3) * k, 5 * k, 1.6 * k, darker(body, 0.3), 0.8 * k);
    pen.box(x + 94 * k, y + front * k, 4 * k, 3.5 * k, rgb(0xFFF4B0), k);
    if (wheels) drawVanWheels(pen, x, y, w, h);
}

void drawVanWheels(Pen& pen, double x, double y, double w, double h) {
    // The axle is worked out as in drawVan, and the two must change together or the wheels leave
    // their arches. A radius of 11 leaves 3 units of space under an arch of 14.
    const double k = w / 100, axle = h / k - 12;
    for (double wx : {VAN_REAR_WHEEL, VAN_FRONT_WHEEL}) {
        pen.outline(rgb(0x101010), LINE * k);
        pen.ellipse(x + wx * k, y + axle * k, 11 * k, 11 * k, rgb(0x2A2A2E));
        pen.noOutline();
        pen.ellipse(x + wx * k, y + axle * k, 5 * k, 5 * k, rgb(0xC8CCD2));
    }
}

// Arguments differ by drawing. "roadsign", "tree", "sky" and "garland" look at a word, "bushes"
// takes a decimal, "house", "vanbody" and "gift" a whole number, and "beam" two. The remaining
// drawings read none.
void addSceneryArt(ArtTable& t) {
    t["house"] = house;
    t["roadsign"] = roadSign;
    t["vanbody"] = vanBody;
    t["wheel"] = wheel;
    t["van"] = van;
    t["beam"] = beam;
    t["tree"] = tree;
    t["treestar"] = treeStar;
    t["treelights"] = treeLights;
    t["moon"] = moon;
    t["sun"] = sun;
    t["sky"] = sky;
    t["hills"] = hills;
    t["bushes"] = bushes;
    t["fog"] = fog;
    t["road"] = road;
    t["village"] = village;
    t["drifts"] = drifts;
    t["garland"] = garland;
    t["logo"] = logo;
    t["gift"] = giftBox;
}

}  // namespace assetpack
