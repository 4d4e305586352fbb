/*
 * Has Swedish lines spoken into sample buffers and checks repeatability, plausible length, peak
 * level and the silence around the voice. Nothing here judges whether the words can be understood.
 */
#include "tools/assetpack/SpeechSynth.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "tools/assetpack/SoundSynth.h"

using namespace assetpack;

namespace {

// Here the third argument is an end, not a count. An empty range gives 0, because the divisor is
// at least 1.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, to - from)));
}

}  // namespace

TEST(SpeechSynth, SpeaksALineAlikeEveryTimeWithQuietEdgesAndRoomToSpare) {
    const std::vector<float> hej = speakSwedish("Hej!", SAMPLE_RATE);
    const std::vector<float> look = speakSwedish("Titta noga på rummet. Snart försvinner saker.", SAMPLE_RATE);
    EXPECT_EQ(look, speakSwedish("Titta noga på rummet. Snart försvinner saker.", SAMPLE_RATE));
    const double seconds = static_cast<double>(look.size()) / SAMPLE_RATE;
    EXPECT_GT(seconds, 2.0);
    EXPECT_LT(seconds, 6.0);
    // Ties length to the text: the two sentences must take over three times as long as the single
    // word.
    EXPECT_GT(look.size(), 3 * hej.size());
    float peak = 0;
    for (float v : look) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.8f, 1e-4f);
    // A breath of quiet at both ends, the voice in between.
    const std::size_t edge = SAMPLE_RATE / 10;
    // Exactly 0, not just quiet: a single non-zero sample in the first or last tenth of a second
    // fails.
    EXPECT_EQ(rms(look, 0, edge), 0.0);
    EXPECT_EQ(rms(look, look.size() - edge, look.size()), 0.0);
    EXPECT_GT(rms(look, edge, look.size() - edge), 0.05);
}
