#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class Bitmap;

// Decodes an 8-bit RGB or RGBA PNG straight into the bitmap's pixels, so a picture exists once while it loads.
// Returns null for anything else (another format, other depths, colour types or a gamma the general decoder
// would not apply), which the caller then decodes the general way; an error inside such a file also gives null.
// A file in bands decodes them in parallel; should they not add up, the whole file is read as any other.
std::shared_ptr<Bitmap> decodePlainPng(const std::uint8_t* bytes, std::size_t size);

}  // namespace platform
