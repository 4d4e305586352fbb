/*
 * Opens SDL's audio output through SDL_mixer once per process and hands out mixer channels by
 * number. ensureOpen() makes one attempt and remembers the outcome; a success also registers
 * closeAtExit(), which shuts the output down again. acquireChannel() goes through ensureOpen()
 * first, so a caller need not open the device itself. One mutex guards the opening, the closing
 * and the table of used channels.
 */
#include "platform/sound/AudioDevice.h"

#include <SDL.h>
#include <cstdlib>

#include "platform/core/Trace.h"
#include "platform/sound/MixerLibrary.h"

namespace platform {

AudioDevice& AudioDevice::instance() {
    static AudioDevice device;
    return device;
}

bool AudioDevice::tryOpen(const MixerLibrary& mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        traceValues("Audio: no audio subsystem:", SDL_GetError());
        return false;
    }
    if (mix.openAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        traceValues("Audio: cannot open the device:", Mix_GetError());
        // Undone so that the second attempt initialises the subsystem anew and picks up the driver
        // hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool AudioDevice::ensureOpen() {
    std::lock_guard lock(_mutex);
    if (_tried) return _open;
    _tried = true;
    const MixerLibrary* mix = MixerLibrary::get();
    if (!mix) {
        trace("Audio: no output at all; sounds will end at once");
        return false;
    }
    bool ok = tryOpen(*mix);
    if (!ok) {
        // Decoding and the sound clock must still work without speakers.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ok = tryOpen(*mix);
    }
    if (!ok) {
        trace("Audio: no output at all; sounds will end at once");
        return false;
    }
    mix->init(MIX_INIT_MP3);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mix->querySpec(&frequency, &format, &channels);
    // For 44100 Hz, 2 channels and 16-bit samples this is 44100 * 2 * 2 = 176400.
    _bytesPerSecond = frequency * channels * int(SDL_AUDIO_BITSIZE(format) / 8);
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    // Nothing of ours uses SDL_mixer's own channel reservation: start from none and grow on demand.
    mix->allocateChannels(0);
    _open = _bytesPerSecond > 0;
    // Registered after the device and library statics exist, so it runs before their destructors.
    std::atexit(&AudioDevice::closeAtExit);
    return _open;
}

void AudioDevice::closeAtExit() {
    AudioDevice& device = instance();
    std::lock_guard lock(device._mutex);
    if (!device._tried) return;
    if (const MixerLibrary* mix = MixerLibrary::get()) {
        mix->haltChannel(-1);
        mix->closeAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device._open = false;
    device._bytesPerSecond = 0;
}

int AudioDevice::acquireChannel() {
    // Must come before the lock: ensureOpen() takes the same non-recursive mutex.
    if (!ensureOpen()) return -1;
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < _channelUsed.size(); ++i) {
        if (!_channelUsed[i]) {
            _channelUsed[i] = true;
            return static_cast<int>(i);
        }
    }
    // Grow in steps so a burst of sounds does not reallocate SDL_mixer's table every time.
    std::size_t grown = _channelUsed.empty() ? 16 : _channelUsed.size() * 2;
    if (MixerLibrary::get()->allocateChannels(static_cast<int>(grown)) != static_cast<int>(grown)) return -1;
    // The first new slot: with 16 in use the table grows to 32 and channel 16 is returned.
    std::size_t channel = _channelUsed.size();
    _channelUsed.resize(grown, false);
    _channelUsed[channel] = true;
    return static_cast<int>(channel);
}

void AudioDevice::releaseChannel(int channel) {
    if (channel < 0) return;
    std::lock_guard lock(_mutex);
    if (static_cast<std::size_t>(channel) < _channelUsed.size()) {
        // Halted before the slot is marked free, so the next owner cannot get a channel that still
        // plays.
        if (_open) MixerLibrary::get()->haltChannel(channel);
        _channelUsed[static_cast<std::size_t>(channel)] = false;
    }
}

}  // namespace platform
