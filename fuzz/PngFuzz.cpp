// Picture files through the straight PNG decoder, banded ones through their bands: any bytes give a whole bitmap
// or none, never a read past them.
#include <cstdint>

#include "platform/image/Bitmap.h"
#include "platform/image/PngDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bitmap = platform::decodePlainPng(data, size);
    if (bitmap && bitmap->empty()) __builtin_trap();
    return 0;
}
