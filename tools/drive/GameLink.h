#pragma once

#include <memory>

#include "application/setup/GameHooks.h"

namespace drive {

// The game the driver runs. GameLink.cpp is the one place that names it.
std::unique_ptr<GameHooks> makeGameHooks();
// Registers the second calendar under the calendar's id before the game registers its own; call after start()
// and before the first frame. False when the calendar's id is taken already.
bool useCalendarVariant();

}  // namespace drive
