/*
 * Merges an action's keyboard and on-screen values on each read; find() keeps a query from adding
 * an entry.
 */
#include "platform/host/InputActions.h"

#include <algorithm>

namespace platform {

float InputActions::value(const std::string& name) const {
    float result = 0.0f;
    if (auto it = _controls.find(name); it != _controls.end()) result = it->second;
    if (auto it = _keys.find(name); it != _keys.end()) result = std::max(result, it->second);
    return result;
}

}  // namespace platform
