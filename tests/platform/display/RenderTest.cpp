/*
 * Draws small scenes through the shared renderer and checks single pixels, sizes or draw counters
 * against values worked out by hand. Most tests build a tree of display objects, hand it to draw()
 * and probe the returned bitmap with pixelNear; Blend and Clip run one such body over a table of
 * cases. The others render a stage, fill a render texture or capture one object, and read the
 * result back. The last test creates a second renderer and has to leave the shared one current
 * again.
 */
#include <SDL2/SDL.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Stage.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

class Render : public RenderFixture {
protected:
    // The scene drawn over opaque black into a 64 x 64 bitmap.
    std::shared_ptr<Bitmap> draw(DisplayObject& scene, float size = 64.0f) {
        // The explicit region fixes the bitmap's size even when the content is smaller or spills
        // over, so a scene point (x, y) is read at pixel (x, y).
        return renderer().drawToBitmap(scene, 1.0f, false, 0x000000FF, Rectangle{0, 0, size, size});
    }
    static std::shared_ptr<Quad> quad(float x, float y, float w, float h, std::uint32_t color) {
        auto q = std::make_shared<Quad>(w, h, color);
        q->setPosition(x, y);
        return q;
    }
};

// One picture drawn over a plain background. Colours are straight, not premultiplied, and only the
// picture carries an alpha byte.
struct BlendCase {
    const char* name;
    std::uint32_t background;   // 0xRRGGBB
    std::uint32_t textureRgba;  // the drawn picture
    // Multiplied into the texture channel by channel, so 0xFFFFFF leaves the picture as it is.
    std::uint32_t tint;
    // Multiplies the texture's own alpha: 0x80 in the texture and 0.5 here give about 0.25.
    float alpha;
    BlendMode mode;
    Rgba expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class Blend : public Render, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blend, ComposesOverTheBackground) {
    const BlendCase& c = GetParam();
    Sprite scene;
    scene.addChild(quad(0, 0, 64, 64, c.background));
    auto image = std::make_shared<Image>(solidTexture(8, 8, c.textureRgba));
    // 8 x 8 texels scaled by 8 fill the whole 64 x 64 target, so the probe in the middle lies well
    // inside the picture.
    image->setScale(8);
    image->setColor(c.tint);
    image->setAlpha(c.alpha);
    image->setBlendMode(c.mode);
    scene.addChild(image);
    // Tolerance 3 leaves room for rounding to 8 bits. For TextureAlphaTimesObjectAlpha the alpha
    // is 128 / 255 * 0.5, about 0.251: red 255 * 0.251 is 64 and blue 255 * 0.749 is 191. For
    // MultiplyHalfAlpha red is 128 * (0.502 * 0.5 + 0.5), which is 96.
    EXPECT_TRUE(pixelNear(*draw(scene), 32, 32, c.expected, 3));
}

// Expected values worked out from straight-alpha colours: normal lerps, add adds src * alpha, multiply gives
// dst * (src * alpha + 1 - alpha).
INSTANTIATE_TEST_SUITE_P(
    Modes, Blend,
    ::testing::Values(
        BlendCase{
            "TintMultipliesTheTexture", 0x000000, 0xFFFFFFFF, 0xFF8000, 1.0f, BlendMode::Normal, {255, 128, 0, 255}},
        BlendCase{
            "TintOfAColouredTexture", 0x000000, 0x80FFFFFF, 0x808080, 1.0f, BlendMode::Normal, {64, 128, 128, 255}},
        BlendCase{"HalfAlphaOverBlack", 0x000000, 0xFFFFFFFF, 0xFFFFFF, 0.5f, BlendMode::Normal, {128, 128, 128, 255}},
        BlendCase{
            "TextureAlphaTimesObjectAlpha", 0x0000FF, 0xFF000080, 0xFFFFFF, 0.5f, BlendMode::Normal, {64, 0, 191, 255}},
        BlendCase{"MultiplyOpaque", 0x8080FF, 0x80FF00FF, 0xFFFFFF, 1.0f, BlendMode::Multiply, {64, 128, 0, 255}},
        BlendCase{"MultiplyHalfAlpha", 0x8080FF, 0x80FF00FF, 0xFFFFFF, 0.5f, BlendMode::Multiply, {96, 128, 128, 255}},
        BlendCase{"MultiplyTransparentPixelsLeaveTheBackground",
                  0x8080FF,
                  0x00000000,
                  0xFFFFFF,
                  1.0f,
                  BlendMode::Multiply,
                  {128, 128, 255, 255}},
        BlendCase{"MultiplyBlackTintedDarkens",
                  0x80FF40,
                  0xFFFFFFFF,
                  0x000000,
                  0.75f,
                  BlendMode::Multiply,
                  {32, 64, 16, 255}},
        BlendCase{"AddOpaque", 0x404040, 0x204080FF, 0xFFFFFF, 1.0f, BlendMode::Add, {0x60, 0x80, 0xC0, 255}},
        BlendCase{"AddHalfAlpha", 0x404040, 0x204080FF, 0xFFFFFF, 0.5f, BlendMode::Add, {0x50, 0x60, 0x80, 255}},
        BlendCase{"AddSaturates", 0xC0C0C0, 0xFFFFFFFF, 0xFFFFFF, 1.0f, BlendMode::Add, {255, 255, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Render, BlendModeAndAlphaAreInheritedByChildren) {
    Sprite scene;
    scene.addChild(quad(0, 0, 64, 64, 0x8080FF));
    auto group = std::make_shared<Sprite>();
    // Mode and alpha are set on the group alone and the quad keeps its defaults. The result must
    // equal the MultiplyHalfAlpha case, which uses the same two colours.
    group->setBlendMode(BlendMode::Multiply);
    group->setAlpha(0.5f);
    group->addChild(quad(0, 0, 64, 64, 0x80FF00));
    scene.addChild(group);
    EXPECT_TRUE(pixelNear(*draw(scene), 10, 10, {96, 128, 128, 255}, 3));
}

struct ClipCase {
    const char* name;
    // In the holder's own units, before its scale, rotation and position apply.
    Rectangle clip;
    float scale;
    float rotation;
    std::vector<std::pair<Point, bool>> probes;  // pixel, whether the red quad shows there
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class Clip : public Render, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clip, OnlyInsideTheClipInTheObjectsUnits) {
    const ClipCase& c = GetParam();
    Sprite scene;
    auto holder = std::make_shared<Sprite>();
    holder->setPosition(32, 32);
    holder->setScale(c.scale);
    holder->setRotation(c.rotation);
    // Large enough to cover the target at each scale and angle in the table, so a black probe can
    // only come from the clip.
    holder->addChild(quad(-64, -64, 128, 128, 0xFF0000));
    holder->setClipRect(c.clip);
    scene.addChild(holder);
    auto bitmap = draw(scene);
    // In the Scaled case the clip (0, 0, 10, 5) doubles and moves to 32..52 by 32..42: (50, 40) is
    // inside, (54, 35) and (35, 44) are outside. In the rotated case the half diagonal is 10 *
    // sqrt(2), about 14.1, so the bounds run from 17.9 to 46.1: (20, 20) shows though it lies off
    // the diamond, and (16, 32) does not.
    for (const auto& [p, shown] : c.probes) {
        Rgba expected = shown ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255};
        EXPECT_TRUE(pixelNear(*bitmap, static_cast<int>(p.x), static_cast<int>(p.y), expected)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Clip,
    ::testing::Values(
        ClipCase{"Plain",
                 {-10, -10, 20, 20},
                 1.0f,
                 0.0f,
                 {{{25, 25}, true}, {{40, 40}, true}, {{20, 32}, false}, {{43, 32}, false}}},
        ClipCase{"Scaled",
                 {0, 0, 10, 5},
                 2.0f,
                 0.0f,
                 {{{35, 35}, true}, {{50, 40}, true}, {{54, 35}, false}, {{35, 44}, false}}},
        // A rotated clip clips to its axis-aligned bounds on screen: the corners of the diamond still show.
        ClipCase{"RotatedUsesAxisAlignedBounds",
                 {-10, -10, 20, 20},
                 1.0f,
                 PI / 4,
                 {{{32, 32}, true}, {{20, 20}, true}, {{44, 44}, true}, {{16, 32}, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Render, NestedClipsIntersect) {
    Sprite scene;
    auto outer = std::make_shared<Sprite>();
    outer->setClipRect(Rectangle{0, 0, 40, 40});
    auto inner = std::make_shared<Sprite>();
    // Together with the outer clip this leaves 20..40 on both axes. The probe at x = 10 lies in
    // the outer clip only and the one at x = 50 in the inner clip only, so ignoring either clip
    // fails a check.
    inner->setClipRect(Rectangle{20, 20, 40, 40});
    inner->addChild(quad(0, 0, 64, 64, 0xFF0000));
    outer->addChild(inner);
    scene.addChild(outer);
    auto bitmap = draw(scene);
    EXPECT_TRUE(pixelNear(*bitmap, 30, 30, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 10, 30, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 50, 30, {0, 0, 0, 255}));
}

TEST_F(Render, MaskShowsTheUnionOfItsQuadsOnceEach) {
    Sprite scene;
    auto masked = quad(0, 0, 64, 64, 0xFFFFFF);
    // Half alpha makes a double draw visible: white at 0.5 over black gives 128 once, but 191 if
    // the overlap were painted twice.
    masked->setAlpha(0.5f);
    auto mask = std::make_shared<Sprite>();
    // The mask quads are black while the masked quad must come out grey, so only their rectangles
    // may matter, not their colour.
    mask->addChild(quad(0, 0, 20, 10, 0));
    mask->addChild(quad(10, 0, 20, 10, 0));  // overlaps the first: must not be drawn twice there
    mask->addChild(quad(40, 40, 10, 10, 0));
    auto hidden = quad(0, 50, 10, 10, 0);
    hidden->setVisible(false);  // a hidden quad takes its rectangle away
    mask->addChild(hidden);
    masked->setMask(mask);
    scene.addChild(masked);
    auto bitmap = draw(scene);
    const Rgba half{128, 128, 128, 255}, black{0, 0, 0, 255};
    EXPECT_TRUE(pixelNear(*bitmap, 5, 5, half));
    EXPECT_TRUE(pixelNear(*bitmap, 15, 5, half));
    EXPECT_TRUE(pixelNear(*bitmap, 25, 5, half));
    EXPECT_TRUE(pixelNear(*bitmap, 45, 45, half));
    EXPECT_TRUE(pixelNear(*bitmap, 35, 5, black));
    EXPECT_TRUE(pixelNear(*bitmap, 5, 15, black));
    // Inside the hidden quad's rectangle, which would show grey if invisible mask children
    // counted.
    EXPECT_TRUE(pixelNear(*bitmap, 5, 55, black));
}

TEST_F(Render, EmptyMaskShowsNothing) {
    Sprite scene;
    auto masked = quad(0, 0, 64, 64, 0xFFFFFF);
    // A mask without quads is not the same as no mask: it leaves nothing to draw into, so the
    // object vanishes instead of showing unclipped.
    masked->setMask(std::make_shared<Sprite>());
    scene.addChild(masked);
    EXPECT_TRUE(pixelNear(*draw(scene), 32, 32, {0, 0, 0, 255}));
}

TEST_F(Render, MaskOnTheDisplayListKeepsItsPlaceAndIsNotDrawn) {
    // The masked strip moves under a fixed window, as a magnifier does.
    Sprite scene;
    // Green, so that the window being drawn itself would show at the centre, where red is
    // expected.
    auto window = quad(0, 0, 10, 10, 0x00FF00);
    window->setPivot(5, 5);
    window->setPosition(32, 32);
    auto strip = quad(0, 0, 64, 10, 0xFF0000);
    strip->setPivot(0, 5);
    strip->setPosition(-10, 32);
    // The window is placed by its own transform, at 27..37 on both axes. If it were read in the
    // strip's space it would land at 17..27 by 54..64, and the centre probe would be black.
    strip->setMask(window);
    scene.addChild(window);
    scene.addChild(strip);
    auto bitmap = draw(scene);
    EXPECT_TRUE(pixelNear(*bitmap, 32, 32, {255, 0, 0, 255}));
    // On the strip, which spans x from -10 to 54, but outside the window.
    EXPECT_TRUE(pixelNear(*bitmap, 20, 32, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 32, 25, {0, 0, 0, 255}));
}

TEST_F(Render, PivotAndRotation) {
    Sprite scene;
    auto bar = quad(32, 32, 20, 10, 0xFF0000);
    // The pivot is in the quad's own units and is the point that the position places, so the bar's
    // centre sits at (32, 32) and the turn is about it.
    bar->setPivot(10, 5);
    bar->setRotation(PI / 2);
    scene.addChild(bar);
    auto bitmap = draw(scene);
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    // Standing upright about its centre: 10 wide, 20 high around (32, 32).
    EXPECT_TRUE(pixelNear(*bitmap, 32, 24, red));
    // Without the turn the bar would cover 22..42 by 27..37, and each of the four probes would
    // give the opposite colour.
    EXPECT_TRUE(pixelNear(*bitmap, 32, 40, red));
    EXPECT_TRUE(pixelNear(*bitmap, 24, 32, black));
    EXPECT_TRUE(pixelNear(*bitmap, 40, 32, black));
}

TEST_F(Render, TrimmedRegionSitsInsideItsFrame) {
    // A 16 x 16 page: the region (8, 8, 8, 8) is a trimmed picture whose frame is 24 x 24, offset by (4, 6).
    Bitmap page(16, 16, 0x0000FFFF);
    // The rest of the page stays blue, so a region cut or sampled from the wrong place shows up as
    // blue.
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) page.setPixel(x, y, 0xFF0000FF);
    // The negative frame origin is what pushes the picture right and down inside its frame. With
    // the image at (10, 10) the red part covers 14..22 by 16..24.
    auto region = Texture::subTexture(textureOf(page), {8, 8, 8, 8}, Rectangle{-4, -6, 24, 24});
    auto image = std::make_shared<Image>(region);
    // The image takes its size from the frame, not from the 8 x 8 region.
    EXPECT_FLOAT_EQ(image->width(), 24.0f);
    EXPECT_FLOAT_EQ(image->height(), 24.0f);
    image->setPosition(10, 10);
    Sprite scene;
    scene.addChild(image);
    auto bitmap = draw(scene);
    EXPECT_TRUE(pixelNear(*bitmap, 10 + 4 + 1, 10 + 6 + 1, {255, 0, 0, 255}));
    // The last red pixel in both directions; the probe two further on, at (23, 25), is already
    // outside the picture but still inside the frame.
    EXPECT_TRUE(pixelNear(*bitmap, 10 + 11, 10 + 13, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 10 + 2, 10 + 2, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 10 + 13, 10 + 15, {0, 0, 0, 255}));
}

TEST_F(Render, TextureUploadedInStripsMatchesTheWholePicture) {
    // Each row its own colour, so a strip landing on the wrong rows shows.
    Bitmap picture(16, 9);
    // The row number goes into red, whose largest value is 0x18 * 9 = 0xD8, so it stays within its
    // byte. Alpha is 0xFF throughout.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, (0x18u * std::uint32_t(y + 1)) << 24 | 0x40C0FFu);
    // At alpha 255 premultiplying changes no channel, so the rows can be compared with the values
    // written above.
    picture.premultiply();
    Bitmap otherSize(16, 8);
    otherSize.premultiply();
    std::shared_ptr<TextureSource> source = renderer().createBlankTexture(16, 9);
    ASSERT_TRUE(source);

    // The three accepted strips arrive out of order and together cover rows 0 to 8. The refused
    // ones start before row 0, end past row 9 (8 + 2 = 10), hold no rows, or come from a bitmap
    // whose height differs from the texture's.
    const struct {
        const Bitmap* bitmap;
        int first, rows;
        bool accepted;
    } uploads[] = {
        {&picture, 4, 4, true},  {&picture, 8, 1, true},  {&picture, 0, 4, true},    {&picture, -1, 2, false},
        {&picture, 8, 2, false}, {&picture, 3, 0, false}, {&otherSize, 0, 8, false},
    };
    // The bitmap of the wrong size goes last: if it were written in spite of the refusal, rows 0
    // to 7 would lose their colours in the check below.
    for (const auto& u : uploads)
        EXPECT_EQ(renderer().uploadRows(*source, *u.bitmap, u.first, u.rows), u.accepted) << u.first << "+" << u.rows;
    // A zero side, or one a single pixel over the limit, yields a null source.
    EXPECT_FALSE(renderer().createBlankTexture(0, 9));
    EXPECT_FALSE(renderer().createBlankTexture(renderer().maxTextureSize() + 1, 1));

    auto image = std::make_shared<Image>(Texture::fromSource(source, 1.0f));
    auto bitmap = renderer().drawToBitmap(*image, 1.0f, false, 0x000000FF);
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 9; ++y) EXPECT_TRUE(pixelNear(*bitmap, 7, y, {0x18 * (y + 1), 0x40, 0xC0, 255})) << "row " << y;
}

TEST_F(Render, RenderTextureKeepsDrawingsUntilCleared) {
    RenderTexture canvas(32, 32, 2.0f);
    ASSERT_NE(canvas.texture(), nullptr);
    // The size is given in units and the scale sets the pixels: 32 * 2 = 64.
    EXPECT_EQ(canvas.texture()->source()->pixelWidth(), 64);
    Quad dot(4, 4, 0xFF0000);
    canvas.clear(0x000000, 1.0f);
    dot.setPosition(2, 2);
    canvas.draw(dot);
    // The same quad is moved and drawn again. The first dot must stay where it was, because a draw
    // leaves pixels in the texture rather than a reference to the object.
    dot.setPosition(20, 20);
    dot.setAlpha(0.5f);
    canvas.draw(dot);

    Sprite scene;
    scene.addChild(std::make_shared<Image>(canvas.texture()));
    auto bitmap = draw(scene);
    EXPECT_TRUE(pixelNear(*bitmap, 3, 3, {255, 0, 0, 255}));
    // Half-transparent red over the opaque black of the clear: 255 * 0.5 is 128, with alpha still
    // 255.
    EXPECT_TRUE(pixelNear(*bitmap, 22, 22, {128, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 12, 12, {0, 0, 0, 255}));

    canvas.clear();
    // Reads the texture's own pixels, at twice the units: pixel (6, 6) is point (3, 3), where the
    // red dot was. A clear without arguments must leave it fully transparent.
    bitmap = renderer().readPixels(canvas.texture()->source().get());
    EXPECT_TRUE(pixelNear(*bitmap, 6, 6, {0, 0, 0, 0}));
}

TEST_F(Render, RenderTextureUnderMultiplyLightsADarkOverlay) {
    // A black overlay with a white light drawn into it darkens everything but the light.
    RenderTexture overlay(64, 64);
    overlay.clear(0x000000, 1.0f);
    Quad light(16, 16, 0xFFFFFF);
    light.setPosition(8, 8);
    overlay.drawBundled([&] { overlay.draw(light); });
    Sprite scene;
    scene.addChild(quad(0, 0, 64, 64, 0x80C040));
    auto image = std::make_shared<Image>(overlay.texture());
    // White multiplies by 1 and leaves 0x80C040 as 128, 192, 64; opaque black multiplies by 0. The
    // light covers 8..24, so (12, 12) is lit and (40, 40) is dark.
    image->setBlendMode(BlendMode::Multiply);
    scene.addChild(image);
    auto bitmap = draw(scene);
    EXPECT_TRUE(pixelNear(*bitmap, 12, 12, {128, 192, 64, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 40, 40, {0, 0, 0, 255}));
}

TEST_F(Render, CaptureAtScaleTwoPutsTheOriginAtPixelZeroWhateverTheParents) {
    Sprite parent;
    // Position, scale and turn of the parent, and the strip's own position below, must all stay
    // out of the capture.
    parent.setPosition(100, 50);
    parent.setScale(3);
    parent.setRotation(0.3f);
    auto strip = std::make_shared<Sprite>();
    strip->setPosition(7, 9);
    strip->addChild(quad(0, 0, 10, 10, 0xFF0000));
    strip->addChild(quad(20, 20, 10, 10, 0x0000FF));
    parent.addChild(strip);

    auto bitmap = renderer().drawToBitmap(*strip, 2.0f, true);
    // The content reaches from 0 to 30 units, which gives 60 pixels at scale 2. Red takes pixels 0
    // to 19 and blue 40 to 59.
    ASSERT_EQ(bitmap->width(), 60);
    ASSERT_EQ(bitmap->height(), 60);
    EXPECT_TRUE(pixelNear(*bitmap, 1, 1, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 18, 18, {255, 0, 0, 255}));
    // Just past the red quad. This capture has no background colour, so the gaps stay transparent.
    EXPECT_TRUE(pixelNear(*bitmap, 21, 21, {0, 0, 0, 0}));
    EXPECT_TRUE(pixelNear(*bitmap, 45, 45, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 59, 0, {0, 0, 0, 0}));
    EXPECT_TRUE(pixelNear(*bitmap, 0, 59, {0, 0, 0, 0}));
}

TEST_F(Render, CaptureLargerThanTheWindowAndOfAGivenRegion) {
    Sprite strip;
    strip.addChild(quad(0, 0, 460, 115, 0x00FF00));
    strip.addChild(quad(300, 100, 10, 10, 0xFF0000));
    // At 920 x 230 the capture is far larger than the 64 x 64 window, so it can't be limited by
    // the window's size.
    auto whole = renderer().drawToBitmap(strip, 2.0f, true);
    ASSERT_EQ(whole->width(), 920);
    ASSERT_EQ(whole->height(), 230);
    // The red quad starts at (300, 100) units, which is pixel (600, 200).
    EXPECT_TRUE(pixelNear(*whole, 605, 205, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*whole, 919, 229, {0, 255, 0, 255}));

    // The region is wider than the content, which ends at 460, so the probe at x = 480 finds the
    // background colour.
    auto cell = renderer().drawToBitmap(strip, 1.0f, false, 0x000000FF, Rectangle{0, 0, 500, 120});
    EXPECT_TRUE(pixelNear(*cell, 480, 60, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*cell, 10, 10, {0, 255, 0, 255}));
}

TEST_F(Render, SemiTransparentCaptureComesBackUnpremultiplied) {
    Quad q(8, 8, 0xFF8040);
    q.setAlpha(0.5f);
    auto bitmap = renderer().drawToBitmap(q, 1.0f, true);
    // Premultiplied, this pixel would read about 128, 64, 32. The capture divides by alpha again,
    // which also doubles any rounding error at alpha 128, hence the wider tolerance.
    EXPECT_TRUE(pixelNear(*bitmap, 4, 4, {255, 128, 64, 128}, 3));
}

TEST_F(Render, StageIsDrawnAtItsPixelSizeAndScreenshotMatches) {
    auto stage = std::make_shared<Stage>(32.0f, 32.0f);
    // 32 units over 64 pixels is a scale of 2, so the quad at 8..16 covers pixels 16 to 31.
    stage->setPixelSize(64, 64);
    stage->setColor(0x0000FF);
    stage->addChild(quad(8, 8, 8, 8, 0xFF0000));
    renderer().render(*stage, false);
    // Read before the present below, because SDL leaves the back buffer's contents undefined after
    // one.
    auto window = renderer().readPixels();
    ASSERT_EQ(window->width(), 64);
    EXPECT_TRUE(pixelNear(*window, 17, 17, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*window, 31, 31, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*window, 33, 33, {0, 0, 255, 255}));
    SDL_RenderPresent(renderer().sdlRenderer());

    // The process id keeps test processes running side by side from writing to the same file.
    auto path = std::filesystem::temp_directory_path() / ("display-screenshot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer().screenshot(path));
    auto saved = Bitmap::loadFile(path);
    // Removed before the checks, so a failing one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width(), 64);
    EXPECT_TRUE(pixelNear(*saved, 20, 20, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*saved, 40, 40, {0, 0, 255, 255}));

    // The scale counts from stage units, not from pixels: 32 * 0.5 = 16, where half of the pixel
    // size would be 32.
    auto half = renderer().captureStage(0.5f);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 16);
}

TEST_F(Render, OneAtlasInNestedContainersIsOneDrawCall) {
    Bitmap page(64, 64, 0xFFFFFFFF);
    auto atlas = textureOf(page);
    auto stage = std::make_shared<Stage>(64.0f, 64.0f);
    // Ten groups at different angles hold 100 images each, so the single call below must carry
    // 1000 images across container borders and changes of transform.
    for (int g = 0; g < 10; ++g) {
        auto group = std::make_shared<Sprite>();
        group->setRotation(0.1f * static_cast<float>(g));
        stage->addChild(group);
        for (int i = 0; i < 100; ++i) {
            // The tiles run through the 8 x 8 grid of the page and start again at i = 64. They all
            // share the page's texture, which is what allows one batch.
            auto image =
                std::make_shared<Image>(Texture::subTexture(atlas, {float(i % 8) * 8, float(i / 8 % 8) * 8, 8, 8}));
            image->setPosition(float(i % 10) * 6, float(i / 10) * 6);
            // Mixed tints must not split the batch either.
            if (i % 3 == 0) image->setColor(0xFF8080);
            group->addChild(image);
        }
    }
    renderer().render(*stage);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);

    // A solid quad in between splits the batch: texture changes cost calls, nothing else does.
    stage->addChildAt(std::make_shared<Quad>(4, 4), 5);
    renderer().render(*stage);
    // Groups 0 to 4, then the untextured quad, then groups 5 to 9: three runs, so three calls.
    EXPECT_EQ(renderer().drawCallsLastFrame(), 3);
}

// Fill counts target pixels after clipping: what lies off the target, under a clip or behind a rotation's
// corners is not paid for; translucent and add/multiply draws count as blended too.
TEST_F(Render, DrawStatsCountTheFillOfTheFrame) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DisplayObject>()> make;
        // The stage maps 32 units to 64 pixels, so an area in units counts four times: 16 x 16
        // units are 1024 pixels.
        double covered, blended;  // in pixels of the 64 x 64 target
    };
    // Half off the stage, the quad keeps 16 x 32 units, which is 2048 pixels. Opaque draws expect
    // 0 blended; the translucent and multiplied ones expect the same number in both columns.
    const Case cases[] = {
        {"the whole stage", [] { return quad(0, 0, 32, 32, 0xFFFFFF); }, 4096, 0},
        {"half off the stage", [] { return quad(16, 0, 32, 32, 0xFFFFFF); }, 2048, 0},
        {"wholly off the stage", [] { return quad(40, 0, 8, 8, 0xFFFFFF); }, 0, 0},
        {"translucent",
         [] {
             auto q = quad(0, 0, 16, 16, 0xFFFFFF);
             q->setAlpha(0.5f);
             return q;
         },
         1024, 1024},
        {"multiplied",
         [] {
             auto q = quad(0, 0, 16, 16, 0xFFFFFF);
             q->setBlendMode(BlendMode::Multiply);
             return q;
         },
         1024, 1024},
        {"clipped to a quarter",
         [] {
             auto box = std::make_shared<Sprite>();
             box->addChild(quad(0, 0, 32, 32, 0xFFFFFF));
             box->setClipRect(Rectangle{0, 0, 16, 16});
             return box;
         },
         1024, 0},
        {"turned a quarter about the centre",
         [] {
             // Centred on the box's origin so that it turns in place. Its corners reach about 11.3
             // units from (16, 16) and stay on the stage, so the true area of 1024 remains;
             // counting the bounding box instead would give 2048.
             auto q = quad(-8, -8, 16, 16, 0xFFFFFF);
             auto box = std::make_shared<Sprite>();
             box->addChild(q);
             box->setPosition(16, 16);
             box->setRotation(0.78539816f);
             return box;
         },
         1024, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = std::make_shared<Stage>(32.0f, 32.0f);
        stage->setPixelSize(64, 64);
        stage->addChild(c.make());
        renderer().render(*stage, false);
        const DrawStats& stats = renderer().drawStatsLastFrame();
        // Areas come from floating-point geometry, so a difference of up to two pixels is
        // accepted.
        EXPECT_NEAR(stats.pixelsCovered, c.covered, 2.0);
        EXPECT_NEAR(stats.pixelsBlended, c.blended, 2.0);
        // Counts the quad even when it lies wholly off the stage and covers nothing.
        EXPECT_EQ(stats.quads, 1);
    }
}

}  // namespace

namespace {

TEST_F(Render, TexturesMayOutliveTheirRenderer) {
    // Fetched before the second renderer exists, to compare with the current one once the second
    // is gone.
    Renderer* shared = &renderer();
    SDL_Window* window = SDL_CreateWindow("second", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | Renderer::prepareWindow());
    ASSERT_NE(window, nullptr);
    auto second = Renderer::create(window);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Renderer::current(), second.get());
    // Made while the second renderer is current; fromBitmap is given no renderer to choose by.
    auto texture = solidTexture(4, 4, 0xFF0000FF);
    auto image = std::make_shared<Image>(texture);
    second.reset();  // SDL frees its textures; ours must not free them again
    // The shared renderer has to be current again, since the other tests in this process draw
    // through it.
    EXPECT_EQ(Renderer::current(), shared);
    // The image and the texture are let go only after the renderer is destroyed; this order is
    // what the test exercises.
    image.reset();
    texture.reset();
    // The window goes last, after the renderer that was created on it.
    SDL_DestroyWindow(window);
}

}  // namespace
