#pragma once

#include <cstdint>
#include <string>

#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/framework/ReadOutText.h"

namespace platform {
class Button;
}

// The dress-up read-outs' formats.
namespace dressup {

using readout::number;
std::string flag(bool on);
std::string hex(std::uint32_t color);
// The marked item's id, or "none".
std::string markOf(const ScrollMenu::ItemPtr& item);
// "NAME=bounds X Y W H centre X Y alpha A touchable 0|1 shown 0|1[ texture NAME]".
std::string buttonLine(platform::Button& button);

}  // namespace dressup
