#pragma once

#include <string>
#include <vector>

namespace platform {
class DisplayObject;
}

namespace drive {

// One line per display object under root (root included), in drawing order: depth, name, kind, position, scale,
// rotation, size, alpha, visibility, touchability, tint, blend mode, texture name@scale and a text field's text.
// A mask that lies off the display list follows the object it masks, one level deeper; masks are marked.
std::vector<std::string> describeTree(platform::DisplayObject& root);

// The first object of that name under root (root included) in drawing order; with onView, only one that the
// stage would draw: every object from it up to the root visible and none of them a mask. nullptr when none.
platform::DisplayObject* findByName(platform::DisplayObject& root, const std::string& name, bool onView);

}  // namespace drive
