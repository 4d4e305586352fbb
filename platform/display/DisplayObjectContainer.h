#pragma once

#include "platform/display/DisplayObject.h"

#include <functional>
#include <vector>

namespace platform {

// Holds children in drawing order (first = bottom). Removal during a dispatch or a render is safe: the
// container iterates over a snapshot.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;

    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false);
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    int numChildren() const { return static_cast<int>(_children.size()); }
    const DisplayObjectPtr& getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    bool contains(const DisplayObject* object) const;
    void sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less);
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    // Cached single-batch rendering; here a flag that renders the same.
    void flatten() { _flattened = true; }
    void unflatten() { _flattened = false; }
    bool isFlattened() const { return _flattened; }

    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;
    Rectangle localBounds() override;
    void dispose() override;

protected:
    void dispatchAddedToStage() override;
    void dispatchRemovedFromStage() override;
    void dispatchEnterFrame(double dt) override;

private:
    std::vector<DisplayObjectPtr> _children;
    bool _flattened = false;
};

// The plain container the game builds with.
class Sprite : public DisplayObjectContainer {};

} // namespace platform
