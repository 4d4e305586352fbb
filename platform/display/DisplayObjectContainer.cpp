/*
 * Keeps an ordered list of owned children, where later ones lie on top: hit tests run from the
 * back of the list and drawing from the front. The list and each child's parent pointer must
 * change together, which addChildAt and removeChildAt take care of. Both run stage listeners that
 * may change the tree again, so positions are checked or looked up anew after such calls. Bounds,
 * disposal and stage events recurse through the children.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/display/CachedLayer.h"
#include "platform/display/Painter.h"

namespace platform {

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that outlive their parent must not point back at it.
    for (auto& child : _children) child->setParent(nullptr);
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) throw std::invalid_argument("addChildAt: null child");
    if (child->_isStage) throw std::invalid_argument("addChildAt: the stage cannot be a child");
    // Walks from this container up to the root; a cycle would make every later walk up the parents
    // endless and keep the shared pointers alive forever.
    for (const DisplayObject* o = this; o; o = o->parent()) {
        if (o == child.get()) throw std::invalid_argument("addChildAt: an object cannot hold itself or its parents");
    }
    if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index out of range");
    if (child->parent() == this) {
        // Moving within the same parent sends no stage events. The index may equal the child
        // count, which is valid for inserting but not for moving: with 3 children, 3 becomes 2.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    child->removeFromParent();
    // A listener of the removal may have changed this container.
    index = std::min(index, numChildren());
    _children.insert(_children.begin() + index, child);
    child->setParent(this);
    // Sent after the parent is set, so listeners already find the stage through the child.
    if (stage()) child->dispatchAddedToStage();
    return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child, bool dispose) {
    return removeChild(child.get(), dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
    // This copy keeps the child alive through the listeners and the erase, even if the list held
    // the last reference.
    DisplayObjectPtr child = _children[static_cast<std::size_t>(index)];
    // Sent while the child is still attached, so its listeners can still reach the parent and the
    // stage.
    if (stage()) child->dispatchRemovedFromStage();
    // The listeners may have moved it already.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        _children.erase(it);
        child->setParent(nullptr);
    }
    if (dispose) child->dispose();
    return child;
}

// Taking the last child each time shifts no others. The loop runs until the list is empty, so a
// child that a listener adds meanwhile is removed too.
void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!_children.empty()) removeChildAt(numChildren() - 1, dispose);
}

// The reference points into the child list and is good only until the list changes; copy it to
// keep the child.
const DisplayObjectPtr& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("getChildAt: index out of range");
    return _children[static_cast<std::size_t>(index)];
}

// Looks at direct children only; among equal names the lowest one in the list is returned.
DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->name() == name) return child;
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
    if (old == index) return;
    DisplayObjectPtr moved = std::move(_children[static_cast<std::size_t>(old)]);
    _children.erase(_children.begin() + old);
    // The index is the final position, counted after the erase: moving A to 2 in A, B, C, D gives
    // B, C, A, D.
    _children.insert(_children.begin() + index, std::move(moved));
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
    std::swap(_children[static_cast<std::size_t>(ia)], _children[static_cast<std::size_t>(ib)]);
}

// The container counts as containing itself; null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObjectPtr&, const DisplayObjectPtr&)>& less) {
    // Stable, so children that compare equal keep their order and do not swap depth from one sort
    // to the next.
    std::stable_sort(_children.begin(), _children.end(), less);
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    if (!hitTestClipAndMask(local)) return nullptr;
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible() || !child.touchable() || child.isMask()) continue;
        // The point goes through the inverse of the child's matrix into its own units, where the
        // child applies its own clip and mask. Containers pass on what their children return, so
        // the result is a leaf and empty space between children is not hit.
        if (DisplayObject* hit = child.hitTest(child.localMatrix().inverted().transform(local))) return hit;
    }
    return nullptr;
}

// Turning caching on again keeps the existing layer; turning it off destroys it.
void DisplayObjectContainer::setCached(bool cached) {
    if (!cached)
        _cache.reset();
    else if (!_cache)
        _cache = std::make_unique<CachedLayer>();
}

void DisplayObjectContainer::markCacheDirty() {
    if (_cache) _cache->markDirty();
}

void DisplayObjectContainer::drawOverCache(const DisplayObject& child) {
    if (!_cache) return;
    const auto found = std::find_if(_children.begin(), _children.end(),
                                    [&child](const DisplayObjectPtr& c) { return c.get() == &child; });
    // The child is passed on as its index in the current order. An object that is not a direct
    // child is ignored.
    if (found != _children.end()) _cache->drawOverFrom(static_cast<std::size_t>(found - _children.begin()));
}

void DisplayObjectContainer::render(Painter& painter) {
    if (_cache) {
        _cache->render(painter, *this);
        return;
    }
    // Children before the starting index are not drawn in this pass.
    for (std::size_t i = painter.firstUncovered(_children); i < _children.size(); ++i)
        painter.renderChild(*_children[i]);
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) {
    Matrix m = getTransformationMatrix(targetSpace);
    Rectangle bounds;
    if (_children.empty()) {
        // An empty container still has a place: a zero-size rectangle where its origin falls in
        // the target space.
        Point origin = m.transform(0.0f, 0.0f);
        bounds = {origin.x, origin.y, 0.0f, 0.0f};
    } else {
        // Every child counts, an empty one by its position, so layouts can rely on where children stand.
        float l = std::numeric_limits<float>::max(), t = l;
        // lowest() is the most negative float, whereas min() is the smallest positive one and
        // would give wrong edges for children at negative coordinates.
        float r = std::numeric_limits<float>::lowest(), b = r;
        for (const auto& child : _children) {
            // Each child is measured straight in the target space, which stays tighter under
            // rotation than turning one box around them all. Spans 10..30 and 20..50 give x 10 and
            // width 40.
            Rectangle c = child->getBounds(targetSpace);
            l = std::min(l, c.left());
            t = std::min(t, c.top());
            r = std::max(r, c.right());
            b = std::max(b, c.bottom());
        }
        bounds = {l, t, r - l, b - t};
    }
    if (clipRect()) bounds = bounds.intersection(m.transformRect(*clipRect()));
    return bounds;
}

Rectangle DisplayObjectContainer::localBounds() { return getBounds(this); }

void DisplayObjectContainer::dispose() {
    // Children are disposed but stay in the list, and no removal events are sent.
    for (auto& child : _children) child->dispose();
    DisplayObject::dispose();
}

void DisplayObjectContainer::dispatchAddedToStage() {
    DisplayObject::dispatchAddedToStage();
    // Listeners may add or remove children, which would invalidate iterators into the live list.
    // The copy also keeps each child alive, and the parent check skips those that have since left.
    std::vector<DisplayObjectPtr> snapshot = _children;
    for (auto& child : snapshot) {
        if (child->parent() == this) child->dispatchAddedToStage();
    }
}

void DisplayObjectContainer::dispatchRemovedFromStage() {
    DisplayObject::dispatchRemovedFromStage();
    std::vector<DisplayObjectPtr> snapshot = _children;
    for (auto& child : snapshot) {
        if (child->parent() == this) child->dispatchRemovedFromStage();
    }
}

bool DisplayObjectContainer::coversOpaquely(const Matrix& toPixels, const Rectangle& pixels) {
    for (auto it = _children.rbegin(); it != _children.rend(); ++it)
        if (Painter::covers(**it, toPixels, pixels)) return true;
    return false;
}

}  // namespace platform
