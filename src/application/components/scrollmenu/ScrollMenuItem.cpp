/*
 * Keeps an item's touch flags consistent with each other, applies its pressed look and turns its
 * state into values that can be looked up by name or printed.
 */
#include "application/components/scrollmenu/ScrollMenuItem.h"

#include <sstream>

ScrollMenuItem::ScrollMenuItem() {
    updateCachedBounds();
    alignPivot();
}

void ScrollMenuItem::setInteractive(bool on) {
    _interactive = on;
    setTouchable(on);
    // Keeps draggable from outliving interactive. setDraggable(true) sets its flag first and then
    // passes through here with on true, which leaves it set.
    if (!on) _draggable = false;
}

void ScrollMenuItem::setDraggable(bool on) {
    _draggable = on;
    if (on) setInteractive(true);
}

void ScrollMenuItem::setActiveState(bool on) {
    _activeState = on;
    // Absolute values, so repeated calls don't compound, but they replace any scale or alpha set
    // on the item elsewhere.
    setScale(on ? 0.8f : 1.0f);
    setAlpha(on ? 0.75f : 1.0f);
}

ScrollMenuValue ScrollMenuItem::field(const std::string& name) const {
    if (name == "id") return id;
    if (name == "type") return type;
    if (name == "margin") return margin;
    if (name == "isShowing") return _isShowing;
    if (name == "interactive") return _interactive;
    if (name == "draggable") return _draggable;
    if (name == "activeState") return _activeState;
    if (name == "selectedState") return _selectedState;
    return std::monostate{};
}

namespace {
std::string text(const ScrollMenuValue& value) {
    struct {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // A stream drops trailing zeros, so 2.0 prints as "2", where std::to_string would give
        // "2.000000".
        std::string operator()(double d) const {
            std::ostringstream out;
            out << d;
            return out.str();
        }
        std::string operator()(const std::string& s) const { return s; }
    } visitor;
    return std::visit(visitor, value);
}
}  // namespace

std::string ScrollMenuItem::toString() const {
    return "[ScrollMenuItem], id:" + std::to_string(id) + ", type:" + text(type) +
           ", draggable:" + (_draggable ? "true" : "false") + ", interactive:" + (_interactive ? "true" : "false");
}
