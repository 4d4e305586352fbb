/*
 * Loads glyphs from a font through FreeType, scales them and blends them onto a canvas, tinted if
 * asked. A draw asks sized() for the picture, which resamples the result of strike(), and each of
 * the two keeps what it made in its own map. Pixels stay premultiplied through loading and
 * scaling, so transparent neighbours add no colour to the edges, and draw() divides alpha out
 * again just before tinting. The constructor picks the font size once, and later loads depend on
 * it.
 */
#include "tools/assetpack/GlyphPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include <stdexcept>
#include FT_FREETYPE_H

namespace assetpack {

namespace {

// The weights belong to consecutive source pixels starting at first, and they add up to 1 apart
// from rounding, so flat areas keep their value.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// The source pixels each destination pixel takes along one axis, and how much of each.
std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out(static_cast<std::size_t>(to));
    // Source pixels per destination pixel: 1 or more means shrinking or the same size, less than 1
    // means enlarging.
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Tap& tap = out[static_cast<std::size_t>(i)];
        if (step >= 1.0) {
            // The destination pixel covers [a, b) of the source: average what it covers.
            const double a = i * step, b = a + step;
            tap.first = static_cast<int>(std::floor(a));
            // Going from 5 to 2 pixels, step is 2.5: pixel 0 takes sources 0 to 2 with weights
            // 0.4, 0.4 and 0.2, and pixel 1 takes 2 to 4 with 0.2, 0.4 and 0.4. The min stops
            // rounding in b from reaching past the last source pixel.
            const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
            for (int s = tap.first; s <= last; ++s)
                tap.weights.push_back(static_cast<float>((std::min<double>(b, s + 1) - std::max<double>(a, s)) / step));
        } else {
            // Pixel centres are lined up, hence the two halves. Going from 2 to 4 pixels, the
            // centres are -0.25, 0.25, 0.75 and 1.25, and the clamp moves the outer two to 0 and 1
            // so that edge pixels repeat.
            const double centre = std::clamp((i + 0.5) * step - 0.5, 0.0, from - 1.0);
            tap.first = static_cast<int>(std::floor(centre));
            const float t = static_cast<float>(centre - tap.first);
            tap.weights = {1 - t};
            // On the last source pixel there is no right neighbour, but the clamp has made t zero
            // there, so the single weight is 1.
            if (tap.first + 1 < from) tap.weights.push_back(t);
        }
    }
    return out;
}

}  // namespace

GlyphImage resample(const GlyphImage& source, int w, int h) {
    GlyphImage out{w, h, std::vector<float>(static_cast<std::size_t>(w) * h * 4, 0.0f)};
    // An empty source gives a transparent picture of the size asked for.
    if (source.w <= 0 || source.h <= 0 || w <= 0 || h <= 0) return out;
    const std::vector<Tap> across = taps(source.w, w), down = taps(source.h, h);
    // Widths are resampled first into w by source.h, then heights from that. Each pixel then costs
    // the sum of the two tap counts, not their product.
    std::vector<float> rows(static_cast<std::size_t>(w) * source.h * 4, 0.0f);
    for (int y = 0; y < source.h; ++y)
        for (int x = 0; x < w; ++x) {
            const Tap& tap = across[static_cast<std::size_t>(x)];
            float* o = &rows[(static_cast<std::size_t>(y) * w + x) * 4];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const float* s = &source.rgba[(static_cast<std::size_t>(y) * source.w + tap.first + k) * 4];
                for (int c = 0; c < 4; ++c) o[c] += tap.weights[k] * s[c];
            }
        }
    for (int y = 0; y < h; ++y) {
        const Tap& tap = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            float* o = &out.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const float* s = &rows[((tap.first + k) * static_cast<std::size_t>(w) + x) * 4];
                for (int c = 0; c < 4; ++c) o[c] += tap.weights[k] * s[c];
            }
        }
    }
    return out;
}

GlyphPainter::GlyphPainter(const std::string& fontPath) {
    if (FT_Init_FreeType(&_library) != 0) throw std::runtime_error("freetype: cannot start");
    if (FT_New_Face(_library, fontPath.c_str(), 0, &_face) != 0) {
        // The destructor does not run when a constructor throws, so the library is released by
        // hand here.
        FT_Done_FreeType(_library);
        throw std::runtime_error("cannot open the picture font " + fontPath + " (scripts/deps.sh installs it)");
    }
    // A bitmap font: take its largest strike, and resample from there.
    if (_face->num_fixed_sizes > 0) {
        int best = 0;
        for (int i = 1; i < _face->num_fixed_sizes; ++i)
            if (_face->available_sizes[i].height > _face->available_sizes[best].height) best = i;
        FT_Select_Size(_face, best);
    } else {
        // A scalable font has no strike to choose, so it is rendered at a nominal 128 pixels;
        // width 0 means the same as the height.
        FT_Set_Pixel_Sizes(_face, 0, 128);
    }
}

GlyphPainter::~GlyphPainter() {
    // The face belongs to the library, so it goes first.
    FT_Done_Face(_face);
    FT_Done_FreeType(_library);
}

// FreeType answers index 0 for a character the font does not map.
bool GlyphPainter::has(char32_t codepoint) { return FT_Get_Char_Index(_face, codepoint) != 0; }

// Map entries do not move when others are added, so the returned reference stays valid for the
// painter's life. A failed load throws before anything is cached.
const GlyphImage& GlyphPainter::strike(char32_t codepoint) {
    if (const auto found = _strikes.find(codepoint); found != _strikes.end()) return found->second;
    const FT_UInt index = FT_Get_Char_Index(_face, codepoint);
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codepoint));
    if (index == 0 || FT_Load_Glyph(_face, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0)
        throw std::runtime_error(std::string("the picture font has no glyph ") + name);
    // This bitmap sits in the face's single glyph slot and is overwritten by the next load, which
    // is why the pixels are copied into an image of our own.
    const FT_Bitmap& bitmap = _face->glyph->bitmap;
    const int bw = static_cast<int>(bitmap.width), bh = static_cast<int>(bitmap.rows);
    auto pixel = [&](int x, int y, float out[4]) {
        // Rows are pitch bytes apart, which may be more than the pixels need.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
            // FreeType hands colour bitmaps over premultiplied, blue first.
            const unsigned char* p = row + x * 4;
            out[0] = p[2] / 255.0f, out[1] = p[1] / 255.0f, out[2] = p[0] / 255.0f, out[3] = p[3] / 255.0f;
        } else {
            // Grey coverage becomes the alpha of a black glyph. Other pixel modes read as
            // transparent and so end in the "is empty" error below.
            const float a = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] / 255.0f : 0.0f;
            out[0] = out[1] = out[2] = 0.0f, out[3] = a;
        }
    };
    // Cut to the visible pixels, so a picture's size is that of what it shows.
    int left = bw, right = -1, top = bh, bottom = -1;
    float p[4];
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            pixel(x, y, p);
            // Alpha below 8 of 255 does not widen the box, so a faint fringe cannot inflate the
            // picture's size. Such pixels are still copied if they lie inside it.
            if (p[3] < 8.0f / 255) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < left) throw std::runtime_error(std::string("the picture font's glyph ") + name + " is empty");
    // Both edges are inclusive, hence the + 1: left 3 and right 10 make 8 columns.
    GlyphImage image{right - left + 1, bottom - top + 1, {}};
    image.rgba.resize(static_cast<std::size_t>(image.w) * image.h * 4);
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x)
            pixel(left + x, top + y, &image.rgba[(static_cast<std::size_t>(y) * image.w + x) * 4]);
    return _strikes.emplace(codepoint, std::move(image)).first->second;
}

const GlyphImage& GlyphPainter::sized(char32_t codepoint, int w, int h) {
    const auto key = std::make_tuple(codepoint, w, h);
    if (const auto found = _sized.find(key); found != _sized.end()) return found->second;
    // Each size is made from the strike and not from another size, so blur does not build up.
    return _sized.emplace(key, resample(strike(codepoint), w, h)).first->second;
}

void GlyphPainter::draw(Canvas& canvas, PixelRect target, PixelRect clip, char32_t codepoint, const GlyphLook& look) {
    if (target.w <= 0 || target.h <= 0) return;
    const GlyphImage& image = sized(codepoint, target.w, target.h);
    const float tr = look.tint.r / 255.0f, tg = look.tint.g / 255.0f, tb = look.tint.b / 255.0f;
    // The floor keeps the division below finite for a black tint.
    const float tintLuma = std::max(0.05f, 0.299f * tr + 0.587f * tg + 0.114f * tb);
    const float amount = static_cast<float>(std::clamp(look.tintAmount, 0.0, 1.0));
    for (int y = 0; y < image.h; ++y) {
        const int cy = target.y + y;
        // Target may reach beyond both clip and canvas, so each row and column is tested against
        // the two.
        if (cy < clip.y || cy >= clip.y + clip.h || cy < 0 || cy >= canvas.height()) continue;
        for (int x = 0; x < image.w; ++x) {
            const int cx = target.x + x;
            if (cx < clip.x || cx >= clip.x + clip.w || cx < 0 || cx >= canvas.width()) continue;
            const float* s = &image.rgba[(static_cast<std::size_t>(y) * image.w + x) * 4];
            const float a = s[3];
            if (a <= 0.0f) continue;
            // Back to straight colour, as the tint works on it and alpha is handed to blend
            // separately. The min catches rounding that lifts a channel above its alpha.
            float r = std::min(1.0f, s[0] / a), g = std::min(1.0f, s[1] / a), b = std::min(1.0f, s[2] / a);
            if (amount > 0) {
                // The tint's colour at about the glyph's own brightness, so shading stays; black turns a dark
                // shade of the tint, so dark glyphs change too.
                const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
                // A glyph pixel as bright as the tint gives k = 1, the tint itself, while a black
                // one gives 0.3 of it. Brighter pixels exceed 1 and are cut per channel below.
                const float k = 0.3f + 0.7f * luma / tintLuma;
                r += amount * (std::min(1.0f, tr * k) - r);
                g += amount * (std::min(1.0f, tg * k) - g);
                b += amount * (std::min(1.0f, tb * k) - b);
            }
            canvas.blend(cx, cy,
                         Rgb{static_cast<std::uint8_t>(std::lround(r * 255)),
                             static_cast<std::uint8_t>(std::lround(g * 255)),
                             static_cast<std::uint8_t>(std::lround(b * 255))},
                         a);
        }
    }
}

}  // namespace assetpack
