#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The root of the display tree. Its size is the logical stage in units; the pixel size is that of the target it
// is drawn to. Touches come in stage units and go to the object hit when they began.
class Stage final : public DisplayObjectContainer {
public:
    Stage(float stageWidth, float stageHeight);
    ~Stage() override;

    float stageWidth() const { return _stageWidth; }
    float stageHeight() const { return _stageHeight; }
    void setStageSize(float width, float height);
    int pixelWidth() const { return _pixelWidth; }
    int pixelHeight() const { return _pixelHeight; }
    void setPixelSize(int width, int height);
    // Pixels per unit.
    float contentScaleX() const { return static_cast<float>(_pixelWidth) / _stageWidth; }
    float contentScaleY() const { return static_cast<float>(_pixelHeight) / _stageHeight; }
    // Background, 0xRRGGBB.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }
    // The camera of 3D sprites stands over the stage's centre, focalLength units in front of it. The field of
    // view (radians, across the stage width) is what is kept, so the focal length follows the stage width.
    float fieldOfView() const { return _fieldOfView; }
    void setFieldOfView(float radians) {
        if (radians > 0.0f && radians < PI) _fieldOfView = radians;
    }
    float focalLength() const { return _stageWidth / (2.0f * std::tan(_fieldOfView / 2.0f)); }
    void setFocalLength(float units) {
        if (units > 0.0f) _fieldOfView = 2.0f * std::atan(_stageWidth / (2.0f * units));
    }

    // Began hit-tests at (x, y) and fixes the chain of the touched object and its parents; Moved, Stationary
    // and Ended go to that chain even if the object moved or left the stage since. Ended forgets the touch.
    // Hover (a mouse without a button) goes to whatever is under the pointer.
    void processTouch(int id, TouchPhase phase, float x, float y, double time);
    // Ends every touch with Ended, marked cancelled (the app lost focus).
    void cancelTouches();
    int numActiveTouches() const { return static_cast<int>(_touches.size()); }
    // Sends onEnterFrame to every object on the stage that listens to it.
    void advanceFrame(double dt);

    // The stage itself when nothing else is hit inside the stage area.
    DisplayObject* hitTest(Point local) override;

private:
    struct Link {
        DisplayObject* object;
        std::weak_ptr<DisplayObject> weak;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<Link> chain;
    };

    std::vector<Link> chainOf(DisplayObject* target);
    // Bubbles along listeners; the touch belongs to the live objects of members.
    void dispatch(Touch touch, const std::vector<Link>& listeners, const std::vector<Link>& members);
    void collectFrameListeners(DisplayObject& object);

    float _stageWidth;
    float _stageHeight;
    int _pixelWidth;
    int _pixelHeight;
    std::uint32_t _color = 0x000000;
    float _fieldOfView = 1.0f;
    std::vector<ActiveTouch> _touches;
    std::vector<Link> _hoverChain;
    int _hoverId = -1;
    std::vector<DisplayObjectPtr> _frameListeners;
};

}  // namespace platform
