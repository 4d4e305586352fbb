#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Lifetime.h"
#include "platform/core/LiveCount.h"
#include "platform/core/Signal.h"

namespace platform {

class DisplayObject;
class DisplayObjectContainer;
class Stage;
class Painter;

// Auto takes the parent's mode. Multiply and add respect the source's alpha.
enum class BlendMode { Auto, Normal, Add, Multiply };

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

struct Touch final {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float globalX = 0.0f, globalY = 0.0f;  // stage units
    float previousGlobalX = 0.0f, previousGlobalY = 0.0f;
    double timestamp = 0.0;           // seconds of host time
    DisplayObject* target = nullptr;  // the object hit when the touch began
    bool cancelled = false;           // ended by focus loss, not by the finger
    // The target and its parents as they were when the touch began, target first.
    std::vector<DisplayObject*> chain;

    // Whether object held the target when the touch began (it need not hold it any more).
    bool isTouching(const DisplayObject* object) const;
};

// Bubbles from the target up its chain of parents, as held when the touch began.
class TouchEvent final {
public:
    std::vector<Touch> touches;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    bool stopped = false;

    // The touch of this event that belongs to `object` (its chain holds object), with a phase.
    const Touch* getTouch(const DisplayObject* object, std::optional<TouchPhase> phase = std::nullopt) const;
    Point getLocation(const Touch& touch, const DisplayObject& space) const;
    Point getPreviousLocation(const Touch& touch, const DisplayObject& space) const;
    void stopPropagation() { stopped = true; }
};

// Base of the display tree. A parent owns its children through shared_ptr; the parent pointer is raw.
// Not copyable. Positions in the parent's units; rotation in radians, kept in -PI..PI.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x() const { return _x; }
    float y() const { return _y; }
    void setX(float v) {
        _x = v;
        _matrixDirty = true;
    }
    void setY(float v) {
        _y = v;
        _matrixDirty = true;
    }
    void setPosition(float x, float y) {
        _x = x;
        _y = y;
        _matrixDirty = true;
    }
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }
    void setPivotX(float v) {
        _pivotX = v;
        _matrixDirty = true;
    }
    void setPivotY(float v) {
        _pivotY = v;
        _matrixDirty = true;
    }
    void setPivot(float x, float y) {
        _pivotX = x;
        _pivotY = y;
        _matrixDirty = true;
    }
    // Pivot from the object's own bounds: (0.5, 0.5) centres it.
    void alignPivot(float fractionX = 0.5f, float fractionY = 0.5f);
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    void setScaleX(float v) {
        _scaleX = v;
        _matrixDirty = true;
    }
    void setScaleY(float v) {
        _scaleY = v;
        _matrixDirty = true;
    }
    void setScale(float v) {
        _scaleX = _scaleY = v;
        _matrixDirty = true;
    }
    float rotation() const { return _rotation; }
    void setRotation(float radians) {
        _rotation = normalizeAngle(radians);
        _matrixDirty = true;
    }
    float skewX() const { return _skewX; }
    float skewY() const { return _skewY; }
    void setSkewX(float v) {
        _skewX = normalizeAngle(v);
        _matrixDirty = true;
    }
    void setSkewY(float v) {
        _skewY = normalizeAngle(v);
        _matrixDirty = true;
    }

    float alpha() const { return _alpha; }
    // Clamped to 0..1.
    void setAlpha(float v);
    bool visible() const { return _visible; }
    void setVisible(bool v) { _visible = v; }
    bool touchable() const { return _touchable; }
    void setTouchable(bool v) { _touchable = v; }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode m) { _blendMode = m; }
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    // Scaled size in the parent's units; setting it changes the scale.
    float width();
    float height();
    void setWidth(float w);
    void setHeight(float h);

    // Clip in the object's own units: the object and its children draw and take touches only inside it. A
    // rotated clip clips to its axis-aligned bounds on screen.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> r) { _clipRect = r; }
    // Clip in the parent's units that limits drawing alone: bounds, touches and covering keep the whole object.
    // For a part that something opaque paints over later in the same frame, so leaving it out changes no pixel.
    const std::optional<Rectangle>& drawClip() const { return _drawClip; }
    void setDrawClip(std::optional<Rectangle> r) { _drawClip = r; }
    // A mask made of quads: the object shows only inside the union of the mask's quads (nothing when empty).
    // A mask with no parent lies in this object's units; one on the display list keeps its own place. A mask is
    // not drawn itself and takes no touches; its invisible quads do not count.
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    void setMask(std::shared_ptr<DisplayObject> m);
    bool isMask() const { return _maskee != nullptr; }

    DisplayObjectContainer* parent() const { return _parent; }
    // This object as a container, or nullptr for a leaf.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    Stage* stage() const;
    DisplayObject* root();
    const DisplayObject* root() const;
    void removeFromParent(bool dispose = false);

    // Transform from this object's units to targetSpace's (nullptr = the root's space, the stage's).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Parent units from own units; cached until a transform property changes.
    const Matrix& localMatrix() const {
        if (_matrixDirty) updateLocalMatrix();
        return _localMatrix;
    }
    // Axis-aligned bounds in targetSpace (nullptr = root space); clipped to the clip rectangle.
    virtual Rectangle getBounds(const DisplayObject* targetSpace);
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // Topmost object at a local point, or nullptr. Invisible or untouchable objects are never hit; alpha 0 is.
    virtual DisplayObject* hitTest(Point local);

    // Drops every listener and ends the object's life: its tweens and delayed calls never run again. The object
    // is no longer usable for drawing afterwards.
    virtual void dispose();
    // Ends at dispose() or destruction, whichever comes first; tweens and delayed calls targeting the object
    // are bound to it.
    const Lifetime& lifetime() const { return _lifetime; }

    // Events. Touch and triggered bubble up the chain of parents.
    Signal<TouchEvent&> onTouch;
    Signal<DisplayObject*> onTriggered;  // argument: the button that was triggered
    Signal<double> onEnterFrame;         // passed time in seconds; sent to objects on the stage
    Signal<> onAddedToStage;
    Signal<> onRemovedFromStage;

    // Draws with the painter's state already holding this object's transform, alpha and blend mode.
    virtual void render(Painter& painter);
    // Bounds in the object's own units (before its own transform); containers report their children.
    virtual Rectangle localBounds() { return {}; }
    // Whether drawing it through toPixels (its own transform included) leaves every pixel of `pixels` opaque,
    // so that what was drawn there before it cannot show.
    virtual bool coversOpaquely(const Matrix& toPixels, const Rectangle& pixels) {
        (void)toPixels;
        (void)pixels;
        return false;
    }

    // Display objects of every kind alive now.
    static std::int64_t liveCount() { return LiveCount<DisplayObject>::live(); }

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    void setParent(DisplayObjectContainer* p) { _parent = p; }
    virtual void dispatchAddedToStage();
    virtual void dispatchRemovedFromStage();
    // Whether local (own units) lies inside the clip rectangle and the mask, where there are any.
    bool hitTestClipAndMask(Point local);
    bool _isStage = false;

private:
    void updateLocalMatrix() const;

    [[no_unique_address]] LiveCount<DisplayObject> _counted;
    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _skewX = 0, _skewY = 0;
    float _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    mutable bool _matrixDirty = true;
    BlendMode _blendMode = BlendMode::Auto;
    mutable Matrix _localMatrix;
    std::string _name;
    std::optional<Rectangle> _clipRect;
    std::optional<Rectangle> _drawClip;
    std::shared_ptr<DisplayObject> _mask;
    DisplayObject* _maskee = nullptr;  // set on a mask: the object it masks
    DisplayObjectContainer* _parent = nullptr;
    Lifetime _lifetime;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Tween property helpers live in DisplayTweens.h (alpha tween that reveals a hidden object, x, y, scale ...).

}  // namespace platform
