/*
 * Turns one finger's touches into the left, right and jump input actions. A press away from any
 * control starts tracking that finger, its distance from the hero sets the steering strength, and
 * a quick rise triggers a jump. Lifting the finger, disabling or destroying all end in release(),
 * so no action stays held.
 */
#include "application/states/calendar/TouchSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Button.h"
#include "platform/display/DisplayObject.h"
#include "platform/host/InputActions.h"

namespace {
constexpr const char* LEFT = "left";
constexpr const char* RIGHT = "right";
constexpr const char* JUMP = "jump";
}  // namespace

// A quarter of the stage's width gives full steer, 160 units on a stage of 640; the minimum of 1
// keeps the later division from hitting zero.
TouchSteering::TouchSteering(std::string name, float stageWidth, platform::InputActions& input,
                             platform::DisplayObject& hero)
    : _name(std::move(name)), _fullSteer(std::max(1.0f, stageWidth / 4.0f)), _input(input), _hero(&hero) {}

TouchSteering::~TouchSteering() { destroy(); }

void TouchSteering::setTouchTarget(platform::DisplayObject* target) {
    _touch.disconnect();
    if (target) _touch = target->onTouch.add([this](platform::TouchEvent& event) { handleTouch(event); });
}

void TouchSteering::addControl(const std::shared_ptr<platform::DisplayObject>& control) {
    // Held weakly, so listing a control here does not prolong its life.
    _controls.push_back(control);
}

bool TouchSteering::isControl(const platform::DisplayObject* object) const {
    if (dynamic_cast<const platform::Button*>(object)) return true;
    for (const auto& control : _controls)
        if (control.lock().get() == object) return true;
    return false;
}

void TouchSteering::setEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    if (!on) release();
}

void TouchSteering::destroy() {
    _touch.disconnect();
    // Skipped when already disabled, so the destructor's call after an explicit destroy() writes
    // no actions.
    if (_enabled) release();
    _enabled = false;
    _hero = nullptr;
    _controls.clear();
}

void TouchSteering::release() {
    // Forgets the finger too: one still down when steering is enabled again does nothing until a
    // new press.
    _touchId = -1;
    _input.setActionValue(LEFT, 0.0f);
    _input.setActionValue(RIGHT, 0.0f);
    _input.setActionValue(JUMP, 0.0f);
}

void TouchSteering::steerTowards(float stageX) {
    const float heroX = _hero->localToGlobal({0.0f, 0.0f}).x;
    const float dx = stageX - heroX;
    // With a full steer of 160, a finger 80 units left of the hero gives left 0.5 and right 0.
    // Both actions are written each time, so crossing over the hero clears the old side.
    const float strength = std::fabs(dx) <= DEAD_ZONE ? 0.0f : std::min(1.0f, std::fabs(dx) / _fullSteer);
    _input.setActionValue(LEFT, dx < 0.0f ? strength : 0.0f);
    _input.setActionValue(RIGHT, dx > 0.0f ? strength : 0.0f);
}

void TouchSteering::handleTouch(platform::TouchEvent& event) {
    if (!_enabled || !_hero || event.touches.empty()) return;
    const platform::Touch& touch = event.touches.front();
    switch (touch.phase) {
    case platform::TouchPhase::Began:
        // A press on a control (a house, the caravan, the voice-over bar) is that control's, not a steer.
        for (const platform::DisplayObject* object : touch.chain)
            if (isControl(object)) return;
        _touchId = touch.id;
        _startY = touch.globalY;
        _jumped = false;
        steerTowards(touch.globalX);
        break;
    case platform::TouchPhase::Moved:
    case platform::TouchPhase::Stationary:
        if (touch.id != _touchId) return;
        steerTowards(touch.globalX);
        // One jump per flick: the action is held for the frames until the finger lifts or moves on.
        if (!_jumped && _startY - touch.globalY >= JUMP_FLICK) {
            _jumped = true;
            _input.setActionValue(JUMP, 1.0f);
        } else {
            _input.setActionValue(JUMP, 0.0f);
        }
        break;
    case platform::TouchPhase::Ended:
        // Another finger's lift must not stop the steering.
        if (touch.id == _touchId) release();
        break;
    case platform::TouchPhase::Hover: break;
    }
}
