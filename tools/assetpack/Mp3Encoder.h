#pragma once

#include <cstdint>
#include <vector>

namespace assetpack {

// Constant-bit-rate mono MP3. The first frame carries the encoder's info tag (delay and padding), so decoders
// that honour it give back exactly the samples given, and a music loop joins without a gap.
std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps);

}  // namespace assetpack
