#include "tools/drive/GameLink.h"

#include "tools/drive/DemoGameHooks.h"

namespace drive {

// Until the game's entry class exists, the driver runs the platform's demo scene.
std::unique_ptr<platform::GameHooks> makeGameHooks() { return std::make_unique<DemoGameHooks>(); }

} // namespace drive
