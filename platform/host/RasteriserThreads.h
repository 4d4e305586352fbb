#pragma once

namespace platform {

// The software rasteriser's threads (LP_NUM_THREADS), read when the renderer starts: unless the user set them,
// one less than the cores, so that the game's own thread keeps a core. Nothing when the core count is unknown (0).
void leaveCoreToGame(unsigned cores);

}  // namespace platform
