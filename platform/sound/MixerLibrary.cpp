/*
 * Loads the SDL_mixer shared library at run time and fills a table of its functions. get() does
 * this on its first call and gives every later caller the same outcome, a failure included.
 */
#include "platform/sound/MixerLibrary.h"

#include <mutex>

#include "platform/core/SharedLibrary.h"

namespace platform {

namespace {

bool open(MixerLibrary& mix) {
    static const SharedLibrary library("libSDL2_mixer-2.0.so.0");
    // Stops at the first symbol that fails to bind; the table may then be half filled, and get()
    // hides it behind null.
    return library && library.bind("Mix_Init", mix.init) && library.bind("Mix_OpenAudio", mix.openAudio) &&
           library.bind("Mix_CloseAudio", mix.closeAudio) && library.bind("Mix_QuerySpec", mix.querySpec) &&
           library.bind("Mix_AllocateChannels", mix.allocateChannels) &&
           library.bind("Mix_LoadWAV_RW", mix.loadWavRw) && library.bind("Mix_FreeChunk", mix.freeChunk) &&
           library.bind("Mix_PlayChannel", mix.playChannel) && library.bind("Mix_HaltChannel", mix.haltChannel) &&
           library.bind("Mix_Volume", mix.volume) && library.bind("Mix_Pause", mix.pause) &&
           library.bind("Mix_Resume", mix.resume);
}

}  // namespace

const MixerLibrary* MixerLibrary::get() {
    static MixerLibrary mix{};
    static bool opened = false;
    static std::once_flag once;
    std::call_once(once, [] { opened = open(mix); });
    return opened ? &mix : nullptr;
}

}  // namespace platform
