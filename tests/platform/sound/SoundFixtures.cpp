/*
 * Generates short test sounds in memory, so that the tests need no audio files. Both formats start
 * from the same 440 Hz mono samples: the WAV is written out field by field, the MP3 is encoded by
 * LAME.
 */
#include "SoundFixtures.h"

#include <cmath>
#include <lame/lame.h>

namespace soundtest {

namespace {

std::vector<short> tone(double seconds, int rate) {
    // Rounds to the nearest whole sample, so 0.5 s at 44100 Hz is 22050 samples.
    std::vector<short> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(3000.0 * std::sin(2.0 * 3.14159265 * 440.0 * double(i) / rate));
    return samples;
}

// RIFF numbers are little-endian, and shifting gives that order on any machine: 44100 becomes 44
// AC 00 00 in hex.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The tag must have four characters, which is why "fmt " carries a space. The terminating zero is
// not written.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> makeWav(double seconds, int rate) {
    std::vector<short> samples = tone(seconds, rate);
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the samples. Half a second at 44100 Hz gives 36 + 44100 =
    // 44136.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (short s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::vector<std::uint8_t> makeMp3(double seconds, int rate) {
    std::vector<short> samples = tone(seconds, rate);
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    // With the tag on, LAME would put an extra frame at the front that has to be filled in after
    // encoding.
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);
    // LAME's worst case is 1.25 times the samples plus 7200 bytes, and the second 7200 leaves room
    // for the flush.
    std::vector<std::uint8_t> out(samples.size() + samples.size() / 4 + 7200 * 2);
    int n = lame_encode_buffer(lame, samples.data(), samples.data(), static_cast<int>(samples.size()), out.data(),
                               static_cast<int>(out.size()));
    // The encoder holds back samples until it has whole frames. The flush writes the rest straight
    // after the first n bytes, and the resize below cuts the buffer to what was really written.
    int m = lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
    lame_close(lame);
    out.resize(static_cast<std::size_t>(n + m));
    return out;
}

}  // namespace soundtest
