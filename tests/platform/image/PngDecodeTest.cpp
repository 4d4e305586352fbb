/*
 * Writes tiny PNG files in memory with libpng and checks two decoders against the pixels SDL_image
 * produces from the same bytes. encode makes the file, generalDecode gives the reference, and the
 * table of kinds says which files decodePlainPng takes and which it answers with null.
 * Bitmap::decode must match the reference in both cases, and truncated files must be refused by
 * both functions.
 */
#include "platform/image/PngDecode.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"

using platform::Bitmap;

namespace {

struct PngKind {
    const char* name;
    int colorType;
    int depth;
    bool interlaced;
    bool gamma;
    bool direct;  // decoded straight into the bitmap rather than through the general decoder
};

// libpng calls this repeatedly with pieces of the file, so each piece goes on the end. The io
// pointer is the vector given to png_set_write_fn, which has to live until writing is done.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A 5x3 picture whose every sample differs, so a swapped channel or a shifted row shows.
std::vector<std::uint8_t> encode(const PngKind& kind) {
    const int w = 5, h = 3;
    const int channels = kind.colorType == PNG_COLOR_TYPE_RGBA ? 4 : kind.colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    const int sampleBytes = kind.depth / 8;
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * channels * sampleBytes);
    // The values wrap at 256, and since 37 is odd none repeats within 256 bytes. The largest
    // picture here, 16-bit RGBA, needs 5 * 3 * 4 * 2 = 120. The first 8-bit RGBA pixel is 11, 48,
    // 85, 122.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + 11);
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, w, h, kind.depth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (kind.gamma) png_set_gAMA(png, info, 1.0);
    png_write_info(png, info);
    std::vector<png_bytep> rows(h);
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + std::size_t(y) * w * channels * sampleBytes;
    // png_write_image runs the Adam7 passes itself from full rows, so interlaced kinds need no
    // other row layout.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What the general decoder makes of the file, as RGBA bytes.
std::vector<std::uint8_t> generalDecode(const std::vector<std::uint8_t>& file, int& w, int& h) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // Freeing null does nothing in SDL, so a failed load needs no branch of its own. The caller
    // sees an empty vector, with w and h untouched.
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    w = rgba->w, h = rgba->h;
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < h; ++y) {
        // A surface's rows may be padded, so each starts at a multiple of pitch, and only its w *
        // 4 pixel bytes are kept. The result is packed tightly, ready to compare with the bitmap's
        // data.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
        bytes.insert(bytes.end(), row, row + std::size_t(w) * 4);
    }
    SDL_FreeSurface(rgba);
    return bytes;
}

}  // namespace

TEST(PngDecode, GivesTheGeneralDecodersPixelsAndLeavesItTheFilesItDoesNotTake) {
    const PngKind kinds[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false, true},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false, true},
        {"interlaced rgba", PNG_COLOR_TYPE_RGBA, 8, true, false, true},
        {"rgba with a gamma", PNG_COLOR_TYPE_RGBA, 8, false, true, false},
        {"16-bit rgba", PNG_COLOR_TYPE_RGBA, 16, false, false, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false, false},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<std::uint8_t> file = encode(kind);
        EXPECT_EQ(platform::decodePlainPng(file.data(), file.size()) != nullptr, kind.direct);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> expected = generalDecode(file, w, h);
        ASSERT_FALSE(expected.empty());
        auto decoded = Bitmap::decode(file.data(), file.size());
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), w);
        ASSERT_EQ(decoded->height(), h);
        // The size checks above come first because this reads 5 * 3 * 4 = 60 bytes from the
        // bitmap.
        EXPECT_EQ(std::vector<std::uint8_t>(decoded->data(), decoded->data() + expected.size()), expected);
    }
}

TEST(PngDecode, RefusesCutFilesWithoutReadingPastThem) {
    const std::vector<std::uint8_t> file = encode({"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false, true});
    // 8 bytes leave only the PNG signature. 30 end inside the header chunk, which runs to byte 33
    // with its checksum. Taking 13 off the end removes the 12-byte IEND chunk and one checksum
    // byte of the chunk before it.
    for (std::size_t cut : {std::size_t(8), std::size_t(30), file.size() / 2, file.size() - 13}) {
        EXPECT_FALSE(platform::decodePlainPng(file.data(), cut)) << cut;
        EXPECT_FALSE(Bitmap::decode(file.data(), cut)) << cut;
    }
}
