#pragma once

#include <memory>
#include <vector>

namespace platform {

// Objects whose last reference must not go inside their own handlers: they are held here and freed at the end
// of the frame, one at a time, so that a destructor may release more (freed in the same flush).
class ReleaseQueue final {
public:
    ReleaseQueue() = default;
    ReleaseQueue(const ReleaseQueue&) = delete;
    ReleaseQueue& operator=(const ReleaseQueue&) = delete;
    ~ReleaseQueue() { flush(); }

    void release(std::shared_ptr<const void> object) {
        if (object) _held.push_back(std::move(object));
    }
    void flush() {
        while (!_held.empty()) {
            std::shared_ptr<const void> object = std::move(_held.back());
            _held.pop_back();
            object.reset();
        }
    }
    std::size_t size() const { return _held.size(); }

private:
    std::vector<std::shared_ptr<const void>> _held;
};

}  // namespace platform
