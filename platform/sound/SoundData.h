#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/LiveCount.h"

struct Mix_Chunk;

namespace platform {

// A decoded sound, ready for the mixer. Immutable once made, so several sounds may share one.
class SoundData final {
public:
    // Decodes MP3 (or anything else SDL_mixer reads into a chunk). Null, with a trace line, when the bytes
    // are not a sound. Opens the audio output on first use.
    static std::shared_ptr<SoundData> decode(const std::uint8_t* bytes, std::size_t size, std::string name);

    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;
    ~SoundData();

    const std::string& name() const { return _name; }
    // Length of one play, from the decoded sample count.
    double lengthSeconds() const { return _lengthSeconds; }
    Mix_Chunk* chunk() const { return _chunk; }
    // Decoded sounds alive now.
    static std::int64_t liveCount() { return LiveCount<SoundData>::live(); }

private:
    struct Token {};

public:
    SoundData(Token, Mix_Chunk* chunk, std::string name, double lengthSeconds);

private:
    [[no_unique_address]] LiveCount<SoundData> _counted;
    Mix_Chunk* _chunk = nullptr;
    std::string _name;
    double _lengthSeconds = 0.0;
};

}  // namespace platform
