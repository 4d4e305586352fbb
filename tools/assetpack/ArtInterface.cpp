/*
 * Draws the parts of the interface: buttons and icons with their pictograms, card backs, stamps,
 * signs, panels and background tiles. addInterfaceArt() enters the drawing functions in the art
 * table under the first word of an art string, and they take further words and the paint's colour
 * from the ArtCall where they need them. Buttons and icons share pictogram(), which borrows the
 * van and the face from other drawings, and drawDigits() writes a level's year without a font. The
 * outline is a state of the pen, so a function that sets it also affects the shapes drawn next.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetpack/ArtKit.h"

namespace assetpack {

namespace {

const Rgb WHITE{255, 255, 255};

// A white pictogram with a dark edge, in a square of side s centred at (cx, cy).
void pictogram(Pen& pen, const std::string& kind, double cx, double cy, double s, Rgb ink) {
    // Shapes are given on a grid from about -5 to 5 round the centre. With s = 20, u is 2, and
    // at(-4.5, 0) lies 9 to the left of cx.
    const double u = s / 10;
    pen.outline(ink, 0.5 * u);
    auto at = [&](double x, double y) { return Point{cx + x * u, cy + y * u}; };
    // Takes grid points, not pen coordinates, and is white unless a colour is given; the box,
    // ellipse and arc calls below have to scale by u themselves.
    auto poly = [&](std::initializer_list<Point> pts, Rgb colour = WHITE) {
        std::vector<Point> out;
        for (Point p : pts) out.push_back(at(p.x, p.y));
        pen.polygon(out, colour);
    };
    if (kind == "play" || kind == "enter") {
        poly({{-2.5, -4}, {4, 0}, {-2.5, 4}});
    } else if (kind == "back") {
        poly({{-4.5, 0}, {-0.5, -4}, {-0.5, -1.6}, {4.5, -1.6}, {4.5, 1.6}, {-0.5, 1.6}, {-0.5, 4}});
    } else if (kind == "left" || kind == "right") {
        // One arrow serves both: d = 1 puts the tip at x = -4.5, d = -1 mirrors it to 4.5.
        const double d = kind == "left" ? 1 : -1;
        poly({{-4.5 * d, 0},
              {-0.5 * d, -4},
              {-0.5 * d, -1.6},
              {4.5 * d, -1.6},
              {4.5 * d, 1.6},
              {-0.5 * d, 1.6},
              {-0.5 * d, 4}},
             rgb(0x3A78C8));
    } else if (kind == "close") {
        // Both dark strokes come first, then thinner white ones, which leaves a rim of 0.45 * u on
        // each side. Finishing one stroke before starting the other would put a dark line through
        // the crossing.
        pen.line(at(-3, -3), at(3, 3), 2.4 * u, ink);
        pen.line(at(3, -3), at(-3, 3), 2.4 * u, ink);
        pen.noOutline();
        pen.line(at(-3, -3), at(3, 3), 1.5 * u, WHITE);
        pen.line(at(3, -3), at(-3, 3), 1.5 * u, WHITE);
    } else if (kind == "home") {
        poly({{-4.5, -0.5}, {0, -4.5}, {4.5, -0.5}, {3.2, -0.5}, {3.2, 4}, {-3.2, 4}, {-3.2, -0.5}});
        pen.noOutline();
        pen.box(cx - 0.9 * u, cy + 1.2 * u, 1.8 * u, 2.8 * u, ink, 0.4 * u);
    } else if (kind == "van") {
        pen.noOutline();
        drawVan(pen, cx - 5 * u, cy - 3.5 * u, 10 * u, 7 * u, WHITE, true);
    } else if (kind == "replay") {
        pen.noOutline();
        // The arc covers 4.8 of a full turn's 6.28 radians; the gap at the upper right is where
        // the arrowhead goes. Dark 2.2 under white 1.3 makes the rim.
        pen.arc(cx, cy, 3.4 * u, 3.4 * u, -0.6, 4.2, 2.2 * u, ink);
        pen.arc(cx, cy, 3.4 * u, 3.4 * u, -0.6, 4.2, 1.3 * u, WHITE);
        pen.outline(ink, 0.4 * u);
        poly({{1.2, -5.2}, {4.6, -3.2}, {1.4, -1.0}});
    } else if (kind == "timeline") {
        // The calendar road: a house and the van driving to it.
        pen.noOutline();
        pen.box(cx - 5 * u, cy + 2.6 * u, 10 * u, 1.8 * u, ink, 0.6 * u);
        pen.outline(ink, 0.4 * u);
        poly({{-4.6, 2.6}, {-4.6, -1.2}, {-2.6, -3.6}, {-0.6, -1.2}, {-0.6, 2.6}});
        pen.noOutline();
        pen.box(cx - 3.2 * u, cy + 0.4 * u, 1.2 * u, 2.2 * u, ink, 0.3 * u);
        drawVan(pen, cx + 0.2 * u, cy - 1.0 * u, 4.8 * u, 3.8 * u, WHITE, true);
    } else if (kind == "camera") {
        pen.box(cx - 4.5 * u, cy - 2.4 * u, 9 * u, 6.4 * u, WHITE, 1.2 * u);
        pen.box(cx - 1.8 * u, cy - 3.8 * u, 3.6 * u, 2 * u, WHITE, 0.6 * u);
        pen.ellipse(cx, cy + 0.8 * u, 2.2 * u, 2.2 * u, rgb(0x6A8AB0));
    } else if (kind == "clean") {
        // A broom sweeping.
        pen.line(at(2.8, -4.6), at(-0.2, 1.0), 1.0 * u, rgb(0xC08A55));
        poly({{-3.6, 0.2}, {1.4, 1.6}, {0.4, 4.6}, {-5, 3.4}}, rgb(0xF2D060));
    } else if (kind == "parents") {
        // A grown-up and a child, hand in hand.
        pen.noOutline();
        // The joined hands go first, so both figures cover the ends of the line.
        pen.line(at(-1.2, 0.6), at(1.8, 1.6), 0.9 * u, WHITE);
        pen.outline(ink, 0.4 * u);
        pen.ellipse(cx - 2.4 * u, cy - 3.3 * u, 1.5 * u, 1.5 * u, WHITE);
        poly(
            {{-3.9, -1.3}, {-0.9, -1.3}, {-0.3, 2.6}, {-1.3, 2.6}, {-1.3, 4.6}, {-3.5, 4.6}, {-3.5, 2.6}, {-4.5, 2.6}});
        pen.ellipse(cx + 2.8 * u, cy - 0.1 * u, 1.2 * u, 1.2 * u, WHITE);
        poly({{1.6, 1.5}, {4.0, 1.5}, {4.6, 4.6}, {1.0, 4.6}});
    } else if (kind == "player") {
        pen.ellipse(cx, cy - 1.4 * u, 2.6 * u, 2.6 * u, WHITE);
        pen.box(cx - 3.8 * u, cy + 1.6 * u, 7.6 * u, 3.2 * u, WHITE, 1.6 * u);
    } else if (kind == "players") {
        pen.ellipse(cx - 1.8 * u, cy - 1.6 * u, 2 * u, 2 * u, WHITE);
        pen.box(cx - 4.6 * u, cy + 0.8 * u, 5.6 * u, 3 * u, WHITE, 1.4 * u);
        pen.ellipse(cx + 2.2 * u, cy - 0.8 * u, 1.8 * u, 1.8 * u, WHITE);
        pen.box(cx - 0.2 * u, cy + 1.4 * u, 4.8 * u, 2.8 * u, WHITE, 1.3 * u);
    } else if (kind == "add") {
        poly({{-1.2, -4},
              {1.2, -4},
              {1.2, -1.2},
              {4, -1.2},
              {4, 1.2},
              {1.2, 1.2},
              {1.2, 4},
              {-1.2, 4},
              {-1.2, 1.2},
              {-4, 1.2},
              {-4, -1.2},
              {-1.2, -1.2}});
    } else if (kind == "intro") {
        // A film strip of the intro: a star on a screen.
        pen.box(cx - 4.5 * u, cy - 3.2 * u, 9 * u, 6.4 * u, WHITE, 1 * u);
        pen.noOutline();
        pen.star(cx, cy + 0.2 * u, 2.6 * u, 1.1 * u, 5, rgb(0xF2B84A));
    } else if (kind == "locked") {
        pen.noOutline();
        // The shackle is an upper half oval, dark under white, with two short legs; the body comes
        // last and covers their lower ends.
        pen.arc(cx, cy - 1 * u, 2.2 * u, 2.6 * u, M_PI, 2 * M_PI, 1.8 * u, ink);
        pen.arc(cx, cy - 1 * u, 2.2 * u, 2.6 * u, M_PI, 2 * M_PI, 1.0 * u, WHITE);
        pen.line(at(-2.2, -1), at(-2.2, 0), 1.0 * u, WHITE);
        pen.line(at(2.2, -1), at(2.2, 0), 1.0 * u, WHITE);
        pen.outline(ink, 0.4 * u);
        pen.box(cx - 3.4 * u, cy - 0.2 * u, 6.8 * u, 4.8 * u, WHITE, 0.8 * u);
        pen.noOutline();
        pen.ellipse(cx, cy + 2 * u, 0.7 * u, 0.9 * u, ink);
    } else if (kind == "gifts") {
        pen.box(cx - 3.8 * u, cy - 1 * u, 7.6 * u, 5.4 * u, WHITE, 0.5 * u);
        pen.box(cx - 4.4 * u, cy - 2.6 * u, 8.8 * u, 1.8 * u, WHITE, 0.5 * u);
        pen.noOutline();
        pen.box(cx - 0.7 * u, cy - 2.6 * u, 1.4 * u, 7 * u, rgb(0xE03A3A));
        pen.ellipse(cx - 1.6 * u, cy - 3.4 * u, 1.5 * u, 0.9 * u, rgb(0xE03A3A));
        pen.ellipse(cx + 1.6 * u, cy - 3.4 * u, 1.5 * u, 0.9 * u, rgb(0xE03A3A));
    } else if (kind == "clothes") {
        poly({{-1.6, -4},
              {-4.6, -2.4},
              {-3.6, 0},
              {-2.4, -0.6},
              {-2.4, 4},
              {2.4, 4},
              {2.4, -0.6},
              {3.6, 0},
              {4.6, -2.4},
              {1.6, -4},
              {0, -3}});
    } else if (kind == "bodyclr") {
        // Three paint drops of other colours: pick a colour.
        const std::array<std::pair<Point, unsigned>, 3> drops{
            {{{-2.3, 1.4}, 0x3A7AE0}, {{2.3, 1.4}, 0x4CAF50}, {{0, -1.2}, 0xE8403A}}};
        // The top drop is last in the list, so it overlaps the two lower ones.
        for (const auto& [c, colour] : drops)
            poly({{c.x, c.y - 3.6},
                  {c.x + 2.3, c.y - 0.4},
                  {c.x + 2.3, c.y + 1.2},
                  {c.x, c.y + 3.1},
                  {c.x - 2.3, c.y + 1.2},
                  {c.x - 2.3, c.y - 0.4}},
                 rgb(colour));
    } else if (kind == "face") {
        pen.ellipse(cx, cy, 4.2 * u, 4.2 * u, rgb(0xFFE08A));
        pen.noOutline();
        drawFace(pen, "happy", 1, cx - 3.2 * u, cy - 3 * u, 6.4 * u, 6 * u);
    } else if (kind == "hair") {
        // A comb.
        pen.box(cx - 4.4 * u, cy - 2.6 * u, 8.8 * u, 2 * u, WHITE, 0.8 * u);
        pen.noOutline();
        for (int i = 0; i < 8; ++i) pen.box(cx + (-4 + i * 1.1) * u, cy - 1 * u, 0.6 * u, 3.8 * u, WHITE, 0.3 * u);
    } else if (kind == "sound") {
        poly({{-4, -1.6}, {-1.6, -1.6}, {1.4, -4}, {1.4, 4}, {-1.6, 1.6}, {-4, 1.6}});
        pen.noOutline();
        pen.arc(cx + 1.8 * u, cy, 2.2 * u, 2.4 * u, -0.9, 0.9, 0.8 * u, WHITE);
        pen.arc(cx + 1.8 * u, cy, 3.6 * u, 3.8 * u, -0.9, 0.9, 0.8 * u, WHITE);
    }
    // A kind that matches no branch draws nothing and raises no error. The outline is cleared
    // here, so none is left on the pen for the caller.
    pen.noOutline();
}

// A button: a friendly disc or rounded square in the manifest's colour (darker when pressed), a pictogram on it.
void button(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h(), s = std::min(w, h);
    const Rgb base = c.paint.colour;
    // Anything but "disc" as the second word, or no second word, gives the rounded square.
    const bool disc = c.word(1) == "disc";
    const double edge = std::max(1.0, s * 0.04);
    pen.outline(inkOf(base), edge);
    // From top to bottom the colour goes from a lighter tint to the base; the clamp holds the
    // weight within 0 to 1 for points just outside the picture.
    const Fill shade = [&](Point p) { return mix(lighter(base, 0.25), base, std::clamp(p.y / h, 0.0, 1.0)); };
    if (disc)
        pen.ellipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, shade);
    else
        pen.box(0.5, 0.5, w - 1, h - 1, shade, s * 0.24);
    pen.noOutline();
    pictogram(pen, c.word(0), w / 2, h / 2, s * 0.62, inkOf(base));
}

// A pictogram on its own, without the button under it.
void icon(ArtCall& c) {
    Pen& pen = c.pen;
    // The pictogram gets 90% of the shorter side, against 62% on a button, where the shape round
    // it needs room.
    const double s = std::min(pen.w(), pen.h());
    pictogram(pen, c.word(0), pen.w() / 2, pen.h() / 2, s * 0.9, inkOf(c.paint.colour));
}

// The trash marker: an arrow bouncing down onto a bin, one frame each.
void trashArrow(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    // Frame 1 gives 0, frame 3 the lowest point at 8% of h, and frame 5 is back at 0. At its
    // lowest the tip is at 0.64 * h, past the top of the bin's lid at 0.62, and the bin is drawn
    // later, so the arrow seems to go in.
    const double drop = std::sin((c.number(0, 1) - 1) * M_PI / 4) * h * 0.08;
    const Rgb red = rgb(0xE04A3A);
    pen.outline(inkOf(red), LINE);
    pen.polygon({{w * 0.38, h * 0.04 + drop},
                 {w * 0.62, h * 0.04 + drop},
                 {w * 0.62, h * 0.3 + drop},
                 {w * 0.8, h * 0.3 + drop},
                 {w * 0.5, h * 0.56 + drop},
                 {w * 0.2, h * 0.3 + drop},
                 {w * 0.38, h * 0.3 + drop}},
                red);
    const Rgb bin = rgb(0x8A96A4);
    pen.outline(inkOf(bin), LINE);
    pen.polygon({{w * 0.26, h * 0.68}, {w * 0.74, h * 0.68}, {w * 0.68, h * 0.98}, {w * 0.32, h * 0.98}}, bin);
    pen.box(w * 0.2, h * 0.62, w * 0.6, h * 0.07, lighter(bin, 0.2), 1);
}

// Card backs: each level its own colour, border print and picture, so a child sees whose cards these are.
void cardBack(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const int level = c.number(0);
    const unsigned colours[] = {0xC8443A, 0x3A78C8, 0x3E9A4E, 0xD88A2A, 0x8A4AB8, 0x2A9A9A};
    // The colour changes with each level and the print with every sixth, so level 7 has the second
    // colour and the second print, and no two of levels 0 to 23 have the same pair.
    const Rgb base = rgb(colours[level % 6]);
    pen.outline(inkOf(base), 2);
    pen.box(1, 1, w - 2, h - 2, base, w * 0.14);
    pen.noOutline();
    const Rgb light = lighter(base, 0.25);
    // The print: dots, stripes, checks or stars.
    const int print = (level / 6) % 4;
    for (double y = 14; y < h - 10; y += 14)
        for (double x = 14; x < w - 10; x += 14) {
            // Column plus row, both counted from 1; print 1 fills only odd sums, so its squares
            // alternate like a chessboard.
            const int i = static_cast<int>(x / 14 + y / 14);
            if (print == 0) pen.ellipse(x, y, 2.4, 2.4, light);
            if (print == 1 && i % 2) pen.box(x - 7, y - 7, 14, 14, light);
            if (print == 2) pen.line({x - 4, y + 4}, {x + 4, y - 4}, 2, light);
            if (print == 3) pen.star(x, y, 4, 1.8, 5, light);
        }
    pen.outline(inkOf(base), 2);
    pen.ellipse(w / 2, h / 2, w * 0.3, h * 0.3, rgb(0xFFF6E6));
    pen.noOutline();
    const double k = w / 130;
    switch (level % 4) {
    case 0: pen.star(w / 2, h / 2 + 2 * k, 28 * k, 12 * k, 5, rgb(0xF2B84A)); break;
    case 1: {
        const Rgb green = rgb(0x2F7D3A);
        pen.polygon({{w / 2, h / 2 - 28 * k}, {w / 2 + 22 * k, h / 2 + 18 * k}, {w / 2 - 22 * k, h / 2 + 18 * k}},
                    green);
        pen.box(w / 2 - 4 * k, h / 2 + 18 * k, 8 * k, 8 * k, rgb(0x7A4A2A));
        break;
    }
    case 2:
        for (int i = 0; i < 3; ++i) {
            const double a = i * M_PI / 3;
            pen.line({w / 2 - 24 * k * std::cos(a), h / 2 - 24 * k * std::sin(a)},
                     {w / 2 + 24 * k * std::cos(a), h / 2 + 24 * k * std::sin(a)}, 4 * k, rgb(0x5AA8E0));
        }
        break;
    default:
        pen.ellipse(w / 2, h / 2 + 6 * k, 20 * k, 20 * k, rgb(0xE03A3A));
        pen.box(w / 2 - 5 * k, h / 2 - 22 * k, 10 * k, 10 * k, rgb(0xF2D060), 2 * k);
        break;
    }
    pen.outline(inkOf(base), 1);
    // One to three dots, centred: level % 3 = 2 puts them at -10, 0 and 10 units, and 1 at -5 and
    // 5. Dividing by 2.0 matters, since integer division would push the pair off centre.
    for (int i = 0; i <= level % 3; ++i)
        pen.ellipse(w / 2 + (i - (level % 3) / 2.0) * 10 * k, h * 0.9, 3 * k, 3 * k, WHITE);
}

// The title of a level on the dress-up panel: its house and its year.
void levelTitle(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const int level = c.number(0);
    const Rgb base = rgb(0xFFF3D8);
    pen.outline(rgb(0xC8A878), 1);
    pen.box(0.5, 0.5, w - 1, h - 1, base, h * 0.4);
    pen.noOutline();
    // The bonus level has no house of its own: a gift stands for it.
    if (level < 24) drawHouse(pen, level, 18, h - 2, h * 0.85 / 200);
    // word() gives an empty string when the year is missing, so a title may go without one.
    const std::string year = c.word(1);
    if (!year.empty()) drawDigits(pen, year, 36, h * 0.22, h * 0.56, rgb(0x6A4A2A));
}

void sign(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const Rgb wood = rgb(0xE9D8B4);
    pen.outline(rgb(0x8A6A4A), 2.2);
    pen.box(1.5, 1.5, w - 3, h - 3, wood, 12);
    pen.noOutline();
    for (double y = 20; y < h - 8; y += 16) pen.line({8, y}, {w - 8, y}, 0.8, darker(wood, 0.08));
    pen.ellipse(w / 2, 5, 3, 3, rgb(0x8A6A4A));
}

// Plain panels and boards: a colour, a soft edge, round corners.
void panel(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const Rgb base = c.paint.colour;
    // The first argument is the corner radius; without it, 18% of the shorter side is used.
    const double radius = c.args.empty() ? std::min(w, h) * 0.18 : std::stod(c.word(0));
    // On thin panels the edge shrinks with them: 6 high gives 1, and from 9 up it stays 1.5.
    pen.outline(darker(base, 0.2), std::min(1.5, std::min(w, h) / 6));
    pen.box(0.5, 0.5, w - 1, h - 1, base, radius);
}

// A tile of soft stripes, seamless both ways, for list backgrounds.
void stripes(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w();
    const Rgb base = c.paint.colour, light = lighter(base, 0.18);
    // Rounded to whole pairs of stripes, or the tile's left and right edges would not meet: 40
    // wide gives 2.5, so 3 pairs of 13.3 each. Tiles narrower than 8 still get one pair.
    const int across = std::max(1, static_cast<int>(std::round(w / 16)));
    pen.fillAll([&](Point p) {
        // Position within a pair, from 0 to 1. It depends on x alone, so tiles also join top to
        // bottom. Adding 4 keeps fmod's argument positive for a point slightly left of 0.
        const double phase = std::fmod(p.x / w * across + 4.0, 1.0);
        return phase < 0.5 ? base : light;
    });
}

// Postcard stamps: a serrated edge round a little winter picture.
void stamp(ArtCall& c) {
    Pen& pen = c.pen;
    const double w = pen.w(), h = pen.h();
    const int n = c.number(0, 1);
    pen.box(0, 0, w, h, WHITE, 2);
    // Discs centred on the top and bottom edges, 8 units apart, show half of themselves inside the
    // stamp and look like bites out of it.
    for (double x = 4; x < w; x += 8) {
        pen.ellipse(x, 0, 2.5, 2.5, rgb(0xD8D0C0));
        pen.ellipse(x, h, 2.5, 2.5, rgb(0xD8D0C0));
    }
    // Skies repeat after four stamps, houses after 24: stamp 5 has the sky of stamp 1 again, but
    // house 25 % 24 = 1 where stamp 1 has house 5.
    const unsigned skies[] = {0x8EC9F0, 0x1B2452, 0xF6C8DC, 0xF6B756};
    pen.box(7, 7, w - 14, h - 14, rgb(skies[(n - 1) % 4]), 2);
    pen.ellipse(w / 2, h - 10, w * 0.45, 10, WHITE);
    drawHouse(pen, (n * 5) % 24, w / 2, h - 14, 0.36);
}

}  // namespace

// Draws digits as line segments and returns the width used, including the gap after the last
// digit. With h = 10 each digit advances 5 + 2.2, so "1995" returns 28.8. Strokes are centred on
// the edges of the digit's box, so the ink reaches half a stroke beyond it.
double drawDigits(Pen& pen, const std::string& digits, double x, double y, double h, Rgb colour) {
    // Segments a..g of a seven-segment digit, rounded strokes.
    static const char* SEGMENTS[] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                     "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const double dw = h * 0.5, stroke = h * 0.16, gap = h * 0.22;
    double at = x;
    for (char ch : digits) {
        // Other characters are skipped and take no room; this also keeps the index into SEGMENTS
        // within 0 to 9.
        if (ch < '0' || ch > '9') continue;
        const double l = at, r = at + dw, t = y, m = y + h / 2, b = y + h;
        for (const char* s = SEGMENTS[ch - '0']; *s; ++s) {
            Point p0, p1;
            switch (*s) {
            case 'a': p0 = {l, t}, p1 = {r, t}; break;
            case 'b': p0 = {r, t}, p1 = {r, m}; break;
            case 'c': p0 = {r, m}, p1 = {r, b}; break;
            case 'd': p0 = {l, b}, p1 = {r, b}; break;
            case 'e': p0 = {l, m}, p1 = {l, b}; break;
            case 'f': p0 = {l, t}, p1 = {l, m}; break;
            default: p0 = {l, m}, p1 = {r, m}; break;
            }
            pen.line(p0, p1, stroke, colour);
        }
        at += dw + gap;
    }
    return at - x;
}

// knownArt() and paintArt() find a drawing by these keys, so renaming one breaks the art strings
// that use it.
void addInterfaceArt(ArtTable& t) {
    t["button"] = button;
    t["icon"] = icon;
    t["trash"] = trashArrow;
    t["cardback"] = cardBack;
    t["title"] = levelTitle;
    t["sign"] = sign;
    t["panel"] = panel;
    t["stripes"] = stripes;
    t["stamp"] = stamp;
}

}  // namespace assetpack
