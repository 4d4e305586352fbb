/*
 * Paints room surfaces from a table of two-colour materials, where a print is a function from a
 * point to a colour. drawMaterial and swatch both look a material up, order its colours for wall
 * or floor and hand printAt to the pen as the fill, so a swatch shows the room's print with a
 * smaller motif. Windows and stickers use no material: remainders of their id pick shape and
 * colour. addMaterialArt enters the drawings in the table by name, and drawMaterial and
 * materialColour also serve the vans.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetpack/ArtKit.h"

namespace assetpack {

namespace {

enum class Print { Plain, Stripes, Dots, Flowers, Diamonds, Checks, Boards, Tiles, Herringbone, Stone, Hearts, Waves };

// Colour a leads on the wall and b on the floor, with the other one as second colour. Just Checks
// and Tiles show the second colour; the other prints shade the leading one.
struct Material {
    unsigned a, b;
    Print wall, floor;
};

// Back wall and floor of each material id: the levels' 0-24 and the extra 25 and 26. Neighbours differ in
// print as well as colour, so two rooms are told apart at a glance.
constexpr std::array<Material, 27> MATERIALS{{
    {0x9C7A52, 0x7A5A3A, Print::Boards, Print::Boards},       {0xA88A62, 0x6E5034, Print::Stripes, Print::Stone},
    {0xB8B0A0, 0x8A8478, Print::Stone, Print::Stone},         {0xC8B890, 0x9A8A6A, Print::Plain, Print::Boards},
    {0xA86A3A, 0x7A4A2A, Print::Boards, Print::Herringbone},  {0xF2E6CF, 0x6A4A2A, Print::Diamonds, Print::Tiles},
    {0xB0342C, 0xE8D8B8, Print::Stripes, Print::Boards},      {0x4A7AA8, 0xF2E6CF, Print::Flowers, Print::Checks},
    {0xE9C46A, 0xF6F1E6, Print::Stripes, Print::Herringbone}, {0xE8A6A0, 0xFFFFFF, Print::Flowers, Print::Boards},
    {0x6A9A6A, 0xE8E0C8, Print::Diamonds, Print::Tiles},      {0x8A3A4A, 0xD8B890, Print::Flowers, Print::Herringbone},
    {0x9CC1A8, 0xF2E2C0, Print::Stripes, Print::Checks},      {0xD8C070, 0x8A6A4A, Print::Dots, Print::Boards},
    {0xC8D8E8, 0xFFFFFF, Print::Diamonds, Print::Tiles},      {0xF4F4EE, 0x404040, Print::Plain, Print::Checks},
    {0x8AB0C8, 0xF6F1E6, Print::Dots, Print::Boards},         {0xF2A65A, 0x6AB0A0, Print::Waves, Print::Tiles},
    {0x7AB87A, 0xE8C040, Print::Flowers, Print::Plain},       {0xC87A3A, 0xE8B870, Print::Waves, Print::Stripes},
    {0xE8C040, 0x8A5A3A, Print::Dots, Print::Plain},          {0x6A8AD8, 0xE8E8E8, Print::Checks, Print::Tiles},
    {0x7FB3D5, 0xF0E8D8, Print::Hearts, Print::Boards},       {0xF6F6F2, 0xB89A70, Print::Stripes, Print::Boards},
    {0xD86A6A, 0xF2E6CF, Print::Hearts, Print::Checks},       {0xA07AD0, 0xF6D6E6, Print::Dots, Print::Stripes},
    {0x5AB8B0, 0xF2E6CF, Print::Waves, Print::Herringbone},
}};

// An id below 0 gives the first material and one above 26 the last, so the lookup stays inside the
// table. The 26 has to grow with the table.
const Material& material(int n) { return MATERIALS[static_cast<std::size_t>(std::clamp(n, 0, 26))]; }

// Uses floor rather than a remainder, so points left of or above the origin continue the pattern:
// wrap(-0.25, 1) is 0.75, not -0.25. The period must not be zero.
double wrap(double v, double period) { return v - period * std::floor(v / period); }

// The print's colour at a point; period is the size of one motif in units.
Rgb printAt(Print print, Rgb a, Rgb b, Point p, double period) {
    // From here on lengths are fractions of a motif. With period 40 the point (50, 10) becomes x
    // 1.25, so fx is 0.25 and Stripes returns a.
    const double x = p.x / period, y = p.y / period;
    const double fx = wrap(x, 1), fy = wrap(y, 1);
    const Rgb line = darker(a, 0.22), light = lighter(a, 0.3);
    switch (print) {
    case Print::Plain: return mix(a, light, 0.15 * (0.5 + 0.5 * std::sin(y * 0.7)));
    case Print::Stripes: return fx < 0.5 ? a : mix(a, light, 0.6);
    // Odd columns are shifted down by half a motif. Left of the origin the remainder is -1 and the
    // shift goes up instead, which wrap turns into the same place.
    case Print::Dots:
        return std::hypot(fx - 0.5, wrap(y + (static_cast<int>(std::floor(x)) % 2) * 0.5, 1) - 0.5) < 0.16 ? light : a;
    case Print::Flowers: {
        const double dx = fx - 0.5, dy = fy - 0.5, r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
        if (r < 0.08) return rgb(0xF2D060);
        // The edge swings between 0.10 and 0.26 five times round the circle, giving five petals.
        // Its smallest value is above the centre's 0.08, so the yellow middle keeps a rim of
        // petal.
        if (r < 0.18 + 0.08 * std::cos(5 * angle)) return light;
        return a;
    }
    case Print::Diamonds: return std::fabs(fx - 0.5) + std::fabs(fy - 0.5) < 0.3 ? light : a;
    case Print::Checks: return (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) % 2 ? a : b;
    // Boards are half a motif high and two motifs long, and each row is shifted by 0.37 of a board
    // so the end joints don't line up. At period 40 that is 20 by 80 units. The shade depends on
    // the row alone, so it doesn't change along a row.
    case Print::Boards: {
        const double row = std::floor(y * 2);
        const double fx2 = wrap(x * 0.5 + row * 0.37, 1);
        if (wrap(y * 2, 1) < 0.07 || fx2 < 0.02) return line;
        return mix(a, darker(a, 0.1), 0.5 + 0.5 * std::sin(row * 2.3));
    }
    case Print::Tiles: return fx < 0.06 || fy < 0.06 ? mix(a, b, 0.6) : a;
    // Lines lean one way in even rows and the other way in odd ones. At a row's edge fy is 0 or 1,
    // which wrap makes equal, so the zigzag joins without a step.
    case Print::Herringbone: {
        const double d = wrap(x + (wrap(y, 2) < 1 ? fy : -fy), 1);
        return d < 0.06 ? line : mix(a, darker(a, 0.12), wrap(y, 2) < 1 ? 0 : 1);
    }
    case Print::Stone: {
        const double row = std::floor(y * 1.4);
        const double fx2 = wrap(x + row * 0.5, 1);
        if (wrap(y * 1.4, 1) < 0.08 || fx2 < 0.05) return line;
        // The sine scrambles row and stone number into a tone. The stone number uses the same
        // half-stone shift as the joints above, so a tone changes only at a joint and not inside a
        // stone.
        return mix(a, lighter(a, 0.2), wrap(std::sin(row * 12.9 + std::floor(x + row * 0.5) * 78.2) * 437.5, 1) * 0.6);
    }
    case Print::Hearts: {
        // Taking the distance from the middle makes both halves mirror images, and dy is turned
        // round because y grows downwards. The square root below lifts the sides into the two
        // lobes.
        const double dx = std::fabs(fx - 0.5) * 2.2, dy = (0.55 - fy) * 2.2;
        const double heart = dx * dx + std::pow(dy - std::sqrt(dx) * 0.6, 2);
        return heart < 0.22 ? light : a;
    }
    // The sine makes one whole turn per motif, so the band meets itself at the next one. Its
    // middle moves between 0.32 and 0.68, which keeps it inside its own motif.
    case Print::Waves: return std::fabs(fy - 0.5 - 0.18 * std::sin(fx * 2 * M_PI)) < 0.1 ? light : a;
    }
    return a;
}

// Wall n's three pictures: the back wall, and the side walls as the manifest's polygons.
void wall(ArtCall& c) {
    Pen& pen = c.pen;
    const int n = c.number(0);
    std::vector<Point> outline;
    for (const auto& [x, y] : c.paint.points) outline.push_back({x, y});
    // Without polygon points the null outline fills the whole picture, and the same test below
    // adds the skirting board to the back wall but not to the side walls.
    drawMaterial(pen, n, false, 40, outline.empty() ? nullptr : &outline);
    if (outline.empty()) {
        // The skirting board along the back wall's foot.
        pen.box(0, pen.h() - 10, pen.w(), 10, darker(materialColour(n), 0.35));
    }
}

void floorArt(ArtCall& c) { drawMaterial(c.pen, c.number(0), true, 56, nullptr); }

// Stash entries of a material: a swatch of its print in a rounded square.
void swatch(ArtCall& c) {
    Pen& pen = c.pen;
    // The id is the second argument here, since the first says floor or wall. Any first word but
    // "floor" means a wall.
    const int n = c.number(1);
    const bool floor = c.word(0) == "floor";
    const double w = pen.w(), h = pen.h();
    const Material& m = material(n);
    const Rgb a = rgb(floor ? m.b : m.a), b = rgb(floor ? m.a : m.b);
    const Print print = floor ? m.floor : m.wall;
    pen.outline(darker(a, 0.5), 1.5);
    // The motif is 12 or 14 units against the room's 40 and 56, so that a small picture still
    // shows several repeats.
    pen.box(
        1, 1, w - 2, h - 2, [&](Point p) { return printAt(print, a, b, p, floor ? 14 : 12); }, 7);
    pen.noOutline();
    if (floor) {
        // A floor lies under the feet: a thin wall band above it says which way up.
        pen.box(2, 2, w - 4, h * 0.22, rgb(0xF2EEE6), 5);
    }
}

// A window of id n as a stash entry: its frame, panes and a sill.
void windowIcon(ArtCall& c) {
    Pen& pen = c.pen;
    const int n = c.number(0);
    const double w = pen.w(), h = pen.h();
    const unsigned frames[] = {0xFFFFFF, 0x8A5A3A, 0x3A6AA8, 0xB0342C, 0x4A8A4A, 0xE9C46A};
    const Rgb frame = rgb(frames[n % 6]);
    // The remainders are independent, so looks start over after 84 ids. Id 17 satisfies both tests
    // (17 % 4 is 1, 17 % 7 is 3), and round wins because it is asked first.
    const bool arch = n % 4 == 1, round = n % 7 == 3;
    pen.outline(inkOf(frame), 1.4);
    if (round) {
        pen.ellipse(w / 2, h / 2, w * 0.42, h * 0.42, frame);
        pen.noOutline();
        pen.ellipse(w / 2, h / 2, w * 0.32, h * 0.32, rgb(0x9AD0F2));
    } else {
        // The frame's box covers the lower half of this ellipse, and its corners are square so
        // that they meet the arch. The glass is laid in the same two parts afterwards.
        if (arch) pen.ellipse(w / 2, h * 0.3, w * 0.36, h * 0.24, frame);
        pen.box(w * 0.14, h * 0.3, w * 0.72, h * 0.56, frame, arch ? 0 : 3);
        pen.noOutline();
        if (arch) pen.ellipse(w / 2, h * 0.3, w * 0.28, h * 0.17, rgb(0x9AD0F2));
        pen.box(w * 0.22, h * 0.3, w * 0.56, h * 0.48, rgb(0x9AD0F2));
    }
    // Counts the upright bars, which is one less than the panes across: id 17 gives 3 bars, at
    // 0.32, 0.5 and 0.68 of the width.
    const int panes = 1 + n % 3;
    for (int i = 1; i < panes + 1; ++i)
        pen.line({w * (0.14 + 0.72 * i / (panes + 1)), h * 0.18}, {w * (0.14 + 0.72 * i / (panes + 1)), h * 0.82}, 1.6,
                 frame);
    pen.line({w * 0.18, h * 0.54}, {w * 0.82, h * 0.54}, 1.6, frame);
    pen.box(w * 0.08, h * 0.84, w * 0.84, h * 0.08, darker(frame, 0.15), 1);
}

// Stickers for the back wall: a round sticker with a white edge and a Christmas picture, one a level.
void sticker(ArtCall& c) {
    Pen& pen = c.pen;
    const int n = c.number(0);
    const double w = pen.w(), h = pen.h(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    const unsigned colours[] = {0xE03A3A, 0x3A7AE0, 0x4CAF50, 0xF2B84A, 0xE070C0, 0x2AA8A8, 0x8A4AB8};
    // Colour repeats every 7 ids and picture every 8, so a pairing comes back after 56. The tree
    // and the white figure ignore the colour, which then shows only in the disc behind them.
    const Rgb colour = rgb(colours[n % 7]);
    pen.outline(rgb(0xC8C8C8), 1);
    pen.ellipse(cx, cy, r - 0.5, r - 0.5, rgb(0xFFFFFF));
    pen.noOutline();
    pen.ellipse(cx, cy, r * 0.82, r * 0.82, lighter(colour, 0.75));
    const double s = r * 0.62;
    pen.outline(inkOf(colour), 1);
    switch (n % 8) {
    case 0: pen.star(cx, cy + s * 0.1, s, s * 0.45, 5, colour); break;
    case 1:
        pen.polygon({{cx - s * 0.8, cy},
                     {cx - s * 0.4, cy - s * 0.6},
                     {cx, cy - s * 0.2},
                     {cx + s * 0.4, cy - s * 0.6},
                     {cx + s * 0.8, cy},
                     {cx, cy + s * 0.8}},
                    colour);
        break;
    case 2:
        pen.polygon({{cx, cy - s}, {cx + s * 0.75, cy + s * 0.7}, {cx - s * 0.75, cy + s * 0.7}}, rgb(0x2F7D3A));
        break;
    case 3:
        pen.ellipse(cx, cy + s * 0.2, s * 0.7, s * 0.7, colour);
        pen.box(cx - s * 0.2, cy - s * 0.8, s * 0.4, s * 0.4, rgb(0xF2D060));
        break;
    case 4:
        pen.noOutline();
        // Three lines through the centre, 60 degrees apart, make the six arms.
        for (int i = 0; i < 3; ++i)
            pen.line({cx - s * std::cos(i * M_PI / 3), cy - s * std::sin(i * M_PI / 3)},
                     {cx + s * std::cos(i * M_PI / 3), cy + s * std::sin(i * M_PI / 3)}, s * 0.22, colour);
        break;
    case 5:
        pen.ellipse(cx, cy + s * 0.35, s * 0.55, s * 0.5, rgb(0xFFFFFF));
        pen.ellipse(cx, cy - s * 0.4, s * 0.38, s * 0.38, rgb(0xFFFFFF));
        break;
    case 6:
        pen.box(cx - s * 0.7, cy - s * 0.5, s * 1.4, s * 1.2, colour, s * 0.1);
        pen.box(cx - s * 0.12, cy - s * 0.5, s * 0.24, s * 1.2, rgb(0xF2D060));
        break;
    default:
        pen.polygon({{cx - s * 0.6, cy + s * 0.7},
                     {cx - s * 0.4, cy - s * 0.6},
                     {cx + s * 0.4, cy - s * 0.6},
                     {cx + s * 0.6, cy + s * 0.7}},
                    colour);
        break;
    }
    pen.noOutline();
}

}  // namespace

Rgb materialColour(int n) { return rgb(material(n).a); }

// The colours swap for a floor, so its leading colour is b. The fill holds copies of the colours,
// print and period, not references to this call's variables. The outline is only read and stays
// the caller's; null means the whole picture.
void drawMaterial(Pen& pen, int n, bool floor, double period, const std::vector<Point>* outline) {
    const Material& m = material(n);
    const Rgb a = rgb(floor ? m.b : m.a), b = rgb(floor ? m.a : m.b);
    const Print print = floor ? m.floor : m.wall;
    const Fill fill = [=](Point p) { return printAt(print, a, b, p, period); };
    if (outline)
        pen.polygon(*outline, fill);
    else
        pen.fillAll(fill);
}

// The functions read their arguments differently: swatch wants a word and then an id, the others
// an id first. Entering a name that is already in the table replaces its drawing.
void addMaterialArt(ArtTable& t) {
    t["wall"] = wall;
    t["floor"] = floorArt;
    t["swatch"] = swatch;
    t["windowicon"] = windowIcon;
    t["sticker"] = sticker;
}

}  // namespace assetpack
