#include "platform/display/TextField.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include "BitmapFontFixture.h"
#include "RenderFixture.h"

using namespace platform;

namespace {

constexpr const char* FONT = "TextFieldTestFont";

class TextFieldTest : public RenderFixture {
protected:
    void SetUp() override {
        BitmapFont::registerFont(FONT, BitmapFont::parse(testfont::fnt(), textureOf(testfont::page())));
    }
    void TearDown() override { BitmapFont::unregisterFont(FONT); }

    // Pixels with any red in them, as a rectangle [left, right) x [top, bottom); empty when there are none.
    struct Box {
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        bool operator==(const Box&) const = default;
    };
    static Box redPixels(const Bitmap& bitmap) {
        Box box;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                if (channels(bitmap.getPixel(x, y)).r <= 8) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        return box;
    }
};

TEST_F(TextFieldTest, CentredTextLiesInsideItsBoxAtTheLaidOutPlace) {
    // At size 20 the font is drawn twice its size. "HI" is 13 font units wide from the pen (kerned by -2), so in
    // a box 30 x 15 font units it starts 8.5 units in; its one line of 12 starts 1.5 units down.
    Sprite scene;
    auto field = std::make_shared<TextField>(60.0f, 30.0f, "HI", FONT, 20.0f, 0xFF0000);
    field->setPosition(2.0f, 2.0f);
    scene.addChild(field);
    auto bitmap = renderer().drawToBitmap(scene, 1.0f, false, 0x000000FF, Rectangle{0, 0, 64, 34});
    ASSERT_TRUE(bitmap);

    const Box expected{2 + 17 + 2, 2 + 5, 2 + 17 + 26, 2 + 25};
    EXPECT_EQ(redPixels(*bitmap), expected);
    EXPECT_TRUE(pixelNear(*bitmap, 30, 15, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(*bitmap, 38, 15, {255, 0, 0, 255}));

    // Right and bottom alignment move the block against the far edges of the box.
    field->setHAlign(HAlign::Right);
    field->setVAlign(VAlign::Bottom);
    bitmap = renderer().drawToBitmap(scene, 1.0f, false, 0x000000FF, Rectangle{0, 0, 64, 34});
    const Box far{2 + 34 + 2, 2 + 6 + 2, 2 + 60, 2 + 6 + 22};
    EXPECT_EQ(redPixels(*bitmap), far);
}

TEST_F(TextFieldTest, BoundsAndTouchesAreTheBoxWhateverTheText) {
    TextField field(60.0f, 30.0f, "I", FONT, 10.0f);
    const Rectangle bounds = field.getBounds(&field);
    EXPECT_FLOAT_EQ(bounds.width, 60.0f);
    EXPECT_FLOAT_EQ(bounds.height, 30.0f);
    EXPECT_EQ(field.hitTest({2.0f, 2.0f}), &field);  // far from the glyph, inside the box
    EXPECT_EQ(field.hitTest({61.0f, 2.0f}), nullptr);
    field.setTouchable(false);
    EXPECT_EQ(field.hitTest({30.0f, 15.0f}), nullptr);
}

struct WrapCase {
    const char* name;
    const char* text;
    float boxWidth;
    int lines;
    int glyphs;           // drawn glyphs (spaces draw none)
    int secondLineFirst;  // index of the first glyph on the second line, -1 when there is none
};

class TextWrap : public TextFieldTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(TextWrap, BreaksLinesInsideTheBox) {
    const WrapCase& c = GetParam();
    TextField field(c.boxWidth, 100.0f, c.text, FONT, 10.0f);
    field.setHAlign(HAlign::Left);
    field.setVAlign(VAlign::Top);
    EXPECT_EQ(field.numLines(), c.lines);
    const auto& glyphs = field.glyphs();
    ASSERT_EQ(static_cast<int>(glyphs.size()), c.glyphs);
    for (const auto& g : glyphs) EXPECT_LE(g.rect.right(), c.boxWidth);
    if (c.secondLineFirst >= 0) {
        const auto& first = glyphs[static_cast<std::size_t>(c.secondLineFirst)];
        EXPECT_FLOAT_EQ(first.rect.x, 1.0f);   // back at the left edge (plus the glyph's offset)
        EXPECT_FLOAT_EQ(first.rect.y, 13.0f);  // one line height down
        if (c.secondLineFirst > 0) {
            EXPECT_FLOAT_EQ(glyphs[static_cast<std::size_t>(c.secondLineFirst) - 1].rect.y, 1.0f);
        }
    }
}

// "HI" spans 13 units, a space 4: "HI HI" ends at 31.
INSTANTIATE_TEST_SUITE_P(Cases, TextWrap,
                         ::testing::Values(WrapCase{"FitsOnOneLine", "HI HI", 32.0f, 1, 4, -1},
                                           WrapCase{"WrapsAtTheSpace", "HI HI HI", 32.0f, 2, 6, 4},
                                           WrapCase{"NarrowBoxWrapsEveryWord", "HI HI HI", 20.0f, 3, 6, 2},
                                           WrapCase{"LineBreakCharacter", "HI\nHI", 100.0f, 2, 4, 2},
                                           WrapCase{"WindowsLineBreakIsOne", "HI\r\nHI", 100.0f, 2, 4, 2},
                                           WrapCase{"LongWordBreaksBetweenLetters", "HIHIHI", 20.0f, 3, 6, 2},
                                           WrapCase{"SwedishLetters", "\xC3\xA5\xC3\xA4 \xC3\xB6", 16.0f, 2, 3, 2},
                                           WrapCase{"MissingCharactersAreLeftOut", "HxI", 100.0f, 1, 2, -1},
                                           WrapCase{"EmptyText", "", 100.0f, 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextFieldTest, AutoScaleShrinksUntilTheTextFits) {
    TextField field(30.0f, 14.0f, "HI HI HI", FONT, 20.0f);
    EXPECT_EQ(field.numLines(), 1);  // cut to the first line without autoScale
    field.setAutoScale(true);
    EXPECT_LT(field.layoutFontSize(), 20.0f);
    const Rectangle text = field.textBounds();
    EXPECT_GE(text.left(), 0.0f);
    EXPECT_GE(text.top(), 0.0f);
    EXPECT_LE(text.right(), 30.0f);
    EXPECT_LE(text.bottom(), 14.0f);
    EXPECT_GE(field.layoutFontSize(), 4.0f);  // one unit at a time: no smaller than needed
}

TEST_F(TextFieldTest, ManyLinesDrawInOneCallAndALateFontShows) {
    auto stage = std::make_shared<Stage>(64.0f, 64.0f);
    auto field = std::make_shared<TextField>(64.0f, 64.0f, "HI HI HI HI\nHI", "LateFont", 10.0f, 0xFFFFFF);
    stage->addChild(field);
    renderer().render(*stage, false);
    EXPECT_TRUE(pixelNear(*renderer().readPixels(), 32, 32, {0, 0, 0, 255}));  // no such font yet: nothing

    BitmapFont::registerFont("LateFont", BitmapFont::find(FONT));
    renderer().render(*stage, false);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
    EXPECT_EQ(field->numLines(), 3);
    EXPECT_TRUE(pixelNear(*renderer().readPixels(), 29, 32, {255, 255, 255, 255}));  // "H" of the middle line
    BitmapFont::unregisterFont("LateFont");
}

}  // namespace
