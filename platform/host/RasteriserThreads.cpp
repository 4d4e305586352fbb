#include "platform/host/RasteriserThreads.h"

#include <cstdlib>
#include <string>

namespace platform {

void leaveCoreToGame(unsigned cores) {
    if (cores == 0) return;
    // No overwrite: the user's own setting stays.
    ::setenv("LP_NUM_THREADS", std::to_string(cores - 1).c_str(), 0);
}

}  // namespace platform
