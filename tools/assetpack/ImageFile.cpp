/*
 * Encodes a canvas in memory as PNG or JPEG and returns the bytes. encodePng sends small pictures
 * through libpng and large ones to encodeBandedPng, which filters rows, drives zlib and assembles
 * the chunks itself, so that it can note where each band starts in the compressed stream. Failures
 * in the libraries surface as std::runtime_error, and the code around each library call releases
 * the library's state before the exception leaves.
 */
#include "tools/assetpack/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>
#include <string>
#include <zlib.h>

#include "platform/image/BandedPng.h"

namespace assetpack {

namespace {

// Pictures from this size decoded are written in bands that a loader inflates in parallel.
constexpr std::size_t BANDED_FROM_BYTES = std::size_t(1) << 20;
// About this much decoded per band: enough bands to share out, each large enough to be worth a thread.
constexpr std::size_t BAND_BYTES = std::size_t(512) << 10;
// Keeps bands from getting too thin in very wide pictures: rows of 65536 bytes would give 8 rows
// per band, which this raises to 16.
constexpr int MIN_BAND_ROWS = 16;
constexpr std::uint8_t SIGNATURE_BYTES[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The io pointer is the vector that encodePng registers with png_set_write_fn.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void pngFlush(png_structp) {}

// libpng requires that its error handler does not return; the throw ends in encodePng's catch
// block.
[[noreturn]] void pngError(png_structp, png_const_charp message) {
    throw std::runtime_error(std::string("png: ") + message);
}

void pngWarning(png_structp, png_const_charp) {}

}  // namespace

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the body alone, while the CRC covers the type and the body, so start is taken
// after the length is written.
void putChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    putBigEndian(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Sub or Up, whichever leaves the smaller sum of the bytes taken as signed, as the general encoder picks;
// a band's first row may not use the row above, so it chooses between None and Sub.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::vector<std::uint8_t>& out) {
    // Bytes per RGBA pixel: Sub predicts each byte from the same channel of the pixel to its left,
    // and from 0 for the first pixel.
    constexpr std::size_t BPP = 4;
    auto cost = [&](auto predict) {
        unsigned long sum = 0;
        // Differences wrap modulo 256, so a stored 250 counts as 6, being -6.
        for (std::size_t i = 0; i < n; ++i) sum += std::abs(int(static_cast<std::int8_t>(row[i] - predict(i))));
        return sum;
    };
    auto sub = [&](std::size_t i) { return i >= BPP ? row[i - BPP] : 0; };
    auto up = [&](std::size_t i) { return above[i]; };
    auto none = [](std::size_t) { return 0; };
    const bool useSub = above ? cost(sub) <= cost(up) : cost(sub) < cost(none);
    out.resize(n + 1);
    // The leading byte is PNG's filter type: 0 None, 1 Sub, 2 Up.
    out[0] = useSub ? 1 : above ? 2 : 0;
    for (std::size_t i = 0; i < n; ++i)
        out[i + 1] = static_cast<std::uint8_t>(row[i] - (useSub ? sub(i) : above ? up(i) : 0));
}

}  // namespace

std::vector<std::uint8_t> encodeBandedPng(const Canvas& canvas, int bandRows) {
    if (bandRows <= 0 || canvas.width() <= 0 || canvas.height() <= 0) throw std::runtime_error("png: no bands");
    const std::size_t rowBytes = std::size_t(canvas.width()) * 4;
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) throw std::runtime_error("png: zlib");
    // Each band's flush adds a few bytes beyond the bound of one stream.
    const std::size_t bands = (std::size_t(canvas.height()) + std::size_t(bandRows) - 1) / std::size_t(bandRows);
    // Room for the whole stream at once, with one filter byte per row, so each deflate call can
    // finish without the buffer being drained.
    std::vector<std::uint8_t> data(deflateBound(&stream, (rowBytes + 1) * std::size_t(canvas.height())) + 16 * bands +
                                   64);
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint8_t> filtered;
    stream.next_out = data.data();
    stream.avail_out = static_cast<uInt>(data.size());
    auto compress = [&](const std::uint8_t* bytes, std::size_t n, int flush) {
        stream.next_in = const_cast<Bytef*>(bytes);
        stream.avail_in = static_cast<uInt>(n);
        const int status = deflate(&stream, flush);
        // Leftover input means the output buffer ran full. The stream is ended here because
        // nothing else would release it on a throw.
        if (status != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) {
            deflateEnd(&stream);
            throw std::runtime_error("png: deflate");
        }
    };
    for (int y = 0; y < canvas.height(); ++y) {
        const bool bandStart = y % bandRows == 0;
        if (bandStart) {
            // The window starts empty, so the band inflates from here alone; the zlib header comes first.
            if (y > 0) compress(nullptr, 0, Z_FULL_FLUSH);
            // The flush has pushed out all pending output to a byte boundary, so total_out is
            // exactly where the band begins. The first band starts after the 2-byte zlib header.
            offsets.push_back(y == 0 ? 2u : static_cast<std::uint32_t>(stream.total_out));
        }
        // A band's first row gets no row above, since Up would tie it to the previous band.
        filterRow(canvas.at(0, y), bandStart ? nullptr : canvas.at(0, y - 1), rowBytes, filtered);
        compress(filtered.data(), filtered.size(), Z_NO_FLUSH);
    }
    compress(nullptr, 0, Z_FINISH);
    data.resize(stream.total_out);
    deflateEnd(&stream);

    std::vector<std::uint8_t> out(std::begin(SIGNATURE_BYTES), std::end(SIGNATURE_BYTES));
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(canvas.width()));
    putBigEndian(header, static_cast<std::uint32_t>(canvas.height()));
    // 8 bits per channel, colour type 6 (RGBA), standard compression and filtering, no
    // interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header);
    std::vector<std::uint8_t> layout;
    // The rows per band come first, then one offset per band, counted from the start of the zlib
    // stream. 100 rows in bands of 16 make 7 offsets, so 32 bytes.
    putBigEndian(layout, static_cast<std::uint32_t>(bandRows));
    for (std::uint32_t offset : offsets) putBigEndian(layout, offset);
    putChunk(out, platform::banded::CHUNK, layout);
    putChunk(out, "IDAT", data);
    putChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> encodePng(const Canvas& canvas) {
    const std::size_t rowBytes = std::size_t(canvas.width()) * 4;
    // A 512 x 512 canvas is exactly 1 MiB and is banded: 2048 bytes per row give 256 rows per
    // band, so two bands. A zero width stays below the limit, so the division is not reached.
    if (rowBytes * std::size_t(canvas.height()) >= BANDED_FROM_BYTES)
        return encodeBandedPng(canvas,
                               std::max(MIN_BAND_ROWS, static_cast<int>((BAND_BYTES + rowBytes - 1) / rowBytes)));
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) throw std::runtime_error("png: out of memory");
    png_infop info = png_create_info_struct(png);
    try {
        // Tested inside the try so that the write struct is released on this path too.
        if (!info) throw std::runtime_error("png: out of memory");
        png_set_write_fn(png, &out, pngWrite, pngFlush);
        png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()), static_cast<png_uint_32>(canvas.height()), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Flat placeholder art compresses well at a fast level; the pack must build in seconds.
        png_set_compression_level(png, 6);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
        png_write_info(png, info);
        for (int y = 0; y < canvas.height(); ++y) png_write_row(png, const_cast<png_bytep>(canvas.at(0, y)));
        png_write_end(png, info);
    } catch (...) {
        png_destroy_write_struct(&png, &info);
        throw;
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
};

// The library's default handler ends the process; throwing lets encodeJpeg clean up and report.
[[noreturn]] void jpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("jpeg: ") + message);
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const Canvas& canvas, int quality) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegError;
    // jpeg_mem_dest allocates this with malloc as the output grows, so it is released with free
    // and not delete.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(canvas.width()) * 3);
    try {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = static_cast<JDIMENSION>(canvas.width());
        info.image_height = static_cast<JDIMENSION>(canvas.height());
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        // Builds Huffman tables for this picture, which takes an extra pass but gives a smaller
        // file.
        info.optimize_coding = TRUE;
        jpeg_start_compress(&info, TRUE);
        // jpeg_write_scanlines advances next_scanline, which ends the loop.
        while (info.next_scanline < info.image_height) {
            const std::uint8_t* row = canvas.at(0, static_cast<int>(info.next_scanline));
            for (int x = 0; x < canvas.width(); ++x) {
                rgb[x * 3] = row[x * 4];
                rgb[x * 3 + 1] = row[x * 4 + 1];
                rgb[x * 3 + 2] = row[x * 4 + 2];
            }
            JSAMPROW rows[1] = {rgb.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
    } catch (...) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw;
    }
    // Buffer and size are final only after jpeg_finish_compress, and the bytes must be copied
    // before the free below.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}  // namespace assetpack
