#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform {

class CachedLayer;

// Holds children in drawing order (first = bottom). Events that walk the children (added to stage, removed
// from stage) iterate over a snapshot, so a listener may change the tree.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Takes the child out of its previous parent first. Adding the container itself or one of its parents throws
    // std::invalid_argument; an index outside 0..numChildren throws std::out_of_range.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // nullptr when child is not a child of this container.
    DisplayObjectPtr removeChild(const DisplayObjectPtr& child, bool dispose = false);
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);
    int numChildren() const { return static_cast<int>(_children.size()); }
    // Throws std::out_of_range outside 0..numChildren-1.
    const DisplayObjectPtr& getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    // -1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    // Moves a child to index (0..numChildren-1); throws std::invalid_argument for an object that is not a child.
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    // True for the container itself and anything below it.
    bool contains(const DisplayObject* object) const;
    // Stable: children that compare equal keep their order.
    void sortChildren(const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less);
    const std::vector<DisplayObjectPtr>& children() const { return _children; }

    // Cached single-batch rendering; here a flag that renders the same, since the painter batches anyway.
    void flatten() { _flattened = true; }
    void unflatten() { _flattened = false; }
    bool isFlattened() const { return _flattened; }
    // Cached: the children are drawn once into a texture and shown from it until one of them changes or the
    // cache is marked dirty (see CachedLayer). Touches, bounds and the display list are as without it.
    void setCached(bool cached);
    bool isCached() const { return _cache != nullptr; }
    void markCacheDirty();
    // While cached, the children from `child` up are drawn over the cached ones rather than kept with them.
    void drawOverCache(const DisplayObject& child);
    // The cache while it is on, for read-outs and tests.
    const CachedLayer* cache() const { return _cache.get(); }

    DisplayObjectContainer* asContainer() override { return this; }
    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) override;
    Rectangle getBounds(const DisplayObject* targetSpace) override;
    Rectangle localBounds() override;
    bool coversOpaquely(const Matrix& toPixels, const Rectangle& pixels) override;
    void dispose() override;

protected:
    void dispatchAddedToStage() override;
    void dispatchRemovedFromStage() override;

private:
    std::vector<DisplayObjectPtr> _children;
    bool _flattened = false;
    std::unique_ptr<CachedLayer> _cache;
};

// The plain container the game builds with.
class Sprite : public DisplayObjectContainer {};

}  // namespace platform
