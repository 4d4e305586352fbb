/*
 * Turns encoded sound bytes into a mixer chunk and works out its playing time. decode() opens the
 * audio device first, because SDL_mixer converts samples to the device's format while loading; the
 * resulting object owns the chunk and frees it in its destructor.
 */
#include "platform/sound/SoundData.h"

#include <SDL.h>
#include <climits>

#include "platform/core/Trace.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/MixerLibrary.h"

namespace platform {

SoundData::SoundData(Token, Mix_Chunk* chunk, std::string name, double lengthSeconds)
    : _chunk(chunk), _name(std::move(name)), _lengthSeconds(lengthSeconds) {}

SoundData::~SoundData() {
    // SDL_mixer halts any channel still playing the chunk before freeing it.
    if (_chunk) MixerLibrary::get()->freeChunk(_chunk);
}

std::shared_ptr<SoundData> SoundData::decode(const std::uint8_t* bytes, std::size_t size, std::string name) {
    // SDL takes the size as an int, so a larger buffer is refused before the cast.
    if (!bytes || size == 0 || size > std::size_t(INT_MAX)) {
        traceValues("Sound: no data for", name);
        return nullptr;
    }
    AudioDevice& device = AudioDevice::instance();
    if (!device.ensureOpen()) {
        traceValues("Sound: cannot decode without audio output:", name);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // Closed here: SDL_mixer does not free the source on every failure path.
    Mix_Chunk* chunk = rw ? MixerLibrary::get()->loadWavRw(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
        traceValues("Sound: cannot decode", name, Mix_GetError());
        return nullptr;
    }
    // alen counts converted bytes: 352800 at 176400 bytes per second last 2 seconds.
    double seconds = double(chunk->alen) / double(device.bytesPerSecond());
    return std::make_shared<SoundData>(Token{}, chunk, std::move(name), seconds);
}

}  // namespace platform
