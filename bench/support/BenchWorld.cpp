#include "BenchWorld.h"

#include <utility>

namespace bench {

namespace {
std::unique_ptr<RunWorld>& slot() {
    static std::unique_ptr<RunWorld> world;
    return world;
}
}  // namespace

RunWorld* currentWorld() { return slot().get(); }

void replaceWorld(std::unique_ptr<RunWorld> world) {
    endWorld();
    slot() = std::move(world);
}

void endWorld() {
    // Moved out first, so the world's teardown never sees itself as current.
    std::unique_ptr<RunWorld> ending = std::move(slot());
    ending.reset();
}

}  // namespace bench
