#pragma once

#include <memory>
#include <typeinfo>

// The game's world a benchmark runs in, owned by the run rather than by a function-local static: a process has one
// host at a time, so asking for a world of another kind ends the current one first, and the bench main ends the
// last one before the exit handlers destroy the statics it depends on.
namespace bench {

class RunWorld {
public:
    virtual ~RunWorld() = default;
    virtual const std::type_info& kind() const = 0;
};

template <class T>
class RunWorldOf final : public RunWorld {
public:
    T value;
    const std::type_info& kind() const override { return typeid(T); }
};

RunWorld* currentWorld();
void replaceWorld(std::unique_ptr<RunWorld> world);
void endWorld();

// The world of kind T, made on first use; any world of another kind is ended before T's host is made.
template <class T>
T& world() {
    if (RunWorld* current = currentWorld(); current && current->kind() == typeid(T))
        return static_cast<RunWorldOf<T>*>(current)->value;
    endWorld();
    auto made = std::make_unique<RunWorldOf<T>>();
    T& value = made->value;
    replaceWorld(std::move(made));
    return value;
}

}  // namespace bench
