/*
 * Steps the van's motion once per update from the "left", "right" and "jump" input actions, and
 * builds its picture from two wheels and a body. A step first advances the rocking of the body,
 * then turns input into velocity, applies friction or gravity, and finally moves the sprite. Being
 * on the stage starts and stops the driving: onAdded calls start and onRemoved calls stop, and
 * each re-arms the other's connection. While stopped, update moves nothing and only measures how
 * far something else has moved the van.
 */
#include "application/states/calendar/Van.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/tween/Easing.h"

#include "application/data/UserData.h"
#include "application/framework/assets/AssetManagerExtended.h"

namespace {
constexpr float REAR_WHEEL_X = -29.0f;
constexpr float FRONT_WHEEL_X = 41.0f;
// The body's bottom edge lies this far below the wheel centres, the van's origin.
constexpr float BODY_BOTTOM = 30.0f;
constexpr float LEAN_BACK = -0.01f;
constexpr float LEAN_FORWARD = 0.01f;
constexpr float LEAN_RATE = 0.1f;
constexpr float ROCK = 0.03f;
constexpr double ROCK_SECONDS = 2.0;
}  // namespace

Van::Tuning Van::tuningFor(bool lowSpec, bool iPad) {
    if (!lowSpec) return NORMAL;
    return iPad ? LOW_SPEC_IPAD : LOW_SPEC;
}

Van::Van(const GameServices& services, const AssetManagerExtended& assets, int backWall, Tuning tuning)
    : _input(services.host.input()), _tuning(tuning) {
    // Falls back before the texture name is built, so -1 asks for the default back wall and never
    // for "van_-1".
    if (backWall < 0 || backWall >= UserData::NUM_MATERIALS) backWall = UserData::DEFAULT_MATERIAL;
    std::shared_ptr<platform::Texture> wheel = assets.getTexture("van_wheel");
    // The wheels are added before the body, so the body is drawn over them. Their y stays 0, which
    // puts the van's origin on the wheel line.
    for (float x : {REAR_WHEEL_X, FRONT_WHEEL_X}) {
        auto image = std::make_shared<platform::Image>(wheel);
        image->alignPivot();
        image->setX(x);
        addChild(image);
    }
    _body = std::make_shared<platform::Image>(assets.getTexture("van_" + std::to_string(backWall)));
    _body->alignPivot();
    // With the pivot in the middle, a body 100 high gets y = -50 + 30 = -20, so its lower edge
    // lands at 30.
    _body->setY(-_body->height() / 2.0f + BODY_BOTTOM);
    addChild(_body);
    _added = onAddedToStage.add([this] { onAdded(); });
}

Van::~Van() = default;

void Van::onAdded() {
    isAdded = true;
    _added.disconnect();
    _removed = onRemovedFromStage.add([this] { onRemoved(); });
    start();
}

void Van::onRemoved() {
    isAdded = false;
    _removed.disconnect();
    _added = onAddedToStage.add([this] { onAdded(); });
    stop();
}

void Van::start() {
    if (isStarted) return;
    isStarted = true;
    _prevX = x();
    _prevY = y();
    speed = 0.0;
}

void Van::stop() {
    if (!isStarted) return;
    isStarted = false;
    _prevX = x();
    _prevY = y();
    speed = 0.0;
    _onGround = false;
    _hasInput = false;
}

void Van::setGround(float y) {
    _ground = y;
    // Clearing the flag sends the next driving step through the gravity branch, so the van falls
    // to the new height instead of hanging at the old one.
    _onGround = false;
}

void Van::setPosition(float x) {
    setX(x);
    speed = 0.0;
    _velocityX = 0.0f;
    _velocityY = 0.0f;
    // Without this, a stopped van would report the whole jump as its speed at the next update.
    _prevX = x;
    _prevY = y();
}

void Van::rock(double timeDelta) {
    if (_rockElapsed < 0.0 || !(timeDelta > 0.0)) return;
    _rockElapsed = std::min(ROCK_SECONDS, _rockElapsed + timeDelta);
    // At elapsed 0 the ease is 0 and the body stands at ROCK; at the end it is 1 and the rotation
    // is 0.
    _body->setRotation(
        ROCK * (1.0f - platform::ease(platform::Ease::ElasticOut, static_cast<float>(_rockElapsed / ROCK_SECONDS))));
    if (_rockElapsed >= ROCK_SECONDS) _rockElapsed = -1.0;
}

void Van::update(double timeDelta) {
    if (!isAdded) return;
    rock(timeDelta);
    if (!isStarted) {
        // If a tween takes a stopped van from x 100 to 104 between two updates, speed reads 4.
        speed = x() - _prevX;
        _prevX = x();
        _prevY = y();
        return;
    }
    if (!(timeDelta > 0.0) || !std::isfinite(timeDelta)) return;
    _prevX = x();
    _prevY = y();
    _hasInput = false;
    _steering = 0.0f;

    // Needs the ground, so a held key cannot jump again in mid-air. Gravity acts in the same step:
    // at 60 steps a second, -13 becomes -11.9 at once.
    if (_input.isActive("jump") && _onGround) {
        _velocityY -= static_cast<float>(JUMP_FORCE);
        _onGround = false;
    }
    // Right wins when both are held.
    if (_input.isActive("left")) {
        _steering = -_input.value("left");
        _hasInput = true;
    }
    if (_input.isActive("right")) {
        _steering = _input.value("right");
        _hasInput = true;
    }

    // 1 for a step of 1/60 s, 2 for one of 1/30 s.
    const double f = timeDelta * 60.0;
    if (_hasInput) {
        _rockElapsed = -1.0;
        _throttle += _tuning.acceleration;
        _velocityX += static_cast<float>(_steering * _throttle * f);
        _body->setRotation(_body->rotation() + (LEAN_BACK - _body->rotation()) * LEAN_RATE);
    } else {
        _throttle = 0.0;
        // Raised to the frame factor, so a coast loses the same per second at any frame rate.
        _velocityX *= static_cast<float>(std::pow(_tuning.friction, f));
        if (_velocityX != 0.0f) _body->setRotation(_body->rotation() + (LEAN_FORWARD - _body->rotation()) * LEAN_RATE);
    }
    _velocityX = std::clamp(_velocityX, -static_cast<float>(maxSpeed), static_cast<float>(maxSpeed));

    // The test for a velocity other than 0 lets the rock begin once per stop; without it, each
    // idle step would restart it.
    if (std::fabs(_velocityX) < MIN_SPEED && !_hasInput && _velocityX != 0.0f) {
        _velocityX = 0.0f;
        // Rocks back to 0 over ROCK_SECONDS with an elastic ease-out, stepped here so that stopping allocates
        // nothing.
        _body->setRotation(ROCK);
        _rockElapsed = 0.0;
    }

    if (!_onGround) {
        _velocityY += static_cast<float>(GRAVITY * f);
        if (y() + _velocityY > _ground) {
            setY(_ground);
            // Landing at 10 rebounds at -3 and keeps bouncing; landing at 5 gives -1.5, which is
            // under LANDING_SPEED and settles the van.
            _velocityY *= -static_cast<float>(BOUNCE_DAMPING);
            if (std::fabs(_velocityY) < LANDING_SPEED) {
                _onGround = true;
                _velocityY = 0.0f;
            }
        }
    }
    // The qualified call is needed because Van's own setPosition hides the base one and would
    // clear the velocities.
    DisplayObject::setPosition(x() + _velocityX, y() + _velocityY);
    speed = _velocityX;
    if (speed != 0.0) setScaleX(speed > 0.0 ? 1.0f : -1.0f);
}
