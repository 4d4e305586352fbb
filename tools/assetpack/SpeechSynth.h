#pragma once

#include <string>
#include <vector>

namespace assetpack {

// Speaks one line of Swedish text with the espeak-ng program: mono samples in -1..1 at sampleRate, with a short
// breath of quiet before and after, the loudest peak at 0.8. The same text always gives the same samples; any
// thread may call it. Throws std::runtime_error when the program or its Swedish voice is missing.
std::vector<float> speakSwedish(const std::string& line, int sampleRate);

}  // namespace assetpack
