#pragma once

#include <memory>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"

class AssetManagerExtended;
namespace platform {
class Image;
class InputActions;
}  // namespace platform

// The van the child drives along the calendar road: a throttle that builds while steering, friction when let
// go, a speed limit and a jump. Velocities are in units per 1/60 s frame; dt only scales their changes.
class Van final : public platform::Sprite {
public:
    struct Tuning {
        double friction;      // multiplier per 1/60 s without input
        double acceleration;  // throttle added per frame with input
    };
    static constexpr Tuning NORMAL{0.92, 0.004};
    static constexpr Tuning LOW_SPEC{0.95, 0.025};
    static constexpr Tuning LOW_SPEC_IPAD{0.95, 0.01};
    static constexpr double JUMP_FORCE = 13.0;
    static constexpr double GRAVITY = 1.1;
    static constexpr double BOUNCE_DAMPING = 0.3;
    static constexpr int LANDING_SPEED = 2;
    static constexpr double MIN_SPEED = 0.05;
    static constexpr int maxSpeed = 9;

    static Tuning tuningFor(bool lowSpec, bool iPad);

    // Textures "van_" + backWall and "van_wheel" come from assets; a back wall outside 0-26 shows the default.
    Van(const GameServices& services, const AssetManagerExtended& assets, int backWall, Tuning tuning);
    ~Van() override;

    void start();
    void stop();
    void driveLeft() { setScaleX(-1.0f); }
    void driveRight() { setScaleX(1.0f); }
    // One physics step; timeDelta in seconds. A step of no time changes nothing.
    void update(double timeDelta);
    // Jumps there, standing: speed and velocity 0.
    void setPosition(float x);
    float ground() const { return _ground; }
    void setGround(float y);

    platform::Image& body() { return *_body; }
    float velocityX() const { return _velocityX; }
    double throttle() const { return _throttle; }
    bool isOnGround() const { return _onGround; }

    // Units per frame: the velocity while driving, the measured displacement while stopped.
    double speed = 0.0;
    bool isAdded = false;
    bool isStarted = false;

private:
    void onAdded();
    void onRemoved();
    void rock(double timeDelta);

    platform::InputActions& _input;
    const Tuning _tuning;
    std::shared_ptr<platform::Image> _body;
    float _ground = 0.0f;
    float _velocityX = 0.0f;
    float _velocityY = 0.0f;
    float _steering = 0.0f;
    double _throttle = 0.0;
    bool _onGround = false;
    // Seconds into the rock after a stop; negative while the body does not rock.
    double _rockElapsed = -1.0;
    bool _hasInput = false;
    float _prevX = 0.0f;
    float _prevY = 0.0f;
    platform::ScopedConnection _added;
    platform::ScopedConnection _removed;
};
