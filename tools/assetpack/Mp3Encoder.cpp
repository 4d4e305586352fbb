#include "tools/assetpack/Mp3Encoder.h"

#include <algorithm>
#include <lame/lame.h>
#include <mutex>
#include <stdexcept>

namespace assetpack {

namespace {
// The encoder fills shared tables the first time it is set up.
std::mutex g_setupMutex;
}  // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, int sampleRate, int kbps) {
    lame_t lame = nullptr;
    {
        std::lock_guard lock(g_setupMutex);
        lame = lame_init();
        if (!lame) throw std::runtime_error("mp3: cannot start the encoder");
        lame_set_num_channels(lame, 1);
        lame_set_mode(lame, MONO);
        lame_set_in_samplerate(lame, sampleRate);
        lame_set_out_samplerate(lame, sampleRate);
        lame_set_VBR(lame, vbr_off);
        lame_set_brate(lame, kbps);
        lame_set_quality(lame, 3);
        lame_set_bWriteVbrTag(lame, 1);
        if (lame_init_params(lame) < 0) {
            lame_close(lame);
            throw std::runtime_error("mp3: bad encoder settings");
        }
    }
    std::vector<std::uint8_t> out;
    constexpr std::size_t CHUNK = 1152 * 16;
    // The encoder's own bound for one call: 1.25 bytes a sample plus 7200.
    std::vector<unsigned char> buffer(CHUNK * 5 / 4 + 7200);
    for (std::size_t at = 0; at < samples.size(); at += CHUNK) {
        const int count = static_cast<int>(std::min(CHUNK, samples.size() - at));
        const int written = lame_encode_buffer_ieee_float(lame, samples.data() + at, nullptr, count, buffer.data(),
                                                          static_cast<int>(buffer.size()));
        if (written < 0) {
            lame_close(lame);
            throw std::runtime_error("mp3: encoding failed");
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (flushed > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);
    // The encoder left room for the info tag in the first frame; fill it now that the length is known.
    unsigned char tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    lame_close(lame);
    if (out.empty()) throw std::runtime_error("mp3: nothing encoded");
    return out;
}

}  // namespace assetpack
