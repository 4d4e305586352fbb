#pragma once

#include <memory>
#include <string>

#include "platform/display/Button.h"

#include "application/states/ScreenKit.h"

// A named button of two pictures of the game's main assets.
inline std::shared_ptr<platform::Button> calendarButton(const AssetManagerExtended& main, const std::string& up,
                                                        const std::string& down, const std::string& name) {
    return screenkit::button(main, up, down, name);
}
