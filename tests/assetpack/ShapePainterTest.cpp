/*
 * Paints shapes onto small canvases and samples single pixels to see what is covered, in which
 * colour and how strongly. Each case pairs a paint description with its own check, and the shared
 * loop then draws the same paint again with a label to look for pixels outside the area. Further
 * tests cover the contrast between label and fill, and the copying of region edges on a bare
 * canvas.
 */
#include "tools/assetpack/ShapePainter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using namespace assetpack;

namespace {

// Every shape is drawn into the middle of a larger canvas so a stray pixel outside its area shows.
constexpr PixelRect AREA{10, 10, 100, 60};

// Holds a painted canvas and reads it in coordinates of the area: (0, 0) here is (10, 10) on the
// canvas, and (99, 59) is the last pixel inside. The canvas is 120 by 80, which leaves a margin of
// 10 on all sides.
struct Drawn {
    Canvas canvas{120, 80};
    int alpha(int x, int y) const { return canvas.at(AREA.x + x, AREA.y + y)[3]; }
    Rgb colour(int x, int y) const {
        const std::uint8_t* p = canvas.at(AREA.x + x, AREA.y + y);
        return {p[0], p[1], p[2]};
    }
};

// The renderer is static, so it is set up once and shared by all drawings, while painter and
// canvas are new for each call.
Drawn draw(Paint paint) {
    static TextRenderer text;
    ShapePainter painter(text);
    Drawn drawn;
    painter.paint(drawn.canvas, AREA, paint, 1);
    return drawn;
}

// The text is far too long for the area on purpose: once the label is switched on, it would spill
// over the edge if it were not shrunk or cut.
Paint look(Shape shape, bool label = false) {
    Paint paint;
    paint.shape = shape;
    paint.colour = Rgb{40, 120, 200};
    paint.label = label;
    paint.text = "a_rather_long_name_for_so_small_a_thing";
    return paint;
}

}  // namespace

TEST(ShapePainter, ShapesCoverWhatTheyShouldAndNothingOutsideTheirArea) {
    struct Case {
        const char* what;
        Paint paint;
        std::function<void(const Drawn&)> check;
    };
    Paint frame = look(Shape::Frame);
    // A border of 10 leaves a hole from 10 to 89 across and 10 to 49 down. The check samples (50,
    // 30) in the hole, and (5, 30) and (50, 55) on the border.
    frame.border = 10;
    Paint left = look(Shape::Arrow);
    left.direction = "left";
    Paint triangle = look(Shape::Polygon);
    // A right triangle under the diagonal from the top left to the bottom right corner. At x = 2
    // the diagonal lies near y = 1, so y = 57 is inside; at x = 97 it lies near y = 58, so y = 2
    // is outside.
    triangle.points = {{0, 60}, {100, 60}, {0, 0}};
    Paint faint = look(Shape::Rect);
    faint.alpha = 0.5;
    const Case cases[] = {
        {"rect fills its corners", look(Shape::Rect),
         [](const Drawn& d) {
             EXPECT_EQ(d.alpha(0, 0), 255);
             EXPECT_EQ(d.alpha(99, 59), 255);
         }},
        {"block stands on a darker foot", look(Shape::Block),
         [](const Drawn& d) {
             EXPECT_EQ(d.alpha(50, 59), 255);
             // Row 57 lies in the foot, row 30 in the body above it.
             EXPECT_LT(luminance(d.colour(50, 57)), luminance(d.colour(50, 30)));
             EXPECT_LT(d.alpha(0, 0), 255);  // rounded top
         }},
        {"circle leaves its corners clear", look(Shape::Circle),
         [](const Drawn& d) {
             EXPECT_EQ(d.alpha(1, 1), 0);
             EXPECT_EQ(d.alpha(50, 30), 255);
         }},
        {"frame has a hole", frame,
         [](const Drawn& d) {
             EXPECT_EQ(d.alpha(50, 30), 0);
             EXPECT_EQ(d.alpha(5, 30), 255);
             EXPECT_EQ(d.alpha(50, 55), 255);
         }},
        {"strip tiles both ways without a seam", look(Shape::Strip),
         [](const Drawn& d) {
             // Stepping over an edge into the next tile changes the colour no more than any step inside.
             auto step = [&](int x0, int y0, int x1, int y1) {
                 const Rgb a = d.colour(x0, y0), b = d.colour(x1, y1);
                 return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
             };
             // The largest colour change between neighbouring pixels within the tile becomes the
             // limit for the seams, so no fixed tolerance is needed.
             int inside = 0;
             for (int y = 0; y < 60; ++y)
                 for (int x = 1; x < 100; ++x)
                     inside = std::max({inside, step(x - 1, y, x, y), y > 0 ? step(x, y - 1, x, y) : 0});
             for (int y = 0; y < 60; ++y) {
                 // Column 99 is followed by column 0 of the next tile, so this is the step the eye
                 // would meet at the seam.
                 EXPECT_LE(step(99, y, 0, y), inside) << "row " << y;
                 EXPECT_EQ(d.alpha(0, y), 255);
             }
             for (int x = 0; x < 100; ++x) EXPECT_LE(step(x, 59, x, 0), inside) << "column " << x;
         }},
        {"sky brightens upwards", look(Shape::Sky),
         [](const Drawn& d) {
             EXPECT_GT(luminance(d.colour(2, 0)), luminance(d.colour(2, 59)));
             EXPECT_EQ(d.alpha(2, 59), 255);
         }},
        {"arrow points left", left,
         [](const Drawn& d) {
             // The tip sits at the middle of the left edge, so (12, 30) is covered while the
             // corner above it stays clear, as does the space above the shaft at the right.
             EXPECT_EQ(d.alpha(12, 30), 255);
             EXPECT_EQ(d.alpha(6, 6), 0);
             EXPECT_EQ(d.alpha(98, 6), 0);
         }},
        {"star", look(Shape::Star),
         [](const Drawn& d) {
             EXPECT_EQ(d.alpha(50, 32), 255);
             EXPECT_EQ(d.alpha(1, 1), 0);
             EXPECT_EQ(d.alpha(98, 58), 0);
         }},
        {"polygon", triangle,
         [](const Drawn& d) {
             EXPECT_EQ(d.alpha(2, 57), 255);
             EXPECT_EQ(d.alpha(97, 2), 0);
         }},
        {"alpha fades all of it", faint, [](const Drawn& d) { EXPECT_NEAR(d.alpha(50, 30), 128, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check runs on the drawing without a label, because letters could cover the pixels it
        // samples. The copy is needed as the cases are const.
        Paint labelled = c.paint;
        const Drawn d = draw(c.paint);
        c.check(d);
        labelled.label = true;
        const Drawn withLabel = draw(labelled);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                if (x < AREA.x || y < AREA.y || x >= AREA.x + AREA.w || y >= AREA.y + AREA.h) {
                    // Stops at the first stray pixel; otherwise one fault could report thousands.
                    // Alpha has to be 0, so even a faint smoothed edge counts.
                    ASSERT_EQ(withLabel.canvas.at(x, y)[3], 0) << "drawn outside at " << x << "," << y;
                }
    }
}

TEST(ShapePainter, TheNameIsWrittenInContrastingInk) {
    struct Case {
        Rgb fill;
        bool darkInk;
    };
    // A light yellow calls for dark ink, a dark blue for light ink.
    for (const Case c : {Case{{250, 240, 120}, true}, Case{{30, 40, 110}, false}}) {
        Paint paint = look(Shape::Rect, true);
        paint.colour = c.fill;
        paint.text = "sofa_2";
        const Drawn d = draw(paint);
        int ink = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x) {
                const double l = luminance(d.colour(x, y));
                // Adds 1 for each pixel that is nearly black or nearly white, depending on the ink
                // expected. The limits lie far from both fills, so pixels of plain background are
                // not counted.
                ink += c.darkInk ? l < 0.05 : l > 0.9;
            }
        EXPECT_GT(ink, 60) << "fill " << int(c.fill.r) << "," << int(c.fill.g) << "," << int(c.fill.b);
        paint.label = false;
        const Drawn plain = draw(paint);
        // Without the label the centre shows the fill unchanged, so the ink counted above came
        // from the text.
        EXPECT_EQ(plain.colour(50, 30), c.fill);
    }
}

TEST(Canvas, ExtrudedEdgesRepeatTheRegionOnePixelOutAndNoFurther) {
    Canvas canvas(8, 8);
    // The region covers 3 and 4 on both axes. Its ring lies at 2 and 5, and an 8 by 8 canvas still
    // has room at 1 and 6 to show a copy that went too far.
    const PixelRect region{3, 3, 2, 2};
    const Rgb colours[4] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
    // Fills row by row: i = 2 gives column 0 and row 1, the pixel (3, 4). Four different colours
    // show which pixel a ring pixel was copied from.
    for (int i = 0; i < 4; ++i) canvas.blend(region.x + i % 2, region.y + i / 2, colours[i], 1.0);
    canvas.extrudeEdges(region);
    auto rgbaAt = [&](int x, int y) {
        const std::uint8_t* p = canvas.at(x, y);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Every pixel of the one-pixel ring repeats the nearest region pixel, corners included.
    for (int y = 2; y <= 5; ++y)
        for (int x = 2; x <= 5; ++x)
            EXPECT_EQ(rgbaAt(x, y), rgbaAt(std::clamp(x, 3, 4), std::clamp(y, 3, 4))) << x << "," << y;
    // Two pixels out is untouched padding.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(rgbaAt(i, 1)[3], 0);
        EXPECT_EQ(rgbaAt(1, i)[3], 0);
        EXPECT_EQ(rgbaAt(6, i)[3], 0);
    }
}
