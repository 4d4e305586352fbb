#pragma once

#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// Whether a search looks at an object and what lies under it.
struct AnyObject {
    bool operator()(const DisplayObject&) const { return true; }
};
struct ShownObject {
    bool operator()(const DisplayObject& object) const { return object.visible(); }
};

// The first object that matches, depth first with the object itself before its children, or nullptr. An object
// that enter turns down is skipped with everything under it.
template <class Match, class Enter = AnyObject>
DisplayObject* findInTree(DisplayObject& object, const Match& match, const Enter& enter = {}) {
    if (!enter(object)) return nullptr;
    if (match(object)) return &object;
    if (DisplayObjectContainer* container = object.asContainer())
        for (const auto& child : container->children())
            if (DisplayObject* found = findInTree(*child, match, enter)) return found;
    return nullptr;
}

template <class Enter = AnyObject>
DisplayObject* findNamed(DisplayObject& root, std::string_view name, const Enter& enter = {}) {
    return findInTree(
        root, [name](const DisplayObject& object) { return object.name() == name; }, enter);
}

// The first object of that class.
template <class T, class Enter = AnyObject>
T* findOfType(DisplayObject& root, const Enter& enter = {}) {
    return dynamic_cast<T*>(findInTree(
        root, [](DisplayObject& object) { return dynamic_cast<T*>(&object) != nullptr; }, enter));
}

}  // namespace platform
