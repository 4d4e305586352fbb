// Pictures written in bands: the decoder takes their bands in parallel and must give the pixels any reader gives
// the same file; a band chunk that does not fit the data is never trusted.
#include "platform/image/BandedPng.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "platform/image/Bitmap.h"
#include "platform/image/PngDecode.h"

#include "PackFiles.h"
#include "tools/assetpack/ImageFile.h"

using assetpack::Canvas;
using platform::Bitmap;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Smooth runs, where the encoder picks Up and Sub, broken by noise, with every alpha.
Canvas fixture(int w, int h) {
    Canvas canvas(w, h);
    // The noise is computed from a fixed start in unsigned arithmetic that wraps, so the picture
    // is the same on each run.
    std::uint32_t noise = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise = noise * 1103515245u + 12345u;
            std::uint8_t* p = canvas.at(x, y);
            // Splits the picture into blocks 5 wide and 3 high and makes one block in four along a
            // row rough: x 0 to 4 in the top row of blocks, then x 20 to 24.
            const bool rough = (x / 5 + y / 3) % 4 == 0;
            p[0] = std::uint8_t(x * 7 + y);
            p[1] = std::uint8_t(rough ? noise >> 16 : y * 5);
            p[2] = std::uint8_t(x * y);
            p[3] = std::uint8_t(rough ? noise >> 24 : 255 - y);
        }
    return canvas;
}

// A PNG chunk without its length and CRC. Both are worked out again by assemble(), so a test can
// change the body freely.
struct Chunk {
    std::string type;
    Bytes body;
};

// Each byte is widened to unsigned before the shift, because a byte above 127 moved up 24 bits
// would not fit an int.
std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void putBigEndian(Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// Skips the 8-byte signature, then steps from chunk to chunk: 4 bytes of length, 4 of type, n of
// body and 4 of CRC, hence 12 + n. It expects a whole file and does not compare the CRC.
std::vector<Chunk> chunks(const Bytes& file) {
    std::vector<Chunk> out;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t n = bigEndian(&file[at]);
        out.push_back({std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8),
                       Bytes(file.begin() + long(at) + 8, file.begin() + long(at) + 8 + n)});
        at += 12 + n;
    }
    return out;
}

Bytes assemble(const std::vector<Chunk>& chunks) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        putBigEndian(out, std::uint32_t(c.body.size()));
        // The CRC covers type and body but not the length, so its start is taken after the length
        // is written.
        const std::size_t start = out.size();
        out.insert(out.end(), c.type.begin(), c.type.end());
        out.insert(out.end(), c.body.begin(), c.body.end());
        putBigEndian(out, std::uint32_t(crc32(0, &out[start], uInt(out.size() - start))));
    }
    return out;
}

// Gives a reference into the list, so an assignment to its body edits the chunk in place. It holds
// only until the list changes size.
Chunk& find(std::vector<Chunk>& all, const std::string& type) {
    for (Chunk& c : all)
        if (c.type == type) return c;
    throw std::runtime_error("no " + type);
}

// The inverse of fromWords(). Up to three bytes left over at the end are ignored.
std::vector<std::uint32_t> words(const Bytes& body) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i + 4 <= body.size(); i += 4) out.push_back(bigEndian(&body[i]));
    return out;
}

Bytes fromWords(const std::vector<std::uint32_t>& values) {
    Bytes out;
    for (std::uint32_t v : values) putBigEndian(out, v);
    return out;
}

// The canvas in bands of stored (uncompressed) deflate blocks, each row filtered as filterOf(y) says, so a
// test can write filters the encoder never would.
Bytes storedBands(const Canvas& canvas, int bandRows, int (*filterOf)(int y)) {
    const std::size_t rowBytes = std::size_t(canvas.width()) * 4;
    // The two bytes of the zlib header, so the first band starts at offset 2.
    Bytes idat = {0x78, 0x01};
    // The band chunk's words: the rows per band, then one offset into the IDAT body for each band.
    std::vector<std::uint32_t> layout = {std::uint32_t(bandRows)};
    uLong adler = adler32(0, nullptr, 0);
    for (int y0 = 0; y0 < canvas.height(); y0 += bandRows) {
        layout.push_back(std::uint32_t(idat.size()));
        Bytes band;
        for (int y = y0; y < std::min(canvas.height(), y0 + bandRows); ++y) {
            const int filter = filterOf(y);
            band.push_back(std::uint8_t(filter));
            const std::uint8_t* row = canvas.at(0, y);
            // Taken from the canvas even on a band's first row, so a filter that looks up can
            // reach across a band's edge when a test asks for it.
            const std::uint8_t* above = y > 0 ? canvas.at(0, y - 1) : nullptr;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The neighbours are the same byte of the pixel to the left, the one above and the
                // one above left, four bytes to a pixel. Beyond the picture they count as 0.
                const int a = i >= 4 ? row[i - 4] : 0, b = above ? above[i] : 0, c = i >= 4 && above ? above[i - 4] : 0;
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Indexed by PNG filter type: None, Sub, Up, Average, Paeth. Paeth takes the
                // neighbour nearest to a + b - c, ties going to a, then b. With a 10, b 20 and c
                // 15 the estimate is 15, so c is taken.
                const int predicted[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
                // The difference wraps to a byte: 5 minus a prediction of 10 is stored as 251, and
                // adding 10 back gives 5 again.
                band.push_back(std::uint8_t(row[i] - predicted[filter]));
            }
        }
        const bool last = y0 + bandRows >= canvas.height();
        // A stored block has a 16-bit length, so a band may be at most 65535 bytes. Ten rows of 19
        // pixels take 10 * (1 + 76) = 770.
        const std::uint16_t n = std::uint16_t(band.size());
        // The stored block's header: the final-block flag, the length with its low byte first,
        // then the length's complement. For 770 these are 2, 3 and 253, 252.
        idat.insert(idat.end(), {std::uint8_t(last ? 1 : 0), std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n),
                                 std::uint8_t(~n >> 8)});
        idat.insert(idat.end(), band.begin(), band.end());
        // Runs on across the bands over the filtered rows, without the block headers, because
        // zlib's checksum is over the uncompressed stream as a whole.
        adler = adler32(adler, band.data(), uInt(band.size()));
    }
    putBigEndian(idat, std::uint32_t(adler));
    Bytes header;
    putBigEndian(header, std::uint32_t(canvas.width()));
    putBigEndian(header, std::uint32_t(canvas.height()));
    // 8 bits per channel, colour type 6 (RGBA), standard compression and filtering, not
    // interlaced.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    return assemble({{"IHDR", header}, {platform::banded::CHUNK, fromWords(layout)}, {"IDAT", idat}, {"IEND", {}}});
}

Bytes pixelsOf(const std::shared_ptr<Bitmap>& bitmap) {
    // A refused decode becomes an empty list, which differs from a real canvas but equals another
    // refused decode.
    if (!bitmap) return {};
    return Bytes(bitmap->data(), bitmap->data() + std::size_t(bitmap->width()) * bitmap->height() * 4);
}

// What a reader that knows nothing of bands makes of the file.
Bytes withoutBands(const Bytes& file) {
    std::vector<Chunk> all = chunks(file);
    // Only the band chunk goes; the image data stays byte for byte as it was.
    std::erase_if(all, [](const Chunk& c) { return c.type == platform::banded::CHUNK; });
    const Bytes plain = assemble(all);
    return pixelsOf(platform::decodePlainPng(plain.data(), plain.size()));
}

}  // namespace

// Each file is read twice, through its bands and with the band chunk taken out, and both must give
// the canvas back.
TEST(BandedPng, BandsOfAnyHeightDecodeToTheCanvas) {
    struct Case {
        const char* name;
        int width, height, bandRows;
    };
    const Case cases[] = {
        {"one band", 19, 23, 64},
        {"bands that divide the height", 19, 32, 8},
        {"a short last band", 19, 37, 10},
        {"a band per row", 7, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas canvas = fixture(c.width, c.height);
        const Bytes file = assetpack::encodeBandedPng(canvas, c.bandRows);
        std::vector<Chunk> all = chunks(file);
        // One word for the band height and one per band, rounded up: 37 rows in bands of 10 make 4
        // bands, so 5 words.
        EXPECT_EQ(words(find(all, platform::banded::CHUNK).body).size(),
                  std::size_t(1 + (c.height + c.bandRows - 1) / c.bandRows));
        EXPECT_EQ(pixelsOf(platform::decodeBandedPng(file.data(), file.size())), canvas.pixels());
        EXPECT_EQ(withoutBands(file), canvas.pixels());
    }
}

TEST(BandedPng, AChunkThatDoesNotFitTheDataIsNeverTrusted) {
    const Canvas canvas = fixture(19, 37);
    const Bytes good = assetpack::encodeBandedPng(canvas, 10);
    struct Case {
        const char* name;
        Bytes file;
    };
    // Applies one edit to a good file's band words or image data and rebuilds it with fresh CRCs,
    // so the file is at odds with itself only in what was edited.
    auto lie = [&](const char* name, auto edit) {
        std::vector<Chunk> all = chunks(good);
        std::vector<std::uint32_t> layout = words(find(all, platform::banded::CHUNK).body);
        edit(layout, find(all, "IDAT").body);
        find(all, platform::banded::CHUNK).body = fromWords(layout);
        return Case{name, assemble(all)};
    };
    using Words = std::vector<std::uint32_t>;
    // The good layout holds 10 and four offsets, for bands of 10, 10, 10 and 7 rows. Saying 9
    // rows, for example, would call for five bands where four are listed. In the last case row 20
    // opens the third band with the Up filter, which needs a row of the second.
    const Case cases[] = {
        lie("offsets out of order", [](Words& w, Bytes&) { std::swap(w[2], w[3]); }),
        lie("an offset past the data", [](Words& w, Bytes& idat) { w.back() = std::uint32_t(idat.size()); }),
        lie("an offset inside a band", [](Words& w, Bytes&) { w[2] += 1; }),
        lie("a band missing", [](Words& w, Bytes&) { w.pop_back(); }),
        lie("a band too many", [](Words& w, Bytes& idat) { w.push_back(std::uint32_t(idat.size() - 5)); }),
        lie("bands taller than said", [](Words& w, Bytes&) { w[0] = 9; }),
        lie("no band height", [](Words& w, Bytes&) { w = {0}; }),
        lie("a wrong checksum", [](Words&, Bytes& idat) { idat.back() ^= 1; }),
        {"a band's first row filtered against the row above",
         storedBands(canvas, 10, [](int y) { return y == 20 ? 2 : 0; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(platform::decodeBandedPng(c.file.data(), c.file.size()));
        // Whatever the chunk says, the picture is what a reader without bands makes of it.
        EXPECT_EQ(pixelsOf(Bitmap::decode(c.file.data(), c.file.size())), withoutBands(c.file));
    }
}

TEST(BandedPng, EveryFilterInsideABandIsUndone) {
    // The pack's encoder writes None, Sub and Up; a band's later rows may use any of the five.
    const Canvas canvas = fixture(19, 37);
    // Rows 0, 10, 20 and 30 open bands and take None or Sub in turn, which need no row above. The
    // others take y % 5, so row 13 is Average and row 14 is Paeth.
    const Bytes file = storedBands(canvas, 10, [](int y) { return y % 10 == 0 ? y / 10 % 2 : y % 5; });
    EXPECT_EQ(pixelsOf(platform::decodeBandedPng(file.data(), file.size())), canvas.pixels());
}

TEST(BandedPng, CutFilesAreRefusedWithoutReadingPastThem) {
    const Bytes file = assetpack::encodeBandedPng(fixture(19, 37), 10);
    // The signature and IHDR take 33 bytes, so 40 ends inside the next chunk's first bytes. IEND
    // is 12 bytes long, so losing 13 also cuts the chunk before it, and losing 1 cuts IEND itself.
    for (std::size_t cut : {std::size_t(40), file.size() / 2, file.size() - 13, file.size() - 1}) {
        EXPECT_FALSE(platform::decodeBandedPng(file.data(), cut)) << cut;
        EXPECT_FALSE(platform::decodePlainPng(file.data(), cut)) << cut;
    }
}

// Every large picture of the pack is in bands; those at 2x, the largest, give through them the pixels the
// general decoder gives (the pictures at 1x are the same art from the same encoder).
TEST(BandedPng, ThePacksLargePicturesDecodeThroughTheirBandsAsAnyReaderReadsThem) {
    std::vector<std::string> faults;
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DUVA_SHARE_DIR)) {
        if (entry.path().extension() != ".png") continue;
        const Bytes file = packfiles::readBytes(entry.path());
        // Width and height open the IHDR body, at bytes 16 and 20: 8 of signature, 4 of length and
        // 4 of type come before them.
        const std::uint64_t decoded = std::uint64_t(bigEndian(&file[16])) * bigEndian(&file[20]) * 4;
        const std::vector<Chunk> all = chunks(file);
        const bool banded =
            std::any_of(all.begin(), all.end(), [](const Chunk& c) { return c.type == platform::banded::CHUNK; });
        // A fault either way. The limit is 1 MiB of decoded pixels, which a 512 by 512 picture
        // just reaches with its 512 * 512 * 4 bytes.
        if (banded != (decoded >= (1u << 20)))
            faults.push_back(entry.path().string() + (banded ? ": small, in bands" : ": not in bands"));
        if (!banded || entry.path().parent_path().filename() != "2x") continue;
        ++compared;
        auto bitmap = platform::decodeBandedPng(file.data(), file.size());
        SDL_Surface* loaded = IMG_Load(entry.path().c_str());
        // Brought to R, G, B, A byte order, whatever format the loader chose, so the bytes can be
        // compared directly.
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        bool same = bitmap && rgba && rgba->w == bitmap->width() && rgba->h == bitmap->height();
        // Compared row by row because the surface's pitch may be wider than its pixels. Testing
        // same first keeps the loop from touching a missing surface or bitmap.
        for (int y = 0; same && y < rgba->h; ++y)
            same = std::memcmp(static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                               bitmap->data() + std::size_t(y) * bitmap->width() * 4, std::size_t(rgba->w) * 4) == 0;
        if (!same) faults.push_back(entry.path().string() + (bitmap ? ": other pixels" : ": bands refused"));
        // SDL_FreeSurface() accepts null, so a failed load needs no branch of its own.
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
    // A folder without a banded 2x picture would otherwise pass with nothing compared.
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << (faults.empty() ? "" : faults.front());
}
