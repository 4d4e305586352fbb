#pragma once

#include <cstdint>
#include <vector>

namespace soundtest {

// A mono 16-bit WAV of a soft tone: its length is exact, unlike an MP3's.
std::vector<std::uint8_t> makeWav(double seconds, int rate = 44100);
// The same tone as a constant-bit-rate MP3, like the game's own files.
std::vector<std::uint8_t> makeMp3(double seconds, int rate = 44100);

}  // namespace soundtest
