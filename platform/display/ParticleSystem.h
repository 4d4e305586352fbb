#pragma once

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Painter.h"
#include "platform/display/ParticleConfig.h"
#include "platform/tween/Animatable.h"

namespace platform {

class Random;
class Texture;

// Particles of one texture, emitted and moved as a ParticleConfig describes, in the system's own units. It moves
// while it is on an animation clock and draws all its particles in one batch. The pool holds maxParticles
// particles from the start, so running allocates nothing. Takes no touches.
class ParticleSystem final : public DisplayObject, public Animatable {
public:
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();
    // A pool larger than this comes from a broken file, not from a wish for more sparkle.
    static constexpr int MAX_CAPACITY = 10000;

    // random gives every variance; it must outlive the system (the host's does). The blend mode comes from the
    // config's blend functions.
    ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, Random& random);

    // Emits for the config's duration (forever when it has none).
    void start();
    // Emits for `seconds` (FOREVER until stopped). Starting again restarts the emission time.
    void start(double seconds);
    // Ends the emission; the particles in flight live on unless cleared.
    void stop(bool clearParticles = false);
    void clear() { _count = 0; }
    bool isEmitting() const { return _emissionTime > 0.0; }
    int numParticles() const { return _count; }
    int capacity() const { return static_cast<int>(_particles.size()); }
    // Centre of a live particle (0..numParticles-1) in own units.
    Point particlePosition(int index) const;

    // Where new particles are born, in own units (starts at the config's source position).
    float emitterX() const { return _emitterX; }
    float emitterY() const { return _emitterY; }
    void setEmitterX(float x) { _emitterX = x; }
    void setEmitterY(float y) { _emitterY = y; }
    // The live settings: changes apply to particles born afterwards. maxParticles stays as constructed.
    ParticleConfig& config() { return _config; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void setTexture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }

    // Once after each start, when the emission is over and the last particle has died. Listeners may stop,
    // remove or destroy the system.
    Signal<> onComplete;

    void advanceTime(double seconds) override;
    void render(Painter& painter) override;
    DisplayObject* hitTest(Point) override { return nullptr; }
    void dispose() override;

private:
    struct Particle {
        float x, y;
        float startX, startY;  // the emitter when it was born: gravity emitters accelerate about it
        float velocityX, velocityY;
        float radialAcceleration, tangentialAcceleration;
        float emitRadius, emitRadiusDelta;
        float emitRotation, emitRotationDelta;  // radians
        float rotation, rotationDelta;          // radians
        float size, sizeDelta;
        ParticleColor color, colorDelta;
        float timeLeft;
    };

    float vary(float value, float variance);
    // False when the particle would not live at all.
    bool initParticle(Particle& p);
    void advanceParticle(Particle& p, float seconds) const;

    ParticleConfig _config;
    std::shared_ptr<Texture> _texture;
    Random& _random;
    std::vector<Particle> _particles;
    int _count = 0;
    float _emitterX;
    float _emitterY;
    double _emissionTime = 0.0;
    double _frameTime = 0.0;  // time owed to the emitter; each particle born pays one interval
    bool _completePending = false;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace platform
