/*
 * Looks up the GL sync functions through SDL at run time and uses them to hold one fence, that of
 * the latest frame. Each submission waits for the previous fence, deletes it and sets a new one.
 */
#include "platform/display/FrameFence.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr unsigned GL_VERSION_NAME = 0x1F02;
constexpr unsigned SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
constexpr unsigned SYNC_FLUSH_COMMANDS_BIT = 0x1;
// The wait takes nanoseconds, so this is in effect no time limit.
constexpr std::uint64_t TIMEOUT_IGNORED = ~std::uint64_t(0);

// GL hands out entry points for functions the context lacks, so the version decides.
bool contextHasFences() {
    auto getString = reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const char* version = reinterpret_cast<const char*>(getString(GL_VERSION_NAME));
    if (!version) return false;
    const char* es = "OpenGL ES ";
    const bool isEs = std::strncmp(version, es, std::strlen(es)) == 0;
    int major = 0, minor = 0;
    // "OpenGL ES 3.2" is read after its prefix and "4.6.0" from the start, giving 3.2 and 4.6;
    // text without two numbers there counts as no fences.
    if (std::sscanf(isEs ? version + std::strlen(es) : version, "%d.%d", &major, &minor) != 2) return false;
    if (isEs) return major >= 3;
    return major > 3 || (major == 3 && minor >= 2) || SDL_GL_ExtensionSupported("GL_ARB_sync");
}

}  // namespace

FrameFence::FrameFence() {
    if (!SDL_GL_GetCurrentContext() || !contextHasFences()) return;
    auto fence = reinterpret_cast<decltype(_fence)>(SDL_GL_GetProcAddress("glFenceSync"));
    auto wait = reinterpret_cast<decltype(_wait)>(SDL_GL_GetProcAddress("glClientWaitSync"));
    auto remove = reinterpret_cast<decltype(_delete)>(SDL_GL_GetProcAddress("glDeleteSync"));
    // The members are set all together or not at all, so testing _fence alone vouches for the
    // other two.
    if (!fence || !wait || !remove) return;
    _fence = fence;
    _wait = wait;
    _delete = remove;
}

FrameFence::~FrameFence() {
    if (_pending) _delete(_pending);
}

void FrameFence::frameSubmitted() {
    if (!_fence) return;
    if (_pending) {
        // The flush bit sends the fence to the GPU if it is still queued; otherwise the wait might
        // never end.
        _wait(_pending, SYNC_FLUSH_COMMANDS_BIT, TIMEOUT_IGNORED);
        _delete(_pending);
    }
    _pending = _fence(SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace platform
