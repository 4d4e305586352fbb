/*
 * Checks the parsing of font descriptions, the cutting of glyph textures from a page, the registry
 * of fonts by name and the decoding of UTF-8. The fixture supplies the text and its page; parse()
 * joins the two, or reads the text alone when the page is null. Metrics are then in font pixels,
 * while a page divides them by its texture scale. Unusable text gives a null font, and an unknown
 * character a null glyph.
 */
#include "platform/display/BitmapFont.h"

#include <gtest/gtest.h>
#include <string>

#include "platform/display/Texture.h"

#include "BitmapFontFixture.h"
#include "RenderFixture.h"

using namespace platform;

namespace {

TEST(BitmapFont, ParsesMetricsGlyphsAndKerningsInFontPixels) {
    auto font = BitmapFont::parse(testfont::fnt(), nullptr);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face(), "Test Sans");  // quoted, with a space
    EXPECT_FLOAT_EQ(font->size(), 10.0f);
    EXPECT_FLOAT_EQ(font->lineHeight(), 12.0f);
    EXPECT_FLOAT_EQ(font->baseline(), 10.0f);
    // Nine glyphs from the fixture and the space.
    EXPECT_EQ(font->numChars(), 10);

    for (char32_t c : {U'H', U'\u00E5', U'\u00E4', U'\u00F6', U'\u00C5', U'\u00C4', U'\u00D6'}) {
        const BitmapChar* glyph = font->getChar(c);
        ASSERT_NE(glyph, nullptr) << static_cast<unsigned>(c);
        EXPECT_FLOAT_EQ(glyph->width, 6.0f);
        EXPECT_FLOAT_EQ(glyph->xOffset, 1.0f);
        EXPECT_FLOAT_EQ(glyph->yOffset, 1.0f);
        EXPECT_FLOAT_EQ(glyph->xAdvance, 8.0f);
        EXPECT_EQ(glyph->texture, nullptr);  // no page given
    }
    EXPECT_FLOAT_EQ(font->getChar(U' ')->xAdvance, 4.0f);
    EXPECT_EQ(font->getChar(U'Z'), nullptr);
    EXPECT_FLOAT_EQ(font->kerning(U'H', U'I'), -2.0f);
    // Kerning belongs to an ordered pair, and a pair that is not listed gives 0.
    EXPECT_FLOAT_EQ(font->kerning(U'I', U'H'), 0.0f);
}

TEST(BitmapFont, RejectsTextThatIsNoFontAndSkipsBrokenLines) {
    // Refused in turn: empty text, XML, glyphs without a common line, and a common line without
    // glyphs. A font needs both of the last two.
    EXPECT_FALSE(BitmapFont::parse("", nullptr));
    EXPECT_FALSE(BitmapFont::parse("<font><info face=\"x\"/></font>", nullptr));
    EXPECT_FALSE(BitmapFont::parse("info face=x size=10\nchar id=65 x=0 y=0 width=1 height=1 xadvance=1\n", nullptr));
    EXPECT_FALSE(BitmapFont::parse("common lineHeight=12 base=10\n", nullptr));

    // A glyph with a broken number, one without an advance and one on a second page are left out; the rest loads.
    auto font = BitmapFont::parse("common lineHeight=12 base=10 scaleW=16 scaleH=16\n"
                                  "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n"
                                  "char id=66 x=zero y=0 width=4 height=4 xadvance=5\n"
                                  "char id=67 x=0 y=0 width=4 height=4\n"
                                  "char id=68 x=0 y=0 width=4 height=4 xadvance=5 page=1\n"
                                  "kerning first=65 second=\n",
                                  nullptr);
    ASSERT_TRUE(font);
    // Just id 65 is left. The unfinished kerning line does not cost the font either.
    EXPECT_EQ(font->numChars(), 1);
    EXPECT_NE(font->getChar(U'A'), nullptr);
    EXPECT_FLOAT_EQ(font->size(), 12.0f);  // no info line: the line height stands in for the size

    // A size whose magnitude does not fit is no size either.
    font = BitmapFont::parse("info face=x size=-9223372036854775808\ncommon lineHeight=12\n"
                             "char id=65 x=0 y=0 width=4 height=4 xadvance=5\n",
                             nullptr);
    ASSERT_TRUE(font);
    // The number is the lowest 64-bit integer. Its magnitude is one more than the highest, so
    // negating it would overflow, and the line height of 12 is used.
    EXPECT_FLOAT_EQ(font->size(), 12.0f);
}

// A suite of its own, because GoogleTest does not let TEST and TEST_F share a suite name.
class BitmapFontPage : public RenderFixture {};

TEST_F(BitmapFontPage, GlyphsAreRegionsOfThePageInItsUnits) {
    // The page at texture scale 2: every metric is half the font's pixels.
    auto page = textureOf(testfont::page(), 2.0f);
    auto font = BitmapFont::parse(testfont::fnt(), page);
    ASSERT_TRUE(font);
    // 10 / 2 = 5. The line height and the kerning are halved in the same way, and the kerning
    // keeps its sign.
    EXPECT_FLOAT_EQ(font->size(), 5.0f);
    EXPECT_FLOAT_EQ(font->lineHeight(), 6.0f);
    EXPECT_FLOAT_EQ(font->kerning(U'H', U'I'), -1.0f);

    const BitmapChar* ring = font->getChar(U'\u00E5');  // the fourth block, at x 25
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->texture);
    // The block of 6 x 10 pixels measures 3 x 5 at scale 2.
    EXPECT_FLOAT_EQ(ring->texture->width(), 3.0f);
    EXPECT_FLOAT_EQ(ring->texture->height(), 5.0f);
    const Rectangle& uv = ring->texture->uv();
    // Texture coordinates are page pixels over page size, so the scale does not enter: slot 3
    // starts at 3 * 8 + 1 = 25, over 128.
    EXPECT_NEAR(uv.x, 25.0f / 128.0f, 1e-5);
    EXPECT_NEAR(uv.y, 1.0f / 16.0f, 1e-5);
    EXPECT_NEAR(uv.width, 6.0f / 128.0f, 1e-5);
    EXPECT_EQ(font->getChar(U' ')->texture, nullptr);  // nothing to draw
}

TEST(BitmapFont, RegistryFindsReplacesAndForgetsByName) {
    auto a = BitmapFont::parse(testfont::fnt(), nullptr);
    // Same content as a, so the checks below tell the two fonts apart by pointer.
    auto b = BitmapFont::parse(testfont::fnt(), nullptr);
    BitmapFont::registerFont("RegistryTest", a);
    EXPECT_EQ(BitmapFont::find("RegistryTest"), a);
    // Names are matched with their case.
    EXPECT_EQ(BitmapFont::find("registrytest"), nullptr);
    BitmapFont::registerFont("RegistryTest", b);
    EXPECT_EQ(BitmapFont::find("RegistryTest"), b);
    // Registration is static and would outlast this test, so the name is taken out again.
    BitmapFont::unregisterFont("RegistryTest");
    EXPECT_EQ(BitmapFont::find("RegistryTest"), nullptr);
}

TEST(Utf8, DecodesSwedishLettersAndMarksMalformedBytes) {
    // How many marks a bad sequence gives depends on where it goes wrong. C0 can start nothing and
    // A0 may not follow ED, so each of those bytes is marked by itself; E2 82 is a good beginning
    // cut short and gets one mark. The literal with FF is split because a hex escape would take
    // the b as another digit.
    struct Case {
        const char* text;
        std::u32string expected;
    } cases[] = {
        {"Hej", U"Hej"},
        {"\xC3\xA5\xC3\xA4\xC3\xB6 \xC3\x85\xC3\x84\xC3\x96", U"\u00E5\u00E4\u00F6 \u00C5\u00C4\u00D6"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},                                    // a byte that starts nothing
        {"\xC3(", U"\uFFFD("},                    // a lead without its continuation
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong "/"
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"ok\xE2\x82", U"ok\uFFFD"},              // cut off at the end
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}

}  // namespace
