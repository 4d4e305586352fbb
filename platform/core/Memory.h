#pragma once

#include <cstddef>

namespace platform {

// Pictures are megabytes each and come and go with every screen. By default the C library keeps what is freed
// (its mmap threshold rises after the first large free, and freed heap stays mapped), so resident memory only grows.

// Every block of at least this many bytes gets pages of its own, which go back to the system when it is freed.
inline constexpr std::size_t LARGE_BLOCK_BYTES = std::size_t(1) << 20;

// Fixes the threshold at LARGE_BLOCK_BYTES; once a process, before large blocks are made.
void tuneAllocator();
// Hands freed heap pages back to the system: after a load or a purge, not in a frame's hot path.
void returnFreedMemory();

}  // namespace platform
