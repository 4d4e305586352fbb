/*
 * Turns a font file into a glyph sheet and the text description that locates each glyph on it.
 * buildBitmapFont sizes the FreeType face, copies out a coverage bitmap and metrics per character,
 * packs the bitmaps with packRects, then paints them into the page's alpha channel while writing
 * the matching lines. The glyphs, the sizes and the sheet's places share one index, so none may be
 * reordered or filtered alone.
 */
#include "tools/assetpack/BitmapFontBuilder.h"

#include <ft2build.h>

#include "tools/assetpack/AtlasPacker.h"
#include "tools/assetpack/TextRenderer.h"
#include FT_FREETYPE_H

#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace assetpack {

namespace {

struct Glyph {
    char32_t id;
    FT_UInt index;
    int width, height, xoffset, yoffset, xadvance;
    std::vector<std::uint8_t> coverage;
};

// The set sorts the code points and removes duplicates, so an extra character already in the
// built-in ranges yields one glyph. Extra control codes below 32, such as line breaks, are
// dropped.
std::vector<char32_t> characterSet(const std::string& extra) {
    std::set<char32_t> set;
    for (char32_t c = 32; c <= 126; ++c) set.insert(c);
    for (char32_t c = 160; c <= 255; ++c) set.insert(c);
    for (char32_t c : decodeUtf8(extra))
        if (c >= 32) set.insert(c);
    return {set.begin(), set.end()};
}

}  // namespace

BitmapFont buildBitmapFont(const std::string& fontPath, const FontEntry& desc, const std::string& pageFile) {
    const int pixelSize = desc.size;
    TextRenderer renderer(fontPath);
    FT_Face ft = renderer.face();
    // The size is the line's cell, top of the tallest letter to the foot of the lowest, so a text field sized
    // for lines of its font size holds whole lines whatever the face's proportions.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, static_cast<FT_Long>(pixelSize) * 64, 0, 0};
    if (FT_Request_Size(ft, &request) != 0) throw std::runtime_error("font: cannot size " + fontPath);
    // FreeType metrics are in 1/64 pixel; adding 63 before the shift rounds up, so an ascender of
    // 1000 (15.6 pixels) gives a base of 16.
    const int base = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
    const int lineHeight = static_cast<int>((ft->size->metrics.height + 63) >> 6);

    std::vector<Glyph> glyphs;
    for (char32_t c : characterSet(desc.extra)) {
        const FT_UInt index = FT_Get_Char_Index(ft, c);
        // Index 0 means the face lacks the character, which is then left out rather than drawn as
        // a missing-glyph box.
        if (index == 0 || FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
        const FT_GlyphSlot slot = ft->glyph;
        // bitmap_top counts up from the baseline, yoffset down from the top of the line: with base
        // 16 and a top of 12 the glyph starts 4 pixels down.
        Glyph g{c,
                index,
                static_cast<int>(slot->bitmap.width),
                static_cast<int>(slot->bitmap.rows),
                slot->bitmap_left,
                base - slot->bitmap_top,
                static_cast<int>((slot->advance.x + 32) >> 6),
                {}};
        // The next load overwrites the slot, so the pixels are copied now; its rows are pitch
        // bytes apart, which can exceed the width.
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[static_cast<std::size_t>(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        glyphs.push_back(std::move(g));
    }

    std::vector<PixelRect> sizes;
    // A space has an empty bitmap; the minimum of 1 still gives it a place, keeping the indexes
    // aligned.
    for (const Glyph& g : glyphs) sizes.push_back({0, 0, std::max(1, g.width), std::max(1, g.height)});
    const auto sheet = packRects(sizes, 2, 2048);
    if (!sheet) throw std::runtime_error("font: glyphs do not fit one 2048 page");

    BitmapFont font{{}, Canvas(sheet->width, sheet->height)};
    // White everywhere, glyph edges included, so filtering never darkens the tint.
    for (int y = 0; y < font.page.height(); ++y)
        for (int x = 0; x < font.page.width(); ++x) {
            std::uint8_t* p = font.page.at(x, y);
            p[0] = p[1] = p[2] = 255;
        }
    std::ostringstream fnt;
    fnt << "info face=\"" << desc.face << "\" size=" << pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << sheet->width
        << " scaleH=" << sheet->height << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pageFile << "\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PixelRect& at = sheet->places[i];
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                font.page.at(at.x + x, at.y + y)[3] = g.coverage[static_cast<std::size_t>(y) * g.width + x];
            }
        fnt << "char id=" << static_cast<std::uint32_t>(g.id) << " x=" << at.x << " y=" << at.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    // Collected first, because the count line has to precede them.
    std::vector<std::string> kernings;
    if (FT_HAS_KERNING(ft)) {
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector kern;
                if (FT_Get_Kerning(ft, a.index, b.index, FT_KERNING_DEFAULT, &kern) != 0) continue;
                // Rounds by magnitude so both signs behave alike: 96 gives 2 and -96 gives -2,
                // where a plain (-96 + 32) >> 6 would give -1.
                const int amount = static_cast<int>(kern.x >= 0 ? (kern.x + 32) >> 6 : -((-kern.x + 32) >> 6));
                if (amount != 0)
                    kernings.push_back("kerning first=" + std::to_string(static_cast<std::uint32_t>(a.id)) +
                                       " second=" + std::to_string(static_cast<std::uint32_t>(b.id)) +
                                       " amount=" + std::to_string(amount) + "\n");
            }
    }
    if (!kernings.empty()) {
        fnt << "kernings count=" << kernings.size() << "\n";
        for (const auto& line : kernings) fnt << line;
    }
    font.fnt = fnt.str();
    return font;
}

}  // namespace assetpack
