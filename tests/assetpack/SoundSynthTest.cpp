/*
 * Synthesizes short effects, voices and music and measures the samples instead of listening to
 * them: length, peak, and loudness as root mean square over all or part of a sound. Windows of a
 * fixed length show how loudness changes over time, which is how pauses and fades are found. The
 * last test sends an effect on through the MP3 encoder and inspects the bytes.
 */
#include "tools/assetpack/SoundSynth.h"

#include <cmath>
#include <gtest/gtest.h>

#include "tools/assetpack/Mp3Encoder.h"

using namespace assetpack;

namespace {

// Takes a start and a count, not an end. The caller must keep from + count within the samples and
// count above 0, since neither is checked.
double rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

SoundEntry sound(std::string path, double seconds, SoundKind kind, std::string style) {
    SoundEntry entry;
    entry.path = std::move(path);
    entry.seconds = seconds;
    entry.kind = kind;
    entry.style = std::move(style);
    return entry;
}

}  // namespace

TEST(SoundSynth, EveryKindHasItsExactLengthAndIsNeverSilentOrHarsh) {
    // The lengths run from 0.01 to 10 seconds, so that very short sounds are held to the same
    // limits as long ones.
    const SoundEntry cases[] = {
        sound("audio/sfx/generic_button_bassy.mp3", 0.4, SoundKind::Effect, ""),
        sound("audio/sfx/clothes_on.mp3", 0.7, SoundKind::Effect, ""),
        sound("audio/sfx/pling.mp3", 1.2, SoundKind::Effect, "chime"),
        sound("audio/sfx/tick.mp3", 0.01, SoundKind::Effect, "click"),
        sound("audio/vo/vo_level_3.mp3", 6.0, SoundKind::Voice, ""),
        sound("audio/vo/vo_short.mp3", 0.2, SoundKind::Voice, ""),
        sound("audio/music/Mix_Juldur_01.mp3", 10.0, SoundKind::Music, ""),
    };
    for (const SoundEntry& desc : cases) {
        const auto samples = synthesizeSound(desc);
        // Rounds to the nearest sample, so a length that is off by even one sample fails.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::llround(desc.seconds * SAMPLE_RATE))) << desc.path;
        float peak = 0;
        for (float v : samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f) << desc.path;
        EXPECT_LE(peak, 0.6f) << desc.path << ": soft sounds leave headroom";
        // A single spike would satisfy the peak limits; the mean over the whole sound would not.
        EXPECT_GT(rms(samples, 0, samples.size()), 0.01) << desc.path;
    }
}

TEST(SoundSynth, MusicLoopsJoinWithoutAClickOrAFade) {
    const SoundEntry desc = sound("audio/music/loop.mp3", 7.5, SoundKind::Music, "");
    const auto s = synthesizeSound(desc);
    const std::size_t n = s.size();
    // Across the seam the wave moves no more than it does anywhere inside the loop.
    float largestStep = 0;
    // The loudest movement inside the loop sets the limit for the jump from the last sample back
    // to the first.
    for (std::size_t i = 1; i < n; ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s[0] - s[n - 1]), largestStep);
    // Both ends play at full strength: a loop that faded would dip each time round.
    const std::size_t window = SAMPLE_RATE / 5;
    const double whole = rms(s, 0, n);
    // A fade in would leave the first fifth of a second far below the average. 0.4 still allows
    // for music that is naturally uneven.
    EXPECT_GT(rms(s, 0, window), 0.4 * whole);
    EXPECT_GT(rms(s, n - window, window), 0.4 * whole);
    // The beats come in whole groups of four, so the loop does not restart in the middle of a
    // group.
    EXPECT_EQ(loopBeats(7.5) % 4, 0);
}

TEST(SoundSynth, VoicesPauseBetweenPhrases) {
    const auto s = synthesizeSound(sound("audio/vo/vo_intro.mp3", 8.0, SoundKind::Voice, ""));
    // A window is a twentieth of a second, so 8 seconds give 160 of them.
    const std::size_t window = SAMPLE_RATE / 20;
    int quiet = 0, loud = 0;
    const double whole = rms(s, 0, s.size());
    for (std::size_t i = 0; i + window <= s.size(); i += window) {
        const double r = rms(s, i, window);
        // The comparison adds 0 or 1. Windows between the two limits count as neither quiet nor
        // loud.
        quiet += r < 0.1 * whole;
        loud += r > 0.5 * whole;
    }
    // At least 6 quiet windows make 0.3 seconds of pause, and at least 41 loud ones make about 2
    // seconds of voice.
    EXPECT_GT(quiet, 5);
    EXPECT_GT(loud, 40);
}

TEST(Mp3Encoder, WritesConstantRateFramesWithAnInfoTag) {
    const auto bytes =
        encodeMp3(synthesizeSound(sound("audio/sfx/x.mp3", 1.0, SoundKind::Effect, "")), SAMPLE_RATE, 64);
    // Must stop here on a short result, because the first 200 bytes are copied below.
    ASSERT_GT(bytes.size(), 1000u);
    // MPEG-1 layer III frame sync, and the encoder's tag in the first frame for gapless decoding.
    EXPECT_EQ(bytes[0], 0xFF);
    // The mask drops the lowest bit, which only tells whether a checksum follows, so 0xFA and 0xFB
    // both pass.
    EXPECT_EQ(bytes[1] & 0xFE, 0xFA);
    const std::string head(bytes.begin(), bytes.begin() + 200);
    EXPECT_NE(head.find("Info"), std::string::npos);
    // 64 kbit/s for a second, give or take the tag frame and the encoder's padding.
    EXPECT_NEAR(static_cast<double>(bytes.size()), 8000.0, 1200.0);
}
