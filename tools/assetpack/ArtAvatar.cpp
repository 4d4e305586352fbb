/*
 * Draws the avatar's parts with a Pen: the body, the hair styles and the animated mood faces.
 * addAvatarArt() puts the entry functions in the art table; the hair and mood ones read their
 * arguments from the ArtCall and pass the picture's size to a shared helper, so the same hair or
 * face can be drawn at other sizes. Shapes are painted in order and later ones cover earlier ones,
 * so the order of calls matters. y grows downwards, so an arc from pi to two pi is an upper half.
 */
#include <algorithm>
#include <cmath>

#include "tools/assetpack/ArtKit.h"

namespace assetpack {

namespace {

// Tinted in the game, so the figure is drawn near white with soft grey lines.
const Rgb SKIN{248, 244, 240}, SKIN_LINE{196, 188, 182};
const Rgb HAIR{238, 238, 238}, HAIR_LINE{176, 176, 176};
const Rgb INK{52, 40, 40};

// The body: head, neck, arms, trunk and legs, in the body picture's own units (140 x 200).
void body(ArtCall& c) {
    Pen& pen = c.pen;
    // The size of one unit: a picture 280 wide gives k = 2, and P(70, 44) lands at (140, 88).
    // Heights use the same k, so the figure keeps its proportions whatever pen.h() is.
    const double k = pen.w() / 140;
    auto P = [k](double x, double y) { return Point{x * k, y * k}; };
    pen.outline(SKIN_LINE, 1.4 * k);
    pen.line(P(26, 96), P(12, 152), 14 * k, SKIN);
    pen.line(P(114, 96), P(128, 152), 14 * k, SKIN);
    pen.line(P(50, 140), P(48, 192), 20 * k, SKIN);
    pen.line(P(90, 140), P(92, 192), 20 * k, SKIN);
    pen.box(28 * k, 84 * k, 84 * k, 64 * k, SKIN, 18 * k);
    pen.box(60 * k, 70 * k, 20 * k, 20 * k, SKIN, 4 * k);
    pen.ellipse(70 * k, 44 * k, 32 * k, 36 * k, SKIN);
    pen.ellipse(37 * k, 46 * k, 5 * k, 7 * k, SKIN);
    pen.ellipse(103 * k, 46 * k, 5 * k, 7 * k, SKIN);
}

// One row of HAIRS. drawHair() ignores fringe and extra when the hair is cut for a hat; only sides
// still counts.
struct HairStyle {
    int fringe;  // 0 straight, 1 swept, 2 spiky, 3 curls
    bool sides;  // hangs down beside the face
    int extra;   // 0 none, 1 bun, 2 pigtails, 3 ponytail
};

// Twelve styles: four lengths (the picture's height) times three widths; the shape of the fringe and the
// extras differ too, so the dress-up menu shows twelve clearly different heads.
constexpr HairStyle HAIRS[12] = {{0, false, 0}, {1, false, 1}, {2, false, 0}, {3, true, 0}, {1, true, 2}, {0, true, 3},
                                 {3, false, 1}, {2, true, 0},  {0, true, 2},  {1, true, 0}, {3, true, 3}, {2, true, 1}};

// Hair in a box whose top is the hair's top and whose width covers the head.
void drawHair(Pen& pen, int style, double x, double y, double w, double h, bool cut) {
    // A style outside 0 to 11 takes the nearest end of the table instead of reading past it.
    const HairStyle& s = HAIRS[std::clamp(style, 0, 11)];
    // The hair is laid out 70 units wide, so k is 2 for a box 140 wide. Only w sets this scale; h
    // decides how far the sides and tails hang.
    const double cx = x + w / 2, k = w / 70;
    pen.outline(HAIR_LINE, 1.3 * k);
    if (cut) {
        // Only what shows under a hat: a strip of fringe above the eyes, and the sides.
        pen.box(x + 2 * k, y, w - 4 * k, std::min(h, 5.5 * k), HAIR, 2.5 * k);
        if (s.sides) {
            pen.box(x, y, 9 * k, h, HAIR, 4 * k);
            pen.box(x + w - 9 * k, y, 9 * k, h, HAIR, 4 * k);
        }
        pen.noOutline();
        return;
    }
    // Bun, pigtails and ponytail go under the cap drawn later, which hides where they join the
    // head.
    if (s.extra == 1) pen.ellipse(cx, y + 7 * k, 11 * k, 9 * k, HAIR);
    if (s.extra == 2) {
        pen.ellipse(x + 2 * k, y + h * 0.62, 8 * k, h * 0.3, HAIR);
        pen.ellipse(x + w - 2 * k, y + h * 0.62, 8 * k, h * 0.3, HAIR);
    }
    if (s.extra == 3) pen.ellipse(x + w - 6 * k, y + h * 0.55, 9 * k, h * 0.4, HAIR);
    if (s.sides) {
        // Starts 10 units down, under the cap, and runs to the bottom of the box, so a taller
        // picture gives longer hair.
        pen.box(x + 1 * k, y + 10 * k, 13 * k, h - 10 * k, HAIR, 6 * k);
        pen.box(x + w - 14 * k, y + 10 * k, 13 * k, h - 10 * k, HAIR, 6 * k);
    }
    // The cap of hair over the top of the head: the upper half of an oval, so nothing of it reaches the eyes, which
    // sit under the hair on the avatar, 34 units below the hair's top.
    const double capY = y + 24 * k, capRx = w / 2 - 1, capRy = 23 * k;
    std::vector<Point> cap;
    for (int i = 0; i <= 24; ++i) {
        // From pi to two pi in 24 steps: i = 0 is the left end, i = 12 the top at y + 1 * k, i =
        // 24 the right end.
        const double a = M_PI + M_PI * i / 24;
        cap.push_back({cx + capRx * std::cos(a), capY + capRy * std::sin(a)});
    }
    // Filled without an outline, then only the curve is stroked; outlining the polygon would also
    // draw its flat lower edge across the forehead.
    pen.noOutline();
    pen.polygon(cap, HAIR);
    pen.arc(cx, capY, capRx, capRy, M_PI, 2 * M_PI, 1.3 * k, HAIR_LINE);
    // Every fringe ends above the eyes.
    const double front = y + 29 * k;
    // The straight fringe ends at 14 + 15 = 29 units, the same limit as front, and the curls reach
    // it with 22 + 7.
    switch (s.fringe) {
    case 0: pen.box(x + 6 * k, y + 14 * k, w - 12 * k, 15 * k, HAIR, 4 * k); break;
    case 1:
        pen.polygon(
            {{x + 6 * k, y + 16 * k}, {x + w - 6 * k, y + 12 * k}, {x + w - 8 * k, front}, {x + 12 * k, y + 22 * k}},
            HAIR);
        break;
    case 2:
        for (int i = 0; i < 5; ++i) {
            // At w = 70 * k the centres are 13.5 units apart and each spike is 14 wide, so
            // neighbours just overlap and leave no gap.
            const double sx = x + 8 * k + i * (w - 16 * k) / 4;
            pen.polygon({{sx - 7 * k, y + 18 * k}, {sx, front}, {sx + 7 * k, y + 18 * k}}, HAIR);
        }
        break;
    default:
        for (int i = 0; i < 5; ++i) pen.ellipse(x + 10 * k + i * (w - 20 * k) / 4, y + 22 * k, 7 * k, 7 * k, HAIR);
        break;
    }
    pen.outline(HAIR_LINE, 1.0 * k);
    pen.arc(cx, y + 22 * k, w / 2 - 6 * k, 15 * k, M_PI * 1.15, M_PI * 1.85, 1 * k, HAIR_LINE);
    pen.noOutline();
}

void hair(ArtCall& c) {
    Pen& pen = c.pen;
    drawHair(pen, c.number(0), 0, 0, pen.w(), pen.h(), c.word(1) == "cut");
}

// The hair of a style card, over the 60 x 60 menu head (drawn at (4, 2) in it).
void hairItem(ArtCall& c) {
    Pen& pen = c.pen;
    drawHair(pen, c.number(0), 2, 0, pen.w() - 4, pen.h(), false);
}

// Shut, the eye is a lid line curving downwards; open, it is a dark oval with a white glint up and
// to the left.
void eye(Pen& pen, double x, double y, double r, bool shut) {
    if (shut) {
        pen.arc(x, y - r * 0.2, r, r * 0.6, 0.2, M_PI - 0.2, r * 0.5, INK);
        return;
    }
    pen.ellipse(x, y, r * 0.8, r, INK);
    pen.ellipse(x - r * 0.25, y - r * 0.35, r * 0.28, r * 0.28, Rgb{255, 255, 255});
}

void heart(Pen& pen, double x, double y, double s, Rgb colour) {
    pen.ellipse(x - s * 0.5, y - s * 0.2, s * 0.55, s * 0.55, colour);
    pen.ellipse(x + s * 0.5, y - s * 0.2, s * 0.55, s * 0.55, colour);
    pen.polygon({{x - s * 1.02, y}, {x + s * 1.02, y}, {x, y + s * 1.1}}, colour);
}

// Mood pictures: the face of one of the 15 moods, frame 1-6. Frames move a little (a blink, a mouth), so the
// clip lives.
void mood(ArtCall& c) {
    Pen& pen = c.pen;
    drawFace(pen, c.word(0), c.number(1, 1), 0, 0, pen.w(), pen.h());
}

}  // namespace

// Paints one mood's face into a box, for the mood pictures and for the "face" pictogram. Feature
// sizes follow w, in units of a 48th, while eyes and mouth are placed at 30% and 68% of h. The
// mood must match one of the names below letter for letter, "dissapointed" included; any other
// text gets the surprised face.
void drawFace(Pen& pen, const std::string& mood, int frame, double x, double y, double w, double h) {
    const double k = w / 48, cx = x + w / 2;
    const double eyeY = y + h * 0.3, eyeDx = 10 * k, r = 3.4 * k;
    const double mouthY = y + h * 0.68;
    const bool blink = frame == 4;
    // Frames 1 to 6 give 0, 0.87, 0.87, 0, -0.87, -0.87, and a seventh would be 0 again, so the
    // clip loops smoothly. Frames 1 and 4 share the rest pose, and in moods that blink the shut
    // eyes tell them apart.
    const double beat = std::sin((frame - 1) * M_PI / 3);  // -1 .. 1 over the clip
    const Rgb red{220, 60, 70}, pink{246, 150, 170};
    pen.noOutline();
    auto smile = [&](double width, double depth) {
        // Raised by half the depth, so the curve's lowest point is half a depth below mouthY.
        pen.arc(cx, mouthY - depth * 0.5, width, depth, 0.25, M_PI - 0.25, 2.4 * k, INK);
    };
    auto frown = [&](double width, double depth) {
        pen.arc(cx, mouthY + depth, width, depth, M_PI + 0.35, 2 * M_PI - 0.35, 2.4 * k, INK);
    };
    auto eyes = [&](bool shut) {
        eye(pen, cx - eyeDx, eyeY, r, shut);
        eye(pen, cx + eyeDx, eyeY, r, shut);
    };
    if (mood == "flirty") {
        eye(pen, cx - eyeDx, eyeY, r, blink);
        // The wink: this eye is shut in each frame, so in frame 4 both are.
        pen.arc(cx + eyeDx, eyeY, r, r * 0.6, 0.2, M_PI - 0.2, r * 0.5, INK);
        smile(8 * k + beat * k, 4 * k);
    } else if (mood == "happy") {
        eyes(blink);
        pen.polygon({{cx - 9 * k, mouthY - 3 * k},
                     {cx + 9 * k, mouthY - 3 * k},
                     {cx + 5 * k, mouthY + (4 + beat) * k},
                     {cx - 5 * k, mouthY + (4 + beat) * k}},
                    INK);
        pen.ellipse(cx, mouthY + 2 * k, 3.5 * k, 1.6 * k, red);
    } else if (mood == "love") {
        const double s = (3.2 + 0.5 * beat) * k;
        heart(pen, cx - eyeDx, eyeY, s, red);
        heart(pen, cx + eyeDx, eyeY, s, red);
        smile(7 * k, 4 * k);
    } else if (mood == "dissapointed") {
        eyes(blink);
        // Skin-coloured boxes hide the top of each eye like heavy lids, so they must follow
        // eyes().
        pen.box(cx - eyeDx - r, eyeY - r - 1 * k, 2 * r, r, Rgb{248, 244, 240});
        pen.box(cx + eyeDx - r, eyeY - r - 1 * k, 2 * r, r, Rgb{248, 244, 240});
        pen.line({cx - 6 * k, mouthY + 1 * k}, {cx + 6 * k, mouthY + (2 + beat * 0.5) * k}, 2.4 * k, INK);
    } else if (mood == "standard") {
        eyes(blink);
        smile(6 * k + beat * 0.5 * k, 3 * k);
    } else if (mood == "worried") {
        eyes(blink);
        pen.line({cx - eyeDx - 4 * k, eyeY - 5 * k}, {cx - eyeDx + 3 * k, eyeY - 8 * k}, 1.8 * k, INK);
        pen.line({cx + eyeDx + 4 * k, eyeY - 5 * k}, {cx + eyeDx - 3 * k, eyeY - 8 * k}, 1.8 * k, INK);
        std::vector<Point> wobble;
        // Nine points across 14 units; adding frame to the angle makes the wave travel from one
        // frame to the next.
        for (int i = 0; i <= 8; ++i)
            wobble.push_back({cx - 7 * k + i * 1.75 * k, mouthY + 2 * k + std::sin(i * 1.6 + frame) * 1.3 * k});
        pen.path(wobble, 2 * k, INK);
    } else if (mood == "blush") {
        pen.opacity(0.8);
        pen.ellipse(cx - 15 * k, eyeY + 8 * k, (4.5 + beat * 0.6) * k, 3 * k, pink);
        pen.ellipse(cx + 15 * k, eyeY + 8 * k, (4.5 + beat * 0.6) * k, 3 * k, pink);
        // Back to full strength, or the eyes and mouth would be faint too.
        pen.opacity(1);
        eyes(blink);
        smile(5 * k, 2.5 * k);
    } else if (mood == "cat") {
        eyes(blink);
        pen.polygon({{cx - 2.4 * k, mouthY - 6 * k}, {cx + 2.4 * k, mouthY - 6 * k}, {cx, mouthY - 3.5 * k}}, pink);
        pen.arc(cx - 2.6 * k, mouthY - 2 * k, 2.6 * k, 2.2 * k, 0.1, M_PI, 1.6 * k, INK);
        pen.arc(cx + 2.6 * k, mouthY - 2 * k, 2.6 * k, 2.2 * k, 0, M_PI - 0.1, 1.6 * k, INK);
        for (double side : {-1.0, 1.0})
            for (int i = 0; i < 2; ++i)
                pen.line({cx + side * 6 * k, mouthY - 4 * k + i * 3 * k},
                         {cx + side * 19 * k, mouthY - (6 + beat) * k + i * 5 * k}, 1 * k, INK);
    } else if (mood == "clown") {
        eyes(blink);
        pen.arc(cx, mouthY - 4 * k, 12 * k, 7 * k, 0.2, M_PI - 0.2, 3.2 * k, red);
        pen.ellipse(cx, mouthY - 7 * k, (4 + 0.5 * beat) * k, (4 + 0.5 * beat) * k, red);
    } else if (mood == "crazy") {
        // 60 degrees a frame, so six frames make a full turn; multiplied by side, the two spirals
        // spin in opposite directions.
        const double turn = frame * M_PI / 3;
        for (double side : {-1.0, 1.0}) {
            std::vector<Point> spiral;
            for (int i = 0; i <= 24; ++i) {
                // The radius grows from 0 to 1.3 * r while the angle covers 24 * 0.55 = 13.2
                // radians, about two turns.
                const double a = turn * side + i * 0.55, rr = i / 24.0 * r * 1.3;
                spiral.push_back({cx + side * eyeDx + rr * std::cos(a), eyeY + rr * std::sin(a)});
            }
            pen.path(spiral, 1.3 * k, INK);
        }
        smile(8 * k, 4 * k);
        pen.ellipse(cx + 2 * k, mouthY + (2.5 + beat) * k, 3 * k, 3 * k, pink);
    } else if (mood == "dead") {
        for (double side : {-1.0, 1.0}) {
            const double ex = cx + side * eyeDx;
            pen.line({ex - r, eyeY - r}, {ex + r, eyeY + r}, 1.8 * k, INK);
            pen.line({ex + r, eyeY - r}, {ex - r, eyeY + r}, 1.8 * k, INK);
        }
        pen.line({cx - 6 * k, mouthY + 1 * k}, {cx + 6 * k, mouthY + 1 * k}, 2.2 * k, INK);
        pen.ellipse(cx + 3 * k, mouthY + (3 + beat * 0.8) * k, 2.4 * k, 2.6 * k, pink);
    } else if (mood == "redlips") {
        eyes(blink);
        for (double side : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i)
                pen.line({cx + side * (eyeDx + (i - 1) * 2.4 * k), eyeY - r},
                         {cx + side * (eyeDx + (i - 1) * 3.4 * k), eyeY - r - 2.4 * k}, 0.9 * k, INK);
        pen.ellipse(cx, mouthY, (6 + 0.6 * beat) * k, 3 * k, red);
        pen.line({cx - 5 * k, mouthY}, {cx + 5 * k, mouthY}, 0.8 * k, darker(red, 0.4));
    } else if (mood == "roboteyes") {
        const Rgb glow{90, 220, 250};
        for (double side : {-1.0, 1.0}) {
            pen.box(cx + side * eyeDx - 5 * k, eyeY - 4 * k, 10 * k, 8 * k, INK, 1.5 * k);
            // The pupil shifts by 0, 1 and -1 steps of 1.2 units in frames 1, 2 and 3 and then
            // repeats, so it looks from side to side.
            pen.box(cx + side * eyeDx - 3.5 * k + (frame % 3 - 1) * 1.2 * k, eyeY - 2 * k, 4 * k, 4 * k, glow, 0.8 * k);
        }
        pen.box(cx - 8 * k, mouthY - 2 * k, 16 * k, 5 * k, INK, 1 * k);
        for (int i = 0; i < 4; ++i)
            pen.box(cx - 7 * k + i * 3.8 * k, mouthY - 1 * k, 2.4 * k, 3 * k,
                    i == frame % 4 ? glow : Rgb{200, 200, 200});
    } else if (mood == "supersad") {
        eyes(blink);
        frown(7 * k, 4 * k);
        const Rgb tear{110, 180, 240};
        // The tears slide down 1.6 units a frame, from 0 in frame 1 to 8 in frame 6, then start
        // again at the eye.
        const double fall = ((frame - 1) % 6) * 1.6 * k;
        pen.ellipse(cx - eyeDx, eyeY + 6 * k + fall, 1.8 * k, 2.6 * k, tear);
        pen.ellipse(cx + eyeDx, eyeY + 6 * k + fall, 1.8 * k, 2.6 * k, tear);
    } else {  // surprised
        pen.ellipse(cx - eyeDx, eyeY, r * 1.2, r * 1.3, Rgb{255, 255, 255});
        pen.ellipse(cx + eyeDx, eyeY, r * 1.2, r * 1.3, Rgb{255, 255, 255});
        eye(pen, cx - eyeDx, eyeY, r * 0.8, blink);
        eye(pen, cx + eyeDx, eyeY, r * 0.8, blink);
        pen.ellipse(cx, mouthY + 1 * k, (3.4 + 0.6 * beat) * k, (4.4 + 0.8 * beat) * k, INK);
    }
}

void addAvatarArt(ArtTable& t) {
    t["body"] = body;
    t["hair"] = hair;
    t["hairitem"] = hairItem;
    t["mood"] = mood;
}

}  // namespace assetpack
