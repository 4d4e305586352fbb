#pragma once

#include <concepts>
#include <memory>

namespace platform {

// What a watcher keeps of a Lifetime: it can tell that the owner is gone, never reach the owner itself.
class LifeWatch final {
public:
    // Watches nothing: it never ends.
    LifeWatch() = default;

    // Bound to an owner whose life has ended.
    bool ended() const { return _bound && _token.expired(); }
    // Given an owner at all, alive or gone.
    bool bound() const { return _bound; }

private:
    friend class Lifetime;
    explicit LifeWatch(std::weak_ptr<const void> token) : _token(std::move(token)), _bound(true) {}

    std::weak_ptr<const void> _token;
    bool _bound = false;
};

// The life of one object, a member of it: it ends when the object is destroyed or when end() is called (a
// component's destroy()). Whatever was bound to it (tweens, delayed calls, pending loads) sees the end and stops.
// Copying gives the copy a life of its own; the token is made at the first watch, so unwatched objects pay nothing.
class Lifetime final {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) noexcept {}
    Lifetime& operator=(const Lifetime&) noexcept { return *this; }
    ~Lifetime() = default;

    LifeWatch watch() const {
        if (!_token && !_ended) _token = std::make_shared<const char>('\0');
        // An ended life hands out a watch that has ended already.
        return _ended ? LifeWatch(endedToken()) : LifeWatch(_token);
    }
    void end() {
        _ended = true;
        _token.reset();
    }
    bool ended() const { return _ended; }

private:
    // One token that has expired already, shared by every watch of an ended life.
    static const std::weak_ptr<const void>& endedToken() {
        static const std::weak_ptr<const void> token = std::make_shared<const char>('\0');
        return token;
    }

    mutable std::shared_ptr<const char> _token;
    bool _ended = false;
};

// An object that can own tweens, delayed calls and other bound work: it exposes its Lifetime.
template <typename T>
concept LifetimeOwner = requires(const T& owner) {
    { owner.lifetime() } -> std::same_as<const Lifetime&>;
};

}  // namespace platform
