#pragma once

#include <functional>

namespace platform {

// A few threads shared by every caller, for work that splits into independent pieces (the bands of a picture).
// The caller works on its own pieces too, so a call makes progress even while the threads serve other callers.
namespace bandWorkers {

// Runs work(0) .. work(count - 1), in any order and on any of the threads, and returns once all have returned.
void run(int count, const std::function<void(int)>& work);

// Threads beside the caller: two less than the cores, so the game's thread keeps one, and at most four.
int threads();

}  // namespace bandWorkers

}  // namespace platform
