#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DisplayObjectContainer;
class Stage;
class Painter;

enum class BlendMode { Auto, Normal, Add, Multiply };

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

struct Touch final {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    float globalX = 0.0f, globalY = 0.0f;          // stage units
    float previousGlobalX = 0.0f, previousGlobalY = 0.0f;
    double timestamp = 0.0;                          // seconds of host time
    DisplayObject* target = nullptr;                 // the object hit when the touch began
};

// Bubbles from the target up its chain of parents, as held when the touch began.
class TouchEvent final {
public:
    std::vector<Touch> touches;
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    bool stopped = false;

    // The touch of this event that belongs to `object` (its target is object or inside it), with a phase.
    const Touch* getTouch(const DisplayObject* object, std::optional<TouchPhase> phase = std::nullopt) const;
    Point getLocation(const Touch& touch, const DisplayObject& space) const;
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
    void setX(float v) { _x = v; }
    void setY(float v) { _y = v; }
    void setPosition(float x, float y) { _x = x; _y = y; }
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }
    void setPivotX(float v) { _pivotX = v; }
    void setPivotY(float v) { _pivotY = v; }
    // Pivot from the object's own bounds: (0.5, 0.5) centres it.
    void alignPivot(float fractionX = 0.5f, float fractionY = 0.5f);
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    void setScaleX(float v) { _scaleX = v; }
    void setScaleY(float v) { _scaleY = v; }
    void setScale(float v) { _scaleX = _scaleY = v; }
    float rotation() const { return _rotation; }
    void setRotation(float radians) { _rotation = normalizeAngle(radians); }
    float skewX() const { return _skewX; }
    float skewY() const { return _skewY; }
    void setSkewX(float v) { _skewX = v; }
    void setSkewY(float v) { _skewY = v; }

    float alpha() const { return _alpha; }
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

    // Clip in the object's own units (containers clip their children to it).
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> r) { _clipRect = r; }
    // A mask made of quads: the object shows only inside the union of the mask's quads (nothing when empty).
    const std::shared_ptr<DisplayObject>& mask() const { return _mask; }
    void setMask(std::shared_ptr<DisplayObject> m) { _mask = std::move(m); }

    DisplayObjectContainer* parent() const { return _parent; }
    Stage* stage() const;
    DisplayObject* root();
    void removeFromParent(bool dispose = false);

    // Transform from this object's units to targetSpace's (nullptr = stage/root).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Matrix localMatrix() const;
    Rectangle getBounds(const DisplayObject* targetSpace);
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // Topmost object at a local point, or nullptr. Invisible or untouchable objects are never hit; alpha 0 is.
    virtual DisplayObject* hitTest(Point local);

    // Releases resources; the object is no longer usable for drawing afterwards.
    virtual void dispose();

    // Events. Touch and triggered bubble up the chain of parents.
    Signal<TouchEvent&> onTouch;
    Signal<DisplayObject*> onTriggered;              // argument: the button that was triggered
    Signal<double> onEnterFrame;                     // passed time in seconds; sent to objects on the stage
    Signal<> onAddedToStage;
    Signal<> onRemovedFromStage;

    // Rendering: called with the transform and alpha of the parent already applied in the painter.
    virtual void render(Painter& painter);
    // Bounds in the object's own units (before its own transform).
    virtual Rectangle localBounds() { return {}; }

protected:
    friend class DisplayObjectContainer;
    friend class Stage;
    void setParent(DisplayObjectContainer* p) { _parent = p; }
    virtual void dispatchAddedToStage();
    virtual void dispatchRemovedFromStage();
    virtual void dispatchEnterFrame(double dt);

private:
    float _x = 0, _y = 0, _pivotX = 0, _pivotY = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _skewX = 0, _skewY = 0;
    float _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    BlendMode _blendMode = BlendMode::Auto;
    std::string _name;
    std::optional<Rectangle> _clipRect;
    std::shared_ptr<DisplayObject> _mask;
    DisplayObjectContainer* _parent = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Tween property helpers live in DisplayTweens.h (alpha tween that reveals a hidden object, x, y, scale ...).

} // namespace platform
