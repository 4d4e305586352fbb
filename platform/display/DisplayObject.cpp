/*
 * Derives a node's bounds, size and touch tests from a cached local matrix. The transform setters
 * only mark that matrix dirty; it is rebuilt on the next read, and getTransformationMatrix
 * multiplies such matrices up the parent chain to reach another space. Touch positions come in
 * stage units and go back down through the inverse of that product. An object owns its mask, while
 * the mask holds a raw pointer back that must be cleared when the two part.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Painter.h"
#include "platform/display/Stage.h"

namespace platform {

bool Touch::isTouching(const DisplayObject* object) const {
    // Entries are only compared, not dereferenced, so an object that has left the tree since the
    // touch began still matches.
    return std::find(chain.begin(), chain.end(), object) != chain.end();
}

// The first match in list order wins. The result points into touches, so it lasts only while that
// vector is unchanged.
const Touch* TouchEvent::getTouch(const DisplayObject* object, std::optional<TouchPhase> phase) const {
    for (const Touch& touch : touches) {
        if (phase && touch.phase != *phase) continue;
        if (touch.isTouching(object)) return &touch;
    }
    return nullptr;
}

Point TouchEvent::getLocation(const Touch& touch, const DisplayObject& space) const {
    return space.globalToLocal({touch.globalX, touch.globalY});
}

// Uses the transform space has now, as getLocation does, so the difference of the two is the
// finger's movement in space's units even if space itself has moved.
Point TouchEvent::getPreviousLocation(const Touch& touch, const DisplayObject& space) const {
    return space.globalToLocal({touch.previousGlobalX, touch.previousGlobalY});
}

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // The mask may be shared and outlive this object; without the reset its isMask() would stay
    // true through a dangling pointer.
    if (_mask) _mask->_maskee = nullptr;
}

// NaN is caught first because its comparisons are all false, so clamp would let it through.
void DisplayObject::setAlpha(float v) { _alpha = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    if (m.get() == this) return;
    // Unlinking before linking also makes setting the same mask again work: its back pointer is
    // cleared, then restored.
    if (_mask) _mask->_maskee = nullptr;
    _mask = std::move(m);
    if (_mask) _mask->_maskee = this;
}

void DisplayObject::updateLocalMatrix() const {
    Matrix& m = _localMatrix;
    if (_skewX == 0.0f && _skewY == 0.0f) {
        if (_rotation == 0.0f) {
            // The offset puts the pivot point exactly at (x, y): with x 100, pivotX 10 and scaleX
            // 2, tx is 80, and local 10 maps to 80 + 20 = 100.
            m = {_scaleX, 0.0f, 0.0f, _scaleY, _x - _pivotX * _scaleX, _y - _pivotY * _scaleY};
        } else {
            const float cos = std::cos(_rotation), sin = std::sin(_rotation);
            m.a = _scaleX * cos;
            m.b = _scaleX * sin;
            m.c = -_scaleY * sin;
            m.d = _scaleY * cos;
            m.tx = _x - _pivotX * m.a - _pivotY * m.c;
            m.ty = _y - _pivotX * m.b - _pivotY * m.d;
        }
    } else {
        // Skew turns the x axis by skewY and the y axis by skewX, on top of the rotation.
        m.a = _scaleX * std::cos(_skewY + _rotation);
        m.b = _scaleX * std::sin(_skewY + _rotation);
        m.c = -_scaleY * std::sin(_skewX + _rotation);
        m.d = _scaleY * std::cos(_skewX + _rotation);
        m.tx = _x - _pivotX * m.a - _pivotY * m.c;
        m.ty = _y - _pivotX * m.b - _pivotY * m.d;
    }
    _matrixDirty = false;
}

void DisplayObject::alignPivot(float fractionX, float fractionY) {
    // Bounds in own units, so position and scale play no part: x -10 and width 40 with fraction
    // 0.5 give pivotX 10. The position is not adjusted, so the object shifts on screen.
    Rectangle bounds = getBounds(this);
    setPivot(bounds.x + bounds.width * fractionX, bounds.y + bounds.height * fractionY);
}

float DisplayObject::width() { return getBounds(_parent).width; }
float DisplayObject::height() { return getBounds(_parent).height; }

void DisplayObject::setWidth(float w) {
    // The unscaled width is measured at scale 1 when the current scale cannot be divided out.
    float actual;
    if (_scaleX == 0.0f || std::isnan(_scaleX)) {
        setScaleX(1.0f);
        actual = width();
    } else {
        // A width of 200 at scale 2 or -2 gives 100 unscaled; asking for 50 then sets scale 0.5.
        actual = std::abs(width() / _scaleX);
    }
    if (actual != 0.0f) setScaleX(w / actual);
}

void DisplayObject::setHeight(float h) {
    float actual;
    if (_scaleY == 0.0f || std::isnan(_scaleY)) {
        setScaleY(1.0f);
        actual = height();
    } else {
        actual = std::abs(height() / _scaleY);
    }
    if (actual != 0.0f) setScaleY(h / actual);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* r = root();
    return r->_isStage ? static_cast<Stage*>(const_cast<DisplayObject*>(r)) : nullptr;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (_parent) {
        // The parent's reference goes with this call, so unless someone else holds one, this
        // object is destroyed before it returns.
        _parent->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix::identity();
    if (targetSpace == _parent) return localMatrix();
    // Up to the space above the root; a target elsewhere is reached through the inverse of its own way up.
    Matrix up = localMatrix();
    for (const DisplayObject* o = _parent; o; o = o->_parent) {
        if (o == targetSpace) return up;
        // Parents multiply on the left, so the innermost transform applies first. The target's own
        // matrix is left out, as the result is in its units.
        up = o->localMatrix() * up;
    }
    if (!targetSpace) return up;
    Matrix targetUp = targetSpace->localMatrix();
    for (const DisplayObject* o = targetSpace->_parent; o; o = o->_parent) targetUp = o->localMatrix() * targetUp;
    // Holds only when both share a root. For siblings at x 30 and x 100, the origin of the first
    // lands at 30 - 100 = -70 in the second.
    return targetUp.inverted() * up;
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) {
    Matrix m = getTransformationMatrix(targetSpace);
    Rectangle bounds = m.transformRect(localBounds());
    if (_clipRect) bounds = bounds.intersection(m.transformRect(*_clipRect));
    return bounds;
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).transform(local); }

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

bool DisplayObject::hitTestClipAndMask(Point local) {
    if (_clipRect && !_clipRect->contains(local.x, local.y)) return false;
    if (!_mask) return true;
    // The mask's quads in this object's units: a mask on the display list keeps its own place.
    Matrix toMask = (_mask->_parent ? _mask->getTransformationMatrix(this) : _mask->localMatrix()).inverted();
    Point inMask = toMask.transform(local);
    struct Walker {
        static bool hits(DisplayObject& o, Point p, bool isRoot) {
            // The mask's own visible flag is ignored; only its descendants can be switched off.
            if (!isRoot && !o.visible()) return false;
            if (DisplayObjectContainer* container = o.asContainer()) {
                for (const auto& child : container->children()) {
                    if (hits(*child, child->localMatrix().inverted().transform(p), false)) return true;
                }
                return false;
            }
            return o.localBounds().contains(p.x, p.y);
        }
    };
    return Walker::hits(*_mask, inMask, true);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!_visible || !_touchable) return nullptr;
    if (!hitTestClipAndMask(local)) return nullptr;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

void DisplayObject::dispose() {
    _lifetime.end();
    onTouch.removeAll();
    onTriggered.removeAll();
    onEnterFrame.removeAll();
    onAddedToStage.removeAll();
    onRemovedFromStage.removeAll();
}

void DisplayObject::render(Painter&) {}

void DisplayObject::dispatchAddedToStage() { onAddedToStage.dispatch(); }
void DisplayObject::dispatchRemovedFromStage() { onRemovedFromStage.dispatch(); }

}  // namespace platform
