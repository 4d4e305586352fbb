/*
 * Keeps a picture as one array of 32-bit words and does the software work on it: filling, copying,
 * transformed drawing, premultiplying, and reading and writing picture files. The bytes lie in
 * memory as R, G, B, A, so packMemory and unpackMemory stand between a 0xRRGGBBAA value and a
 * stored word, while blending and the SDL calls work on the bytes directly. A masked copyPixels
 * and draw both end in blendOver, which expects straight colours, so they belong before
 * premultiply. Decoding tries decodePlainPng first and falls back on SDL_image; saving encodes
 * into memory and only then opens the file.
 */
#include "platform/image/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/image/BandWorkers.h"
#include "platform/image/PngDecode.h"

namespace platform {

namespace {

// Pixels are stored as 4 bytes R, G, B, A in memory order, whatever the host's byte order.
std::uint32_t packMemory(std::uint32_t rgba) {
    // 0x11223344 becomes the bytes 11 22 33 44 in that order; read back as a word on a
    // little-endian host that is 0x44332211, which is why stored words must not be compared with
    // 0xRRGGBBAA values.
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                             static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Exact inverse of packMemory. The bytes are widened to 32 bits before shifting, since a red of
// 128 or more shifted by 24 would not fit in an int.
std::uint32_t unpackMemory(std::uint32_t word) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &word, 4);
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           bytes[3];
}

// A colour with straight (not premultiplied) channels in 0..255.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba load(const std::uint8_t* p) { return {float(p[0]), float(p[1]), float(p[2]), float(p[3])}; }

// Rounds to nearest before clamping, so 254.6 gives 255 and a small overshoot from float
// arithmetic cannot wrap around to 0.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Source-over of straight colours; the result is straight again.
void blendOver(std::uint8_t* d, const Rgba& s) {
    float sa = s.a / 255.0f;
    // A source with no alpha leaves the destination untouched. Past this test outA is at least sa,
    // so the divisions below never divide by zero, even over an empty pixel.
    if (sa <= 0.0f) return;
    float da = d[3] / 255.0f;
    float outA = sa + da * (1.0f - sa);
    // The share of the old colour that still shows. With source alpha 51 (sa 0.2) over an opaque
    // pixel, keep is 0.8 and outA is 1, so red 255 over red 100 gives 51 + 80 = 131.
    float keep = da * (1.0f - sa);
    d[0] = toByte((s.r * sa + d[0] * keep) / outA);
    d[1] = toByte((s.g * sa + d[1] * keep) / outA);
    d[2] = toByte((s.b * sa + d[2] * keep) / outA);
    d[3] = toByte(outA * 255.0f);
}

// Bilinear sample at continuous coordinates (pixel centres at +0.5), clamped to the edges. Channels are weighted by
// alpha so transparent neighbours do not darken the edge of a shape.
Rgba sampleBilinear(const Bitmap& src, float u, float v) {
    // Moves from pixel edges to pixel centres: u = 0.5 gives fx = 0, exactly pixel 0. At u = 0.2,
    // fx is -0.3, so x0 is -1 and both horizontal neighbours clamp to pixel 0. It takes floor, not
    // a cast, to get -1 here.
    float fx = u - 0.5f, fy = v - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    int w = src.width(), h = src.height();
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return load(src.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4);
    };
    Rgba c[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
    float wt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    Rgba out;
    for (int i = 0; i < 4; ++i) {
        // The four weights add up to 1, so out.a ends as the interpolated alpha and also as the
        // divisor for the colours. Halfway between opaque white and transparent black, alpha is
        // 127.5 and red is 255 * 127.5 / 127.5 = 255, not grey.
        float wa = wt[i] * c[i].a;
        out.r += c[i].r * wa;
        out.g += c[i].g * wa;
        out.b += c[i].b * wa;
        out.a += wa;
    }
    // When all the weighted samples are transparent there is no colour to recover, and the result
    // stays all zero.
    if (out.a > 0.0f) {
        out.r /= out.a;
        out.g /= out.a;
        out.b /= out.a;
    }
    return out;
}

// Frees the surface on every return path. A surface made over foreign pixels, as in savePng, does
// not own them, so the bitmap's memory stays.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

// Negative sides become 0, giving an empty bitmap. The pixel count uses _width and _height, which
// works because they are declared before _pixels and so are initialised first.
Bitmap::Bitmap(int width, int height, std::uint32_t fillRgba)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _pixels(std::size_t(_width) * std::size_t(_height), packMemory(fillRgba)) {}

std::shared_ptr<Bitmap> Bitmap::unfilled(int width, int height) {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->_width = std::max(width, 0);
    bitmap->_height = std::max(height, 0);
    // The resize builds its elements through LeftAlone without a value, so their contents are
    // indeterminate: the caller must write every pixel before anything reads one.
    bitmap->_pixels.resize(std::size_t(bitmap->_width) * std::size_t(bitmap->_height));
    return bitmap;
}

std::uint32_t Bitmap::getPixel(int x, int y) const {
    // Outside the picture reads as transparent black; copyPixels relies on this for offsets that
    // fall beyond its mask.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    return unpackMemory(_pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)]);
}

void Bitmap::setPixel(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[std::size_t(y) * std::size_t(_width) + std::size_t(x)] = packMemory(rgba);
}

void Bitmap::fill(std::uint32_t rgba) { std::fill(_pixels.begin(), _pixels.end(), packMemory(rgba)); }

void Bitmap::premultiply() {
    if (_premultiplied) return;
    // The flag guards against a second multiplication, which would darken translucent pixels
    // again.
    _premultiplied = true;
    // A large picture's pixels are shared out in pieces, as its bands were.
    constexpr std::size_t PIECE = std::size_t(1) << 17;
    // The count is rounded up and the last piece is cut at n: 300000 pixels make 3 pieces of
    // 131072, the last running from 262144 to 299999. Pieces never overlap, so the threads need no
    // lock.
    const std::size_t n = _pixels.size();
    bandWorkers::run(static_cast<int>((n + PIECE - 1) / PIECE), [&](int piece) {
        std::uint8_t* p = data() + std::size_t(piece) * PIECE * 4;
        for (std::size_t i = std::size_t(piece) * PIECE, end = std::min(n, i + PIECE); i < end; ++i, p += 4) {
            const unsigned a = p[3];
            if (a == 255) continue;
            // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            // Alpha 255 would give each colour back unchanged, hence the skip above.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a + 127u) / 255u);
        }
    });
}

void Bitmap::copyPixels(const Bitmap& source, const Rectangle& sourceRect, Point dest, const Bitmap* alphaSource,
                        Point alphaOrigin) {
    // Positions are floored but sizes are truncated, so a rectangle at x 1.5 with width 2.9 copies
    // the two columns 1 and 2. A size below 1 copies nothing.
    int sx = static_cast<int>(std::floor(sourceRect.x)), sy = static_cast<int>(std::floor(sourceRect.y));
    int w = static_cast<int>(sourceRect.width), h = static_cast<int>(sourceRect.height);
    int dx = static_cast<int>(std::floor(dest.x)), dy = static_cast<int>(std::floor(dest.y));
    int ax = static_cast<int>(std::floor(alphaOrigin.x)), ay = static_cast<int>(std::floor(alphaOrigin.y));
    // Copying a bitmap onto itself must read the pixels as they were before the copy.
    Bitmap copy;
    const Bitmap* src = &source;
    if (&source == this) {
        copy = source;
        src = &copy;
    }
    for (int row = 0; row < h; ++row) {
        int ys = sy + row, yd = dy + row;
        // Rows and columns outside either picture are skipped one by one, so the remaining pixels
        // keep their offset from the rectangle's corner and the mask stays aligned with them.
        if (ys < 0 || ys >= src->_height || yd < 0 || yd >= _height) continue;
        for (int col = 0; col < w; ++col) {
            int xs = sx + col, xd = dx + col;
            if (xs < 0 || xs >= src->_width || xd < 0 || xd >= _width) continue;
            const std::uint8_t* s = src->data() + (std::size_t(ys) * std::size_t(src->_width) + std::size_t(xs)) * 4;
            std::uint8_t* d = data() + (std::size_t(yd) * std::size_t(_width) + std::size_t(xd)) * 4;
            if (!alphaSource) {
                std::memcpy(d, s, 4);
                continue;
            }
            // Outside the mask nothing shows.
            std::uint32_t mask = alphaSource->getPixel(ax + col, ay + row) & 0xFFu;
            Rgba c = load(s);
            c.a = c.a * float(mask) / 255.0f;
            blendOver(d, c);
        }
    }
}

void Bitmap::draw(const Bitmap& source, const Matrix& matrix, const ColorTransform& color, bool smoothing) {
    if (source.empty() || empty()) return;
    Matrix inverse = matrix.inverted();
    // With all four of these terms zero the inverse cannot tell one destination pixel from
    // another, so nothing is drawn.
    if (inverse.a == 0 && inverse.b == 0 && inverse.c == 0 && inverse.d == 0) return;
    Bitmap copy;
    const Bitmap* src = &source;
    if (&source == this) {
        copy = source;
        src = &copy;
    }
    // The transformed bounds, rounded outwards and cut to this bitmap, only limit which pixels are
    // visited; the test on each centre below decides what is covered.
    Rectangle bounds = matrix.transformRect({0, 0, float(src->_width), float(src->_height)});
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.left())));
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.top())));
    int x1 = std::min(_width, static_cast<int>(std::ceil(bounds.right())));
    int y1 = std::min(_height, static_cast<int>(std::ceil(bounds.bottom())));
    float sw = float(src->_width), sh = float(src->_height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // A destination pixel is covered when its centre maps inside the source.
            Point p = inverse.transform(float(x) + 0.5f, float(y) + 0.5f);
            if (p.x < 0 || p.y < 0 || p.x >= sw || p.y >= sh) continue;
            Rgba c;
            if (smoothing) {
                c = sampleBilinear(*src, p.x, p.y);
            } else {
                // The coordinates are not negative here, so the cast rounds down: 2.9 takes source
                // column 2.
                int ix = std::min(static_cast<int>(p.x), src->_width - 1);
                int iy = std::min(static_cast<int>(p.y), src->_height - 1);
                c = load(src->data() + (std::size_t(iy) * std::size_t(src->_width) + std::size_t(ix)) * 4);
            }
            // Multipliers above 1 could leave the byte range. An alpha over 255 in particular
            // would make 1 - sa negative in blendOver.
            c.r = std::clamp(c.r * color.red, 0.0f, 255.0f);
            c.g = std::clamp(c.g * color.green, 0.0f, 255.0f);
            c.b = std::clamp(c.b * color.blue, 0.0f, 255.0f);
            c.a = std::clamp(c.a * color.alpha, 0.0f, 255.0f);
            blendOver(data() + (std::size_t(y) * std::size_t(_width) + std::size_t(x)) * 4, c);
        }
    }
}

bool Bitmap::savePng(const std::filesystem::path& path) const {
    if (empty()) {
        traceValues("Bitmap: cannot save an empty bitmap to", path.string());
        return false;
    }
    // SDL only reads the pixels here, whatever the constness of its signature.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(data()), _width, _height, 32,
                                                          _width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        traceValues("Bitmap: no surface for", path.string(), SDL_GetError());
        return false;
    }
    // Encoded in memory and written with checked writes: a full disk must fail the save, which the encoder's
    // own file writing does not report.
    std::vector<std::uint8_t> png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        traceValues("Bitmap: cannot save", path.string(), SDL_GetError());
        return false;
    }
    // The encoder's output is appended to this vector, which must outlive the sink. The callbacks
    // capture nothing because SDL stores plain function pointers.
    sink->hidden.unknown.data1 = &png;
    sink->write = [](SDL_RWops* ops, const void* bytes, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        out->insert(out->end(), first, first + size * count);
        return count;
    };
    sink->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
    };
    sink->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    // The last argument hands the sink over: the encoder closes it, and the close callback frees
    // it. The target file is opened only after this succeeds, so a failed encoding leaves an
    // existing file as it was.
    if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0) {
        traceValues("Bitmap: cannot encode", path.string(), IMG_GetError());
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the stream's buffer, and a failure there sets the stream's error state. The
    // one test below therefore covers opening, writing and flushing alike.
    file.close();
    if (!file) {
        traceValues("Bitmap: cannot write", path.string());
        return false;
    }
    return true;
}

std::shared_ptr<Bitmap> Bitmap::loadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        traceValues("Bitmap: cannot open", path.string());
        return nullptr;
    }
    // An unreadable or empty file gives no bytes, which decode turns into null.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bitmap = decode(bytes.data(), bytes.size());
    if (!bitmap) traceValues("Bitmap: cannot decode", path.string());
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::decode(const std::uint8_t* bytes, std::size_t size) {
    // The upper limit is there because SDL takes the size as an int.
    if (!bytes || size == 0 || size > std::size_t(INT32_MAX)) return nullptr;
    if (auto plain = decodePlainPng(bytes, size)) return plain;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) return nullptr;
    // The 0 leaves rw open, so it is closed by hand just below, whether or not the load succeeded.
    SurfacePtr loaded(IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
    if (!loaded) {
        traceValues("Bitmap: decode failed:", IMG_GetError());
        return nullptr;
    }
    // A palette or a colour key is applied only by a surface conversion; other pictures are converted straight
    // into the bitmap's own pixels, with no third copy of the picture.
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) || SDL_HasColorKey(loaded.get())) {
        loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!loaded) {
            traceValues("Bitmap: conversion failed:", SDL_GetError());
            return nullptr;
        }
    }
    auto bitmap = std::make_shared<Bitmap>(loaded->w, loaded->h);
    if (SDL_MUSTLOCK(loaded.get())) SDL_LockSurface(loaded.get());
    const int converted = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                                            SDL_PIXELFORMAT_RGBA32, bitmap->data(), loaded->w * 4);
    // Unlocked before the result is examined, so the failing path releases the surface too.
    if (SDL_MUSTLOCK(loaded.get())) SDL_UnlockSurface(loaded.get());
    if (converted != 0) {
        traceValues("Bitmap: conversion failed:", SDL_GetError());
        return nullptr;
    }
    return bitmap;
}

}  // namespace platform
