#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "application/components/scrollmenu/ScrollMenu.h"

// The dress-up read-outs' number formats.
namespace dressup {

inline std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

inline std::string flag(bool on) { return on ? "1" : "0"; }

inline std::string hex(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

inline std::string markOf(const ScrollMenu::ItemPtr& item) { return item ? std::to_string(item->id) : "none"; }

}  // namespace dressup
