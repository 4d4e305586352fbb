#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Colour.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace assetpack {

// The colour pictures of the item pack (SIL Open Font License; not part of the repository).
inline constexpr const char* PICTURE_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Premultiplied RGBA as floats 0..1, top row first.
struct GlyphImage final {
    int w = 0, h = 0;
    std::vector<float> rgba;
};

// How a glyph is recoloured: pulled towards a tint colour, keeping the glyph's shading.
struct GlyphLook final {
    Rgb tint;
    double tintAmount = 0;  // 0: the glyph's own colours
};

// Colour glyphs of a bitmap font at any size. The font holds one bitmap strike; a glyph is loaded from it once,
// cut to its visible pixels, and resampled per size: area averaging to shrink, bilinear to enlarge. Both the
// strike and each size are cached, since the pack asks for the same picture at the same size many times.
// FreeType is not shareable between threads, so each worker owns a painter.
class GlyphPainter final {
public:
    explicit GlyphPainter(const std::string& fontPath = PICTURE_FONT);
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    bool has(char32_t codepoint);
    // The glyph at the strike's size, cut to its visible pixels; throws for a codepoint the font lacks.
    const GlyphImage& strike(char32_t codepoint);
    // The glyph resampled to w x h pixels (its cut picture stretched to fill them).
    const GlyphImage& sized(char32_t codepoint, int w, int h);
    // Composites the glyph, recoloured, over the canvas inside target; nothing outside clip.
    void draw(Canvas& canvas, PixelRect target, PixelRect clip, char32_t codepoint, const GlyphLook& look);

private:
    FT_Library _library = nullptr;
    FT_Face _face = nullptr;
    std::map<char32_t, GlyphImage> _strikes;
    std::map<std::tuple<char32_t, int, int>, GlyphImage> _sized;
};

// Resamples premultiplied RGBA: per axis an area average when shrinking and a linear blend when enlarging.
GlyphImage resample(const GlyphImage& source, int w, int h);

}  // namespace assetpack
