#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundData.h"

namespace testsupport {

// A mono 16-bit WAV of silence: its decoded length is exact, so sound timings can be asserted to the frame.
inline std::shared_ptr<platform::SoundData> silence(double seconds, const std::string& name) {
    const int rate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::uint8_t> wav(44 + samples * 2, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, 36 + samples * 2);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, samples * 2);
    return platform::SoundData::decode(wav.data(), wav.size(), name);
}

}  // namespace testsupport
