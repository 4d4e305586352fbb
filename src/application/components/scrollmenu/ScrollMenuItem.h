#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/core/Geometry.h"
#include "platform/display/DisplayObjectContainer.h"

// A field value an item can be looked up by (ScrollMenu::getItem); none for a field the item lacks a value for.
using ScrollMenuValue = std::variant<std::monostate, bool, int, double, std::string>;

// Base of every entry of a ScrollMenu. Subclasses build their content centred on the origin and take
// cachedBounds again once their pictures are in, since the menu lays items out by it.
class ScrollMenuItem : public platform::Sprite {
public:
    ScrollMenuItem();
    ~ScrollMenuItem() override = default;

    // A catalogue uid, level, palette, hair or mood index.
    int id = 0;
    // A placement type name, a clothes slot number, or none.
    ScrollMenuValue type;
    // Gap before the item along the menu's axis, in units.
    int margin = 10;
    // Place in the list, written by the menu when the item is added.
    platform::Point position;
    // Bounds relative to the item's own origin.
    platform::Rectangle cachedBounds;

    bool isShowing() const { return _isShowing; }
    virtual void show() { _isShowing = true; }
    virtual void hide() { _isShowing = false; }

    bool interactive() const { return _interactive; }
    // Clearing it also clears draggable.
    void setInteractive(bool on);
    bool draggable() const { return _draggable; }
    // Setting it also makes the item interactive.
    void setDraggable(bool on);

    bool activeState() const { return _activeState; }
    // The pressed look: scale 0.8 and alpha 0.75.
    virtual void setActiveState(bool on);
    bool selectedState() const { return _selectedState; }
    virtual void setSelectedState(bool on) { _selectedState = on; }

    // Takes cachedBounds from the current content.
    void updateCachedBounds() { cachedBounds = getBounds(this); }

    // The value of a field by name ("id", "type", "margin", "draggable", ...); none for an unknown name.
    virtual ScrollMenuValue field(const std::string& name) const;

    virtual void destroy() {}

    std::string toString() const;

private:
    bool _isShowing = false;
    bool _interactive = true;
    bool _draggable = false;
    bool _activeState = false;
    bool _selectedState = false;
};
