#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace platform {
class DisplayObject;
class InputActions;
class TouchEvent;
}  // namespace platform

// Touch controls of the van for the host's input actions. A finger held left or right of the van steers that
// way, harder the further from the van (full at a quarter of the stage width); a quick upward flick jumps.
// Presses on buttons and on the other controls it is told of are left to them. It feeds the touch source only, so the
// keys keep working beside it.
class TouchSteering final {
public:
    static constexpr float DEAD_ZONE = 12.0f;   // units either side of the van
    static constexpr float JUMP_FLICK = 40.0f;  // units upwards within one touch

    // hero: the object steered, whose stage position splits left from right.
    TouchSteering(std::string name, float stageWidth, platform::InputActions& input, platform::DisplayObject& hero);
    ~TouchSteering();
    TouchSteering(const TouchSteering&) = delete;
    TouchSteering& operator=(const TouchSteering&) = delete;

    const std::string& name() const { return _name; }
    // Where touches are read; touches bubble to the stage from anywhere on it.
    void setTouchTarget(platform::DisplayObject* target);
    // A control that is not a button (the voice-over bar): a touch that begins on it never steers.
    void addControl(const std::shared_ptr<platform::DisplayObject>& control);
    bool enabled() const { return _enabled; }
    // Disabling lets go of every action.
    void setEnabled(bool on);
    void destroy();

private:
    void handleTouch(platform::TouchEvent& event);
    void release();
    void steerTowards(float stageX);
    bool isControl(const platform::DisplayObject* object) const;

    std::string _name;
    float _fullSteer;
    platform::InputActions& _input;
    platform::DisplayObject* _hero;
    std::vector<std::weak_ptr<platform::DisplayObject>> _controls;
    bool _enabled = false;
    int _touchId = -1;
    float _startY = 0.0f;
    bool _jumped = false;
    platform::ScopedConnection _touch;
};
