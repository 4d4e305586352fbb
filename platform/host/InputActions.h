#pragma once

#include <map>
#include <string>

namespace platform {

// Named input actions ("left", "right", "jump"): active while their value is above 0. The keyboard and the
// game's on-screen controls are separate sources, so letting go of a key never cancels a held button.
class InputActions final {
public:
    // From the game's touch controller.
    void setActionValue(const std::string& name, float value) { _controls[name] = value; }
    // From the keyboard (the host maps keys to actions).
    void setKeyValue(const std::string& name, float value) { _keys[name] = value; }
    // The larger of the two sources; 0 for an action never set.
    float value(const std::string& name) const;
    bool isActive(const std::string& name) const { return value(name) > 0.0f; }
    // Keys let go while the window had no focus never report their release.
    void releaseKeys() { _keys.clear(); }

private:
    std::map<std::string, float, std::less<>> _controls;
    std::map<std::string, float, std::less<>> _keys;
};

}  // namespace platform
