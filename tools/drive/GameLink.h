#pragma once

#include "application/setup/GameHooks.h"

#include <memory>

namespace drive {

// The game the driver runs. GameLink.cpp is the one place that names it.
std::unique_ptr<GameHooks> makeGameHooks();

} // namespace drive
