#pragma once

#include <cstdint>

namespace platform {

// Keeps the GPU at most one frame behind. A hidden window's swap waits for nothing, so the main thread can bin
// frames faster than the software rasteriser draws them, and the driver makes a new scene, with memory it keeps,
// for each frame queued. Waiting at each present for the frame before it bounds that queue while the two still
// overlap. Needs the current GL context to offer fences (ES 3, GL 3.2 or ARB_sync); without them it does nothing.
class FrameFence final {
public:
    FrameFence();
    // Deletes the fence still pending; the context must still be current.
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    bool available() const { return _fence != nullptr; }
    // After the frame's commands went to the GPU: waits for the frame before, then fences this one.
    void frameSubmitted();

private:
    using Sync = struct __GLsync*;
    Sync (*_fence)(unsigned condition, unsigned flags) = nullptr;
    unsigned (*_wait)(Sync sync, unsigned flags, std::uint64_t timeout) = nullptr;
    void (*_delete)(Sync sync) = nullptr;
    Sync _pending = nullptr;
};

}  // namespace platform
