#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/LiveCount.h"

namespace platform {

namespace detail {
// What a connection needs to know of its signal, whatever the signal's argument types.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool isConnected(std::uint64_t id) const = 0;
};
struct SignalSlotTag;
}  // namespace detail

// Listeners of every signal alive now.
inline std::int64_t liveSignalSlots() { return LiveCount<detail::SignalSlotTag>::live(); }

// A handle to one listener. Copyable; disconnecting any copy removes the listener. Safe after the signal is gone.
class Connection final {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id) : _core(std::move(core)), _id(id) {}

    void disconnect() {
        if (auto core = _core.lock()) core->disconnect(_id);
        _core.reset();
    }
    bool connected() const {
        auto core = _core.lock();
        return core && core->isConnected(_id);
    }

private:
    std::weak_ptr<detail::SignalCore> _core;
    std::uint64_t _id = 0;
};

// Disconnects on destruction: a member of a component so that its slots end with it.
class ScopedConnection final {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : _connection(std::move(c)) {}
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& o) noexcept : _connection(std::exchange(o._connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            _connection.disconnect();
            _connection = std::exchange(o._connection, {});
        }
        return *this;
    }
    ~ScopedConnection() { _connection.disconnect(); }
    void disconnect() { _connection.disconnect(); }
    bool connected() const { return _connection.connected(); }

private:
    Connection _connection;
};

// A component's own slots across many signals; destroy() calls disconnectAll() to drop exactly those.
class ConnectionGroup final {
public:
    ConnectionGroup() = default;
    ConnectionGroup(const ConnectionGroup&) = delete;
    ConnectionGroup& operator=(const ConnectionGroup&) = delete;
    ~ConnectionGroup() { disconnectAll(); }

    ConnectionGroup& operator+=(Connection c) {
        _connections.push_back(std::move(c));
        return *this;
    }
    void disconnectAll() {
        auto all = std::move(_connections);
        _connections.clear();
        for (auto& c : all) c.disconnect();
    }

private:
    std::vector<Connection> _connections;
};

// Typed signal: listeners run in the order they were added. A listener may add or remove listeners, clear the
// signal or destroy its owner during dispatch: removed listeners do not run again, added ones run from the next
// dispatch on.
template <typename... Args>
class Signal final {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Like removeAll(): listeners still waiting in a running dispatch do not run.
    ~Signal() { _core->removeAll(); }

    Connection add(Listener fn) { return _core->add(std::move(fn), false); }
    Connection addOnce(Listener fn) { return _core->add(std::move(fn), true); }
    void remove(Connection& c) { c.disconnect(); }
    void removeAll() { _core->removeAll(); }
    std::size_t numListeners() const { return _core->slots.size(); }

    template <typename... CallArgs>
    void dispatch(CallArgs&&... args) const {
        // The core is held so that destroying the signal's owner inside a listener is safe.
        std::shared_ptr<Core> core = _core;
        if (core->slots.empty()) return;
        std::vector<std::shared_ptr<Slot>> snapshot = core->slots;
        for (auto& slot : snapshot) {
            if (!slot->active) continue;
            if (slot->once) core->disconnect(slot->id);
            slot->fn(args...);
        }
    }

private:
    struct Slot {
        std::uint64_t id = 0;
        Listener fn;
        bool once = false;
        bool active = true;
        [[no_unique_address]] LiveCount<detail::SignalSlotTag> counted;
    };
    struct Core final : detail::SignalCore, std::enable_shared_from_this<Core> {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t nextId = 1;

        Connection add(Listener fn, bool once) {
            auto slot = std::make_shared<Slot>();
            slot->id = nextId++;
            slot->fn = std::move(fn);
            slot->once = once;
            slots.push_back(slot);
            return Connection(std::weak_ptr<detail::SignalCore>(this->shared_from_this()), slot->id);
        }
        void disconnect(std::uint64_t id) override {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->active = false;
                    slots.erase(it);
                    return;
                }
            }
        }
        bool isConnected(std::uint64_t id) const override {
            for (const auto& s : slots)
                if (s->id == id) return true;
            return false;
        }
        void removeAll() {
            for (auto& s : slots) s->active = false;
            slots.clear();
        }
    };

    std::shared_ptr<Core> _core = std::make_shared<Core>();
};

}  // namespace platform
