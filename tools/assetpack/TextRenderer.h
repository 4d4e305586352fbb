#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Colour.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace assetpack {

// The labels' font; also the source of the bitmap font.
inline constexpr const char* LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::u32string decodeUtf8(std::string_view text);

// Draws names onto placeholders with FreeType. A FreeType library is not shareable between threads, so each
// worker owns one renderer.
class TextRenderer final {
public:
    explicit TextRenderer(const std::string& fontPath = LABEL_FONT);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Draws text as large as fits the box (up to maxPixels high), breaking long names at "_", "/", " " or "-"
    // into up to three lines; a halo of the second colour keeps it readable over any background. A name too
    // long to read in its box loses leading words ("furniture_3_4" becomes "3_4"). Nothing is drawn outside clip.
    void drawFitted(Canvas& canvas, PixelRect box, PixelRect clip, std::string_view text, Rgb colour, Rgb halo,
                    int maxPixels);

    FT_Face face() const { return _face; }

private:
    struct Line {
        std::u32string text;
        int width = 0;
    };
    int measure(const std::u32string& text, int pixels);
    std::vector<std::u32string> bestLayout(const std::u32string& all, PixelRect box, int referenceHeight, int reference,
                                           int cap, double& bestScale);
    int lineHeight(int pixels);
    void renderLines(std::vector<float>& mask, int maskW, int maskH, const std::vector<Line>& lines, int pixels);

    FT_Library _library = nullptr;
    FT_Face _face = nullptr;
    // Advances in 26.6 pixels by (size, glyph): fitting a name measures it at many sizes.
    std::unordered_map<std::uint64_t, long> _advances;
};

}  // namespace assetpack
