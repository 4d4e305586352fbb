#include "platform/image/BandedPng.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>
#include <zlib.h>

#include "platform/image/BandWorkers.h"
#include "platform/image/Bitmap.h"
#include "platform/image/PngHeader.h"

namespace platform {

namespace {

using png::bigEndian;
using png::SIGNATURE;

constexpr int MAX_SIDE = 16384;

struct Layout {
    std::uint32_t width = 0, height = 0;
    std::uint32_t bandRows = 0;
    std::vector<std::uint32_t> offsets;
    // The IDAT data: a view of the file when it is one chunk, gathered otherwise.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::vector<std::uint8_t> gathered;
};

// Walks the chunks; true only for the chunks the pack writes, each with its checksum right, in their order.
bool readLayout(const std::uint8_t* bytes, std::size_t size, Layout& out) {
    if (size < 8 || std::memcmp(bytes, SIGNATURE, 8) != 0) return false;
    std::size_t at = 8;
    std::vector<std::pair<const std::uint8_t*, std::size_t>> idat;
    const std::uint8_t* band = nullptr;
    std::size_t bandSize = 0;
    bool header = false, ended = false;
    while (!ended) {
        if (size - at < 12) return false;
        const std::uint32_t length = bigEndian(bytes + at);
        if (length > size - at - 12) return false;
        const std::uint8_t* type = bytes + at + 4;
        const std::uint8_t* body = type + 4;
        if (crc32(0, type, length + 4) != bigEndian(body + length)) return false;
        at += std::size_t(length) + 12;
        if (!header) {
            // 8-bit RGBA, deflate, adaptive filters, not interlaced.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || body[8] != 8 || body[9] != 6 || body[10] != 0 ||
                body[11] != 0 || body[12] != 0)
                return false;
            out.width = bigEndian(body);
            out.height = bigEndian(body + 4);
            header = true;
        } else if (std::memcmp(type, banded::CHUNK, 4) == 0) {
            if (band || !idat.empty()) return false;
            band = body;
            bandSize = length;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One run of IDAT chunks, as the format asks.
            if (!idat.empty() && idat.back().first + idat.back().second + 12 != body) return false;
            idat.emplace_back(body, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else {
            // Anything else, a palette, a gamma or a text, is the general path's to judge.
            return false;
        }
    }
    if (!band || idat.empty() || out.width == 0 || out.height == 0 || out.width > MAX_SIDE || out.height > MAX_SIDE)
        return false;
    if (bandSize < 8 || bandSize % 4 != 0) return false;
    out.bandRows = bigEndian(band);
    if (out.bandRows == 0) return false;
    const std::size_t count = bandSize / 4 - 1;
    if (count != (std::uint64_t(out.height) + out.bandRows - 1) / out.bandRows) return false;
    if (idat.size() == 1) {
        out.data = idat[0].first;
        out.size = idat[0].second;
    } else {
        for (auto [first, length] : idat) out.gathered.insert(out.gathered.end(), first, first + length);
        out.data = out.gathered.data();
        out.size = out.gathered.size();
    }
    // The zlib header: deflate, a window the format allows, no preset dictionary; the Adler-32 at the end.
    if (out.size < 6 || (out.data[0] & 0x0F) != 8 || (out.data[0] >> 4) > 7 || (out.data[1] & 0x20) != 0 ||
        (out.data[0] * 256u + out.data[1]) % 31 != 0)
        return false;
    out.offsets.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        out.offsets[i] = bigEndian(band + 4 + 4 * i);
        if (i == 0 ? out.offsets[i] != 2 : out.offsets[i] <= out.offsets[i - 1]) return false;
    }
    return out.offsets.back() < out.size - 4;
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Reverses one row's filter into out; prior is the row above as decoded, or null above the picture.
bool unfilter(int filter, const std::uint8_t* raw, std::uint8_t* out, const std::uint8_t* prior, std::size_t n) {
    constexpr std::size_t BPP = 4;
    switch (filter) {
    case 0: std::memcpy(out, raw, n); return true;
    case 1:
        for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(raw[i] + (i >= BPP ? out[i - BPP] : 0));
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(raw[i] + (prior ? prior[i] : 0));
        return true;
    case 3:
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned left = i >= BPP ? out[i - BPP] : 0, up = prior ? prior[i] : 0;
            out[i] = std::uint8_t(raw[i] + (left + up) / 2);
        }
        return true;
    case 4:
        for (std::size_t i = 0; i < n; ++i) {
            const int left = i >= BPP ? out[i - BPP] : 0, up = prior ? prior[i] : 0;
            const int corner = i >= BPP && prior ? prior[i - BPP] : 0;
            out[i] = std::uint8_t(raw[i] + paeth(left, up, corner));
        }
        return true;
    default: return false;
    }
}

struct BandResult {
    uLong adler = 0;
    std::size_t length = 0;
};

// Inflates one band from its own offset and unfilters its rows into the bitmap. Its first row may look at the
// row above only when that row is the picture's edge.
bool decodeBand(const Layout& layout, std::size_t index, Bitmap& into, BandResult& result) {
    const std::size_t rowBytes = std::size_t(layout.width) * 4, stride = rowBytes + 1;
    const std::uint32_t firstRow = std::uint32_t(index) * layout.bandRows;
    const std::uint32_t rows = std::min(layout.bandRows, layout.height - firstRow);
    const bool last = index + 1 == layout.offsets.size();
    const std::size_t begin = layout.offsets[index];
    const std::size_t end = last ? layout.size - 4 : layout.offsets[index + 1];
    const std::size_t expected = std::size_t(rows) * stride;

    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(layout.data + begin);
    stream.avail_in = static_cast<uInt>(end - begin);
    // A few rows at a time: unfiltering copies them into the bitmap.
    std::vector<std::uint8_t> scratch(std::max<std::size_t>(stride, 65536 / stride * stride) + 1);
    std::size_t held = 0, produced = 0;
    std::uint32_t row = 0;
    uLong adler = adler32(0, nullptr, 0);
    bool ok = true, streamEnd = false;
    while (ok) {
        // Room for one byte more than the band holds, so a band too long shows.
        stream.next_out = scratch.data() + held;
        stream.avail_out = static_cast<uInt>(std::min(scratch.size() - held, expected + 1 - produced));
        const uInt room = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            ok = false;
            break;
        }
        const std::size_t got = room - stream.avail_out;
        adler = adler32(adler, scratch.data() + held, static_cast<uInt>(got));
        produced += got;
        held += got;
        if (produced > expected) {
            ok = false;
            break;
        }
        std::size_t used = 0;
        for (; held - used >= stride; used += stride, ++row) {
            const std::uint8_t* raw = scratch.data() + used;
            const std::uint32_t y = firstRow + row;
            if (row == 0 && y > 0 && raw[0] > 1) {
                ok = false;
                break;
            }
            std::uint8_t* out = into.data() + std::size_t(y) * rowBytes;
            if (!unfilter(raw[0], raw + 1, out, row > 0 ? out - rowBytes : nullptr, rowBytes)) {
                ok = false;
                break;
            }
        }
        std::memmove(scratch.data(), scratch.data() + used, held - used);
        held -= used;
        if (status == Z_STREAM_END) {
            streamEnd = true;
            break;
        }
        if (stream.avail_in == 0 && got == 0) break;
        if (status == Z_BUF_ERROR && got == 0) {
            ok = false;
            break;
        }
    }
    inflateEnd(&stream);
    // Every byte of the band read, every row of it made, and the stream's end exactly where the last band ends.
    if (!ok || produced != expected || row != rows || stream.avail_in != 0 || streamEnd != last) return false;
    result.adler = adler;
    result.length = expected;
    return true;
}

}  // namespace

std::shared_ptr<Bitmap> decodeBandedPng(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes) return nullptr;
    Layout layout;
    if (!readLayout(bytes, size, layout)) return nullptr;
    // Each band writes every pixel of its rows, or the bitmap is thrown away.
    auto bitmap = Bitmap::unfilled(static_cast<int>(layout.width), static_cast<int>(layout.height));
    std::vector<BandResult> results(layout.offsets.size());
    std::atomic<bool> failed{false};
    bandWorkers::run(static_cast<int>(layout.offsets.size()), [&](int i) {
        if (failed.load(std::memory_order_relaxed)) return;
        if (!decodeBand(layout, std::size_t(i), *bitmap, results[std::size_t(i)])) failed = true;
    });
    if (failed) return nullptr;
    uLong adler = results[0].adler;
    for (std::size_t i = 1; i < results.size(); ++i)
        adler = adler32_combine(adler, results[i].adler, static_cast<z_off_t>(results[i].length));
    if (adler != bigEndian(layout.data + layout.size - 4)) return nullptr;
    return bitmap;
}

}  // namespace platform
