#include "platform/image/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using platform::Bitmap;
using platform::ColorTransform;
using platform::Matrix;

namespace {

// Channels may be off by one after blending.
void expectNear(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        EXPECT_NEAR(a, e, tolerance) << std::hex << "actual 0x" << actual << " expected 0x" << expected;
    }
}

std::filesystem::path tempDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("bitmap-test-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(Bitmap, PixelsAreRgbaBytesInMemoryOrderAndOutOfRangeIsIgnored) {
    Bitmap b(3, 2, 0x11223344);
    b.setPixel(2, 1, 0xAABBCCDD);
    const std::uint8_t* last = b.data() + (1 * 3 + 2) * 4;
    EXPECT_EQ(last[0], 0xAA);
    EXPECT_EQ(last[1], 0xBB);
    EXPECT_EQ(last[2], 0xCC);
    EXPECT_EQ(last[3], 0xDD);
    EXPECT_EQ(b.getPixel(0, 0), 0x11223344u);
    b.setPixel(3, 0, 0xFFFFFFFF);
    b.setPixel(-1, 0, 0xFFFFFFFF);
    EXPECT_EQ(b.getPixel(3, 0), 0u);
    EXPECT_EQ(b.getPixel(0, 1), 0x11223344u);

    auto copy = b.clone();
    b.fill(0);
    EXPECT_EQ(copy->getPixel(2, 1), 0xAABBCCDDu);
}

TEST(Bitmap, CopyPixelsReplacesAlphaIncludedAndClipsAtEveryEdge) {
    Bitmap src(4, 4, 0x00000000);
    src.setPixel(1, 1, 0xFF0000FF);
    src.setPixel(2, 2, 0x00FF0080);
    Bitmap dst(3, 3, 0x0000FFFF);
    // Rectangle reaches past the source; destination starts left of the target.
    dst.copyPixels(src, {1, 1, 5, 5}, {-1, 0});
    // src(1,1) lands at x -1: clipped away. src(2,1) (transparent) lands at (0,0) and replaces the blue.
    EXPECT_EQ(dst.getPixel(0, 0), 0x00000000u);
    EXPECT_EQ(dst.getPixel(0, 1), 0x00FF0080u);
    // src column 4 is outside the source: the destination keeps its pixel.
    EXPECT_EQ(dst.getPixel(2, 0), 0x0000FFFFu);
}

TEST(Bitmap, CopyPixelsWithMaskLaysTheCutOutOverTheDestination) {
    Bitmap cell(2, 2, 0xFF0000FF);
    Bitmap mask(3, 3, 0xFFFFFF00);
    mask.setPixel(1, 1, 0x000000FF);  // the mask's colour is irrelevant, only its alpha
    mask.setPixel(2, 1, 0x00000080);
    Bitmap icon(2, 2, 0x0000FFFF);
    icon.copyPixels(cell, {0, 0, 2, 2}, {0, 0}, &mask, {1, 1});
    EXPECT_EQ(icon.getPixel(0, 0), 0xFF0000FFu);
    expectNear(icon.getPixel(1, 0), 0x80007FFF);
    EXPECT_EQ(icon.getPixel(0, 1), 0x0000FFFFu);
    EXPECT_EQ(icon.getPixel(1, 1), 0x0000FFFFu);

    // Past the mask's edge nothing shows.
    Bitmap small(1, 1, 0x000000FF);
    Bitmap target(2, 1, 0x00FF00FF);
    target.copyPixels(cell, {0, 0, 2, 1}, {0, 0}, &small);
    EXPECT_EQ(target.getPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(target.getPixel(1, 0), 0x00FF00FFu);
}

TEST(Bitmap, DrawScalesShiftsAndMultipliesColour) {
    // The pressed-button picture: 80 % about the centre, colour halved, alpha kept.
    Bitmap up(10, 10, 0xC8641EFF);
    Bitmap down(10, 10, 0);
    Matrix m{0.8f, 0, 0, 0.8f, 1.0f, 1.0f};
    down.draw(up, m, ColorTransform{0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(down.getPixel(0, 0), 0u);
    EXPECT_EQ(down.getPixel(9, 9), 0u);
    EXPECT_EQ(down.getPixel(1, 1), 0x64320FFFu);
    EXPECT_EQ(down.getPixel(8, 8), 0x64320FFFu);
    EXPECT_EQ(down.getPixel(9, 5), 0u);
}

TEST(Bitmap, DrawBlendsSourceOverWithColourAlpha) {
    struct Case {
        std::uint32_t dst, src;
        float alpha;
        std::uint32_t expected;
    } cases[] = {
        {0x000000FF, 0xFFFFFFFF, 0.5f, 0x808080FF},  // half over opaque black
        {0x00000000, 0xFF000080, 1.0f, 0xFF000080},  // over transparent keeps the straight colour
        {0x0000FFFF, 0xFF000000, 1.0f, 0x0000FFFF},  // transparent source changes nothing
        {0x0000FF80, 0xFF000080, 1.0f, 0xAA0055C0},  // both half: alpha 0.75, red 2/3
    };
    for (const Case& c : cases) {
        Bitmap dst(1, 1, c.dst);
        dst.draw(Bitmap(1, 1, c.src), {}, ColorTransform{1, 1, 1, c.alpha});
        expectNear(dst.getPixel(0, 0), c.expected);
    }
}

TEST(Bitmap, SmoothedDrawInterpolatesWithoutDarkeningTransparentEdges) {
    Bitmap src(2, 1, 0);
    src.setPixel(0, 0, 0x000000FF);
    src.setPixel(1, 0, 0xFFFFFFFF);
    Bitmap nearest(4, 1, 0), smooth(4, 1, 0);
    nearest.draw(src, Matrix{2, 0, 0, 1, 0, 0});
    smooth.draw(src, Matrix{2, 0, 0, 1, 0, 0}, {}, true);
    EXPECT_EQ(nearest.getPixel(1, 0), 0x000000FFu);
    EXPECT_EQ(nearest.getPixel(2, 0), 0xFFFFFFFFu);
    expectNear(smooth.getPixel(1, 0), 0x404040FF);
    expectNear(smooth.getPixel(2, 0), 0xBFBFBFFF);

    // White next to transparent black: colour stays white, only alpha falls.
    Bitmap edge(2, 1, 0);
    edge.setPixel(1, 0, 0xFFFFFFFF);
    Bitmap out(4, 1, 0);
    out.draw(edge, Matrix{2, 0, 0, 1, 0, 0}, {}, true);
    expectNear(out.getPixel(1, 0), 0xFFFFFF40);
}

TEST(Bitmap, PngRoundTripKeepsEveryChannel) {
    Bitmap b(3, 2, 0);
    b.setPixel(0, 0, 0xFF000080);
    b.setPixel(2, 1, 0x12345678);
    b.setPixel(1, 0, 0x00FF00FF);
    auto dir = tempDir();
    auto path = dir / "round.png";
    ASSERT_TRUE(b.savePng(path));
    auto back = Bitmap::loadFile(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back->getPixel(x, y), b.getPixel(x, y)) << x << "," << y;

    EXPECT_FALSE(b.savePng(dir / "missing-folder" / "x.png"));
    // A write that runs out of room fails the save, not only a file that cannot be opened.
    EXPECT_FALSE(b.savePng("/dev/full"));
    std::filesystem::remove_all(dir);
}

TEST(Bitmap, DecodesJpegAndRefusesGarbage) {
    // A JPEG made by SDL_image itself from a flat colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    auto dir = tempDir();
    auto path = dir / "flat.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, path.c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    auto jpeg = Bitmap::loadFile(path);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width(), 16);
    EXPECT_EQ(jpeg->height(), 8);
    expectNear(jpeg->getPixel(8, 4), 0xC82828FF, 6);

    const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(Bitmap::decode(garbage, sizeof garbage));
    EXPECT_FALSE(Bitmap::decode(nullptr, 0));
    EXPECT_FALSE(Bitmap::loadFile(dir / "nothing.png"));
    std::filesystem::remove_all(dir);
}

TEST(Bitmap, PremultiplyScalesColourByAlphaOnce) {
    struct Case {
        std::uint32_t straight, premultiplied;
    };
    const Case cases[] = {
        {0xFF8040FF, 0xFF8040FF},  // opaque: unchanged
        {0xFF804080, 0x80402080},  // half: rounded to nearest
        {0x12345600, 0x00000000},  // transparent: no colour left
        {0xFFFFFF01, 0x01010101},
    };
    Bitmap b(4, 1, 0);
    for (int i = 0; i < 4; ++i) b.setPixel(i, 0, cases[i].straight);
    EXPECT_FALSE(b.premultiplied());
    b.premultiply();
    b.premultiply();
    EXPECT_TRUE(b.premultiplied());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.getPixel(i, 0), cases[i].premultiplied) << i;
}

TEST(Bitmap, PremultipliesALargePictureOnceEverywhere) {
    // Several pieces and a short last one: a piece skipped or taken twice leaves other values.
    Bitmap b(613, 431, 0xC8643280);
    b.premultiply();
    for (int y : {0, 213, 430})
        for (int x : {0, 306, 612}) EXPECT_EQ(b.getPixel(x, y), 0x64321980u) << x << "," << y;
    std::size_t other = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) other += b.getPixel(x, y) != 0x64321980u;
    EXPECT_EQ(other, 0u);
}

TEST(Bitmap, DecodesPalettedPngsThroughTheirPalette) {
    auto dir = tempDir();
    // Only the surface's own conversion applies a palette.
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 8, SDL_PIXELFORMAT_INDEX8);
    ASSERT_TRUE(indexed);
    const SDL_Color colours[] = {{10, 200, 30, 255}, {250, 0, 250, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
    SDL_FillRect(indexed, nullptr, 0);
    SDL_Rect right{2, 0, 2, 2};
    SDL_FillRect(indexed, &right, 1);
    auto path = dir / "indexed.png";
    ASSERT_EQ(IMG_SavePNG(indexed, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(indexed);

    auto back = Bitmap::loadFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel(0, 1), 0x0AC81EFFu);
    EXPECT_EQ(back->getPixel(3, 0), 0xFA00FAFFu);
    EXPECT_FALSE(back->premultiplied());
    std::filesystem::remove_all(dir);
}
