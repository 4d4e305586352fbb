/*
 * Decodes 8-bit RGB and RGBA PNGs straight into a bitmap's rows and gives null for what it does
 * not take, so the caller can turn to a general decoder. Banded files go to decodeBandedPng first;
 * the rest are read by libpng, which pulls bytes through readBytes and reports errors by jumping
 * back into readInto.
 */
#include "platform/image/PngDecode.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

#include "platform/image/BandedPng.h"
#include "platform/image/Bitmap.h"

namespace platform {

namespace {

struct Reader {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // The position never passes size, so the subtraction cannot wrap. png_error does not return,
    // so the copy is never reached with too few bytes.
    if (count > reader->size - reader->at) png_error(png, "truncated");
    std::memcpy(out, reader->bytes + reader->at, count);
    reader->at += count;
}

// Drops the message only. After an error handler returns, libpng still jumps to the setjmp point.
void quiet(png_structp, png_const_charp) {}

// Everything that must survive a longjmp lives outside this frame; nothing here has a destructor.
bool readInto(png_structp png, png_infop info, Bitmap** target, std::shared_ptr<Bitmap>& result,
              std::vector<png_bytep>& rows) {
    // Any later libpng error lands here; the caller still owns the half-filled bitmap and drops
    // it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // A file's own gamma or colour profile is left to the general decoder, which the pictures were made for.
    if (depth != 8 || (type != PNG_COLOR_TYPE_RGBA && type != PNG_COLOR_TYPE_RGB) ||
        png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_cHRM | PNG_INFO_tRNS))
        return false;
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
    // RGB gains an opaque alpha byte, making each row width * 4 bytes as the row pointers assume.
    // Transformations must be set before png_read_update_info.
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    result = std::make_shared<Bitmap>(static_cast<int>(width), static_cast<int>(height));
    *target = result.get();
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = (*target)->data() + std::size_t(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<Bitmap> decodePlainPng(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return nullptr;
    if (auto banded = decodeBandedPng(bytes, size)) return banded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet, quiet);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Starts at 0 because libpng reads the signature again itself.
    Reader reader{bytes, size, 0};
    png_set_read_fn(png, &reader, readBytes);
    Bitmap* target = nullptr;
    std::shared_ptr<Bitmap> result;
    std::vector<png_bytep> rows;
    const bool read = readInto(png, info, &target, result, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) return nullptr;
    return result;
}

}  // namespace platform
