/*
 * Fits a name into a box and blends it onto a canvas with a halo. drawFitted decodes the text,
 * lets bestLayout choose the line breaks at one reference size, then measures again at the real
 * size and shrinks until the lines fit. renderLines draws them into a coverage mask, and dilate
 * widens that mask into the halo. The face's pixel size is shared state: measure, lineHeight and
 * renderLines each set it before use, so none depends on what ran before.
 */
#include "tools/assetpack/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetpack {

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A bad lead byte or a sequence cut off by the end of the text becomes one question mark,
        // and decoding resumes at the very next byte.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The shifted mask keeps only the lead byte's payload. For C3 A5 (hex), extra is 1, C3 &
        // 1F gives 3, and 3 << 6 | 25 gives E5, the letter å.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextRenderer::TextRenderer(const std::string& fontPath) {
    if (FT_Init_FreeType(&_library) != 0) throw std::runtime_error("freetype: cannot start");
    if (FT_New_Face(_library, fontPath.c_str(), 0, &_face) != 0) {
        // The destructor does not run when a constructor throws, so the library must be released
        // here.
        FT_Done_FreeType(_library);
        throw std::runtime_error("freetype: cannot open " + fontPath);
    }
}

TextRenderer::~TextRenderer() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(_face);
    FT_Done_FreeType(_library);
}

// Returns the width of one line in whole pixels, summing advances and kerning in 1/64 pixel and
// rounding up only at the end: a sum of 1000 gives 1063 >> 6 = 16. It must add up the same amounts
// as renderLines moves its pen by, or centred lines would drift.
int TextRenderer::measure(const std::u32string& text, int pixels) {
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixels));
    long width = 0;
    FT_UInt previous = 0;
    for (char32_t c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(_face, c);
        // Glyph 0 means that the font lacks the character; no kerning is applied on either side of
        // it.
        if (previous && glyph && FT_HAS_KERNING(_face)) {
            FT_Vector kern;
            FT_Get_Kerning(_face, previous, glyph, FT_KERNING_DEFAULT, &kern);
            width += kern.x;
        }
        // Size in the upper 32 bits and glyph in the lower, so equal glyphs at different sizes
        // never share an entry.
        const std::uint64_t key = static_cast<std::uint64_t>(pixels) << 32 | glyph;
        auto cached = _advances.find(key);
        if (cached == _advances.end()) {
            // A glyph that fails to load is stored with advance 0, matching renderLines, which
            // skips it without moving the pen.
            const long advance = FT_Load_Glyph(_face, glyph, FT_LOAD_TARGET_LIGHT) == 0 ? _face->glyph->advance.x : 0;
            cached = _advances.emplace(key, advance).first;
        }
        width += cached->second;
        previous = glyph;
    }
    return static_cast<int>((width + 63) >> 6);
}

int TextRenderer::lineHeight(int pixels) {
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixels));
    // The descender is negative below the baseline, so subtracting it adds its depth.
    return static_cast<int>((_face->size->metrics.ascender - _face->size->metrics.descender + 63) >> 6);
}

void TextRenderer::renderLines(std::vector<float>& mask, int maskW, int maskH, const std::vector<Line>& lines,
                               int pixels) {
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixels));
    const int ascender = static_cast<int>(_face->size->metrics.ascender >> 6);
    const int height = lineHeight(pixels);
    const int blockTop = (maskH - height * static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Centres each line by its measured width; the pen then runs in 1/64 pixel so that
        // fractions add up along the line instead of being rounded per glyph.
        long penX = static_cast<long>((maskW - lines[i].width) / 2) * 64;
        const int baseline = blockTop + static_cast<int>(i) * height + ascender;
        FT_UInt previous = 0;
        for (char32_t c : lines[i].text) {
            const FT_UInt glyph = FT_Get_Char_Index(_face, c);
            if (previous && glyph && FT_HAS_KERNING(_face)) {
                FT_Vector kern;
                FT_Get_Kerning(_face, previous, glyph, FT_KERNING_DEFAULT, &kern);
                penX += kern.x;
            }
            previous = glyph;
            if (FT_Load_Glyph(_face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = _face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const int left = static_cast<int>(penX >> 6) + slot->bitmap_left;
            const int top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = left + static_cast<int>(col);
                    const int y = top + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= maskW || y >= maskH) continue;
                    float& m = mask[static_cast<std::size_t>(y) * maskW + x];
                    // Overlapping neighbours keep the stronger coverage rather than the last one
                    // drawn.
                    m = std::max(m, bitmap.buffer[row * bitmap.pitch + col] / 255.0f);
                }
            }
            penX += slot->advance.x;
        }
    }
}

namespace {

bool isBreak(char32_t c) { return c == U'_' || c == U'/' || c == U' ' || c == U'-'; }

// Widest pass of a square max filter: the halo around the glyphs.
std::vector<float> dilate(const std::vector<float>& mask, int w, int h, int radius) {
    // Two passes, along rows and then columns, give the same result as one square window for far
    // fewer reads: with radius 3, up to 7 + 7 per pixel instead of 49.
    std::vector<float> across(mask.size()), out(mask.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0;
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k)
                m = std::max(m, mask[static_cast<std::size_t>(y) * w + k]);
            across[static_cast<std::size_t>(y) * w + x] = m;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float m = 0;
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k)
                m = std::max(m, across[static_cast<std::size_t>(k) * w + x]);
            out[static_cast<std::size_t>(y) * w + x] = m;
        }
    return out;
}

}  // namespace

// Tries every way to cut the text into one, two or three lines and returns the parts of the
// winner, with its scale relative to the reference size in bestScale. Fewer cuts are not always
// tried first, but the whole text is, so it stays unless a split gains more than 15 percent:
// against 1.0, a scale of 1.1 loses and 1.2 wins.
std::vector<std::u32string> TextRenderer::bestLayout(const std::u32string& all, PixelRect box, int referenceHeight,
                                                     int reference, int cap, double& bestScale) {
    // The whole text, or split after break characters into two or three lines.
    std::vector<std::size_t> breaks;
    // The break character stays at the end of its line. One at the very end of the text is not a
    // cut, as it would leave an empty last line.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (isBreak(all[i])) breaks.push_back(i + 1);
    // The single empty list stands for the uncut text. For "a_b_c" the breaks are 2 and 4, giving
    // the layouts {}, {2}, {2,4} and {4}.
    std::vector<std::vector<std::size_t>> layouts{{}};
    for (std::size_t a = 0; a < breaks.size(); ++a) {
        layouts.push_back({breaks[a]});
        for (std::size_t b = a + 1; b < breaks.size(); ++b) layouts.push_back({breaks[a], breaks[b]});
    }
    bestScale = 0;
    std::vector<std::u32string> best;
    for (const auto& cuts : layouts) {
        std::vector<std::u32string> parts;
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            parts.push_back(all.substr(from, cut - from));
            from = cut;
        }
        parts.push_back(all.substr(from));
        // Starts at 1 so that text without any width cannot cause a division by zero.
        int widest = 1;
        for (const auto& part : parts) widest = std::max(widest, measure(part, reference));
        // Capped first: once the cap binds, a layout with more lines is no larger, only more broken.
        const double scale =
            std::min({static_cast<double>(box.w) / widest,
                      static_cast<double>(box.h) / (referenceHeight * static_cast<double>(parts.size())),
                      static_cast<double>(cap) / reference});
        // A line more must buy a clearly larger text to be worth it.
        if (best.empty() || scale > bestScale * 1.15) {
            bestScale = scale;
            best = std::move(parts);
        }
    }
    return best;
}

void TextRenderer::drawFitted(Canvas& canvas, PixelRect box, PixelRect clip, std::string_view text, Rgb colour,
                              Rgb halo, int maxPixels) {
    const std::u32string full = decodeUtf8(text);
    if (full.empty() || box.w <= 0 || box.h <= 0) return;
    constexpr int REFERENCE = 40;
    // Below this a name cannot be read; the end of it (the numbers that tell items apart) still can.
    constexpr int LEGIBLE = 8;
    const int cap = std::max(4, maxPixels);
    const int referenceHeight = lineHeight(REFERENCE);
    double bestScale = 0;
    std::vector<std::u32string> best;
    // Tries the full name, then what follows each "_" or "/": "furniture_3_4" starts at 0, 10 and
    // 12. The break at the foot of the loop leaves before a failed search could wrap the start
    // back to 0.
    for (std::size_t from = 0; from < full.size(); from = full.find_first_of(U"_/", from) + 1) {
        const std::u32string all = full.substr(from);
        if (all.empty()) break;
        double scale = 0;
        std::vector<std::u32string> lines = bestLayout(all, box, referenceHeight, REFERENCE, cap, scale);
        if (best.empty() || scale > bestScale) {
            bestScale = scale;
            best = std::move(lines);
        }
        if (bestScale * REFERENCE >= LEGIBLE || full.find_first_of(U"_/", from) == std::u32string::npos) break;
    }
    // Rounds down, so a scale of 0.46 gives 18 pixels. The cap is at least 4, which keeps the
    // clamp's bounds in order.
    int pixels = std::clamp(static_cast<int>(std::floor(REFERENCE * bestScale)), 4, cap);
    std::vector<Line> lines;
    // Hinted widths do not grow exactly with size, so the estimate is checked at the real size and
    // lowered a pixel at a time. At 4 pixels the text is accepted even if it overflows; the clip
    // then limits it.
    for (;; --pixels) {
        lines.clear();
        int widest = 0;
        for (const auto& part : best) {
            lines.push_back({part, measure(part, pixels)});
            widest = std::max(widest, lines.back().width);
        }
        if (pixels <= 4 || (widest <= box.w && lineHeight(pixels) * static_cast<int>(lines.size()) <= box.h)) break;
    }
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    const int blockH = lineHeight(pixels) * static_cast<int>(lines.size());
    // The mask covers only the text and its halo: skies are large, their names are not.
    const int radius = std::max(1, pixels / 12);
    // The margin of one radius on each side gives the halo room to spread; renderLines centres the
    // text, which keeps the margins even.
    const int maskW = widest + 2 * radius, maskH = blockH + 2 * radius;
    std::vector<float> mask(static_cast<std::size_t>(maskW) * maskH, 0.0f);
    renderLines(mask, maskW, maskH, lines, pixels);
    const std::vector<float> haloMask = dilate(mask, maskW, maskH, radius);
    // Stepping back by the radius centres the text itself: a box at 10 of width 100 with text 60
    // wide and radius 3 puts the mask at 10 + 20 - 3 = 27.
    const int x0 = box.x + (box.w - widest) / 2 - radius, y0 = box.y + (box.h - blockH) / 2 - radius;
    for (int y = 0; y < maskH; ++y)
        for (int x = 0; x < maskW; ++x) {
            const int cx = x0 + x, cy = y0 + y;
            if (cx < clip.x || cy < clip.y || cx >= clip.x + clip.w || cy >= clip.y + clip.h) continue;
            const std::size_t i = static_cast<std::size_t>(y) * maskW + x;
            // Halo first, then the glyph over it; the other order would tint the letters with the
            // halo colour.
            canvas.blend(cx, cy, halo, haloMask[i] * 0.6);
            canvas.blend(cx, cy, colour, mask[i]);
        }
}

}  // namespace assetpack
