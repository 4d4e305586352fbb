#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class Bitmap;

// A large PNG of the pack is compressed in bands of rows that inflate on their own: the compressor's window is
// reset at each band's first row, and that row is filtered without the row above (None or Sub). A private
// chunk before the first IDAT gives the band height and each band's byte offset in the IDAT data, big-endian,
// 4 bytes each; other readers skip it and read the file as any other PNG.
namespace banded {
inline constexpr char CHUNK[] = "baND";
}

// Decodes an 8-bit RGBA PNG that carries a consistent band chunk, its bands in parallel, straight into the
// bitmap. Null for any other file and for any inconsistency found on the way (an offset, a band's length, its
// first row's filter, a checksum): the caller then decodes the whole file the usual way.
std::shared_ptr<Bitmap> decodeBandedPng(const std::uint8_t* bytes, std::size_t size);

}  // namespace platform
