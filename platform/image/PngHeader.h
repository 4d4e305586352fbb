#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::png {

inline constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature and the IHDR chunk's length, type, width and height.
inline constexpr std::size_t SIZE_BYTES = 24;

inline std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

struct Size {
    std::uint32_t width = 0, height = 0;
};

// A PNG's width and height from its first SIZE_BYTES bytes; nothing when they are not a PNG's signature and header.
inline std::optional<Size> readSize(const std::uint8_t* bytes, std::size_t size) {
    if (size < SIZE_BYTES || std::memcmp(bytes, SIGNATURE, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return Size{bigEndian(bytes + 16), bigEndian(bytes + 20)};
}

}  // namespace platform::png
