#pragma once

#include <SDL_mixer.h>

namespace platform {

// SDL_mixer, opened with the audio device rather than linked: its codec libraries are not loaded before the game's
// first line runs, and the device opens beside the window's creation.
struct MixerLibrary final {
    // Opened once, on whichever thread asks first; null when it cannot be (traced).
    static const MixerLibrary* get();

    int (*init)(int flags);
    int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize);
    void (*closeAudio)();
    int (*querySpec)(int* frequency, Uint16* format, int* channels);
    int (*allocateChannels)(int count);
    Mix_Chunk* (*loadWavRw)(SDL_RWops* source, int freeSource);
    void (*freeChunk)(Mix_Chunk* chunk);
    int (*playChannel)(int channel, Mix_Chunk* chunk, int loops);
    int (*haltChannel)(int channel);
    int (*volume)(int channel, int volume);
    void (*pause)(int channel);
    void (*resume)(int channel);
};

}  // namespace platform
