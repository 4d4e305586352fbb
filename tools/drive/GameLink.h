#pragma once

#include "platform/host/GameHooks.h"

#include <memory>

namespace drive {

// The game the driver runs. GameLink.cpp is the one place that names it.
std::unique_ptr<platform::GameHooks> makeGameHooks();

} // namespace drive
