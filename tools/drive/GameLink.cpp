#include "tools/drive/GameLink.h"

#include "application/setup/GameLauncher.h"

namespace drive {

std::unique_ptr<GameHooks> makeGameHooks() { return std::make_unique<GameLauncher>(GameLauncher::Frames::Stepped); }

} // namespace drive
