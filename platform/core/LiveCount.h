#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// How many instances of Tag live now: a member of the counted class (no storage with [[no_unique_address]]), so
// the counts stay right through copies, moves and any constructor. Read by tests that check nothing stays behind.
template <typename Tag>
class LiveCount final {
public:
    LiveCount() noexcept { counter().fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) noexcept : LiveCount() {}
    LiveCount& operator=(const LiveCount&) noexcept { return *this; }
    ~LiveCount() { counter().fetch_sub(1, std::memory_order_relaxed); }

    static std::int64_t live() noexcept { return counter().load(std::memory_order_relaxed); }

private:
    static std::atomic<std::int64_t>& counter() noexcept {
        static std::atomic<std::int64_t> count{0};
        return count;
    }
};

}  // namespace platform
