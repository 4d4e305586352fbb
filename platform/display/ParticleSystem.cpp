/*
 * Simulates a fixed pool of particles and draws the live ones with a single drawTriangles call.
 * Live particles fill the first _count entries of the pool; advanceTime ages them, closes gaps
 * from the end and emits new ones at _count. initParticle rolls the starting values and their
 * rates per second, advanceParticle applies those rates, and render turns the result into
 * vertices. start and a plain stop only set the emission state, so births, deaths and onComplete
 * happen in advanceTime.
 */
#include "platform/display/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Random.h"
#include "platform/display/Painter.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

constexpr float DEGREES = PI / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The emitter position is read from _config because the parameter has been moved from, so _config
// must be declared before _emitterX and _emitterY.
ParticleSystem::ParticleSystem(ParticleConfig config, std::shared_ptr<Texture> texture, Random& random)
    : _config(std::move(config)), _texture(std::move(texture)), _random(random), _emitterX(_config.sourceX),
      _emitterY(_config.sourceY) {
    // A negative count becomes 0 before the casts to size_t, where it would turn into a huge size.
    const int capacity = std::clamp(_config.maxParticles, 0, MAX_CAPACITY);
    _particles.resize(static_cast<std::size_t>(capacity));
    _vertices.resize(static_cast<std::size_t>(capacity) * 4);
    _indices.resize(static_cast<std::size_t>(capacity) * 6);
    // The indices never change, because live particles stay packed at the front and render passes
    // only a prefix. Particle 2 has base 8 and gets 8, 9, 10, 9, 11, 10.
    for (int i = 0; i < capacity; ++i) {
        const int base = i * 4;
        writeQuadIndices(&_indices[static_cast<std::size_t>(i) * 6], base, base + 1, base + 2, base + 3);
    }
    setBlendMode(_config.blendMode());
}

void ParticleSystem::start() { start(_config.duration > 0.0f ? static_cast<double>(_config.duration) : FOREVER); }

void ParticleSystem::start(double seconds) {
    // Written as a negation so that NaN is refused too; a refused call leaves a running emission
    // as it was.
    if (!(seconds > 0.0)) return;
    _emissionTime = seconds;
    _frameTime = 0.0;
    // Arms one onComplete. Starting again before it fires renews the emission time but still
    // yields a single dispatch.
    _completePending = true;
}

// Particles that are kept live out their time. A pending onComplete is not dispatched here but by
// a later advanceTime that finds the pool empty.
void ParticleSystem::stop(bool clearParticles) {
    _emissionTime = 0.0;
    _frameTime = 0.0;
    if (clearParticles) clear();
}

// Maps a draw of 0..1 to -1..1: value 10, variance 4 and draw 0.25 give 8. Zero variance takes no
// random number, so changing a variance to or from 0 shifts the draws that follow.
float ParticleSystem::vary(float value, float variance) {
    if (variance == 0.0f) return value;
    return value + variance * static_cast<float>(_random.next() * 2.0 - 1.0);
}

// Fills a slot for a birth at this moment. The order of the vary calls fixes which random number
// each property gets, so reordering them changes the effect for a given random sequence.
bool ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = _config;
    const float life = vary(c.lifespan, c.lifespanVariance);
    // The rates below divide by life, so it must be positive. The caller does not count a slot
    // that returns false.
    if (!(life > 0.0f)) return false;
    p.timeLeft = life;

    p.x = vary(_emitterX, c.sourceVarianceX);
    p.y = vary(_emitterY, c.sourceVarianceY);
    // The origin for radial and tangential acceleration is the emitter's position at birth,
    // without the source variance.
    p.startX = _emitterX;
    p.startY = _emitterY;

    const float angle = vary(c.angle, c.angleVariance) * DEGREES;
    const float speed = vary(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    p.radialAcceleration = vary(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = vary(c.tangentialAcceleration, c.tangentialAccelerationVariance);

    p.emitRadius = vary(c.maxRadius, c.maxRadiusVariance);
    // Rate that takes the radius from its first to its last value over the life: 100 to 20 in 2
    // seconds is -40 per second.
    p.emitRadiusDelta = (vary(c.minRadius, c.minRadiusVariance) - p.emitRadius) / life;
    p.emitRotation = angle;
    p.emitRotationDelta = vary(c.rotatePerSecond, c.rotatePerSecondVariance) * DEGREES;
    // A radial particle starts on its circle, replacing the position rolled above. At rotation 0
    // it lies on the negative x side of the emitter.
    if (c.emitterType == EmitterType::Radial) {
        p.x = _emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = _emitterY - std::sin(p.emitRotation) * p.emitRadius;
    }

    const float startSize = std::max(0.1f, vary(c.startSize, c.startSizeVariance));
    const float finishSize = std::max(0.1f, vary(c.finishSize, c.finishSizeVariance));
    p.size = startSize;
    p.sizeDelta = (finishSize - startSize) / life;

    const float startRotation = vary(c.rotationStart, c.rotationStartVariance) * DEGREES;
    const float endRotation = vary(c.rotationEnd, c.rotationEndVariance) * DEGREES;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) / life;

    // Both ends are clamped before the rate is taken, so the fade runs between valid colours: a
    // start of 1.2 counts as 1, and reaching 0 in 2 seconds gives -0.5 per second.
    auto channel = [&](float start, float startVar, float finish, float finishVar, float& value, float& delta) {
        const float s = clamp01(vary(start, startVar));
        const float f = clamp01(vary(finish, finishVar));
        value = s;
        delta = (f - s) / life;
    };
    channel(c.startColor.red, c.startColorVariance.red, c.finishColor.red, c.finishColorVariance.red, p.color.red,
            p.colorDelta.red);
    channel(c.startColor.green, c.startColorVariance.green, c.finishColor.green, c.finishColorVariance.green,
            p.color.green, p.colorDelta.green);
    channel(c.startColor.blue, c.startColorVariance.blue, c.finishColor.blue, c.finishColorVariance.blue, p.color.blue,
            p.colorDelta.blue);
    channel(c.startColor.alpha, c.startColorVariance.alpha, c.finishColor.alpha, c.finishColorVariance.alpha,
            p.color.alpha, p.colorDelta.alpha);
    return true;
}

void ParticleSystem::advanceParticle(Particle& p, float seconds) const {
    // Never steps past the end of life, so the interpolated values do not overshoot their finish.
    const float dt = std::min(seconds, p.timeLeft);
    p.timeLeft -= dt;

    if (_config.emitterType == EmitterType::Radial) {
        // Uses the emitter's current position, so circling particles follow it if it moves;
        // velocity plays no part.
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        p.x = _emitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = _emitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        // Radial acceleration points away from where the particle was born, tangential at right angles to it.
        const float dx = p.x - p.startX, dy = p.y - p.startY;
        // The floor avoids dividing by zero at the origin, where the direction becomes 0, 0 and
        // only gravity acts.
        const float distance = std::max(0.01f, std::sqrt(dx * dx + dy * dy));
        const float radialX = dx / distance, radialY = dy / distance;
        // The tangential direction is the radial one turned a quarter: radial 1, 0 gives
        // tangential 0, 1.
        const float ax = _config.gravityX + radialX * p.radialAcceleration - radialY * p.tangentialAcceleration;
        const float ay = _config.gravityY + radialY * p.radialAcceleration + radialX * p.tangentialAcceleration;
        // Velocity changes before position, so the path depends somewhat on the step length.
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }

    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
    p.color.red += p.colorDelta.red * dt;
    p.color.green += p.colorDelta.green * dt;
    p.color.blue += p.colorDelta.blue * dt;
    p.color.alpha += p.colorDelta.alpha * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    if (!(seconds > 0.0)) return;
    const float dt = static_cast<float>(seconds);

    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        if (p.timeLeft > dt) {
            advanceParticle(p, dt);
            ++i;
        } else {
            // The last live particle fills the gap. i stays put because the moved particle has not
            // been advanced in this step yet.
            p = _particles[static_cast<std::size_t>(--_count)];
        }
    }

    if (_emissionTime > 0.0) {
        // One birth per interval keeps the pool about full: 2 seconds of life and 100 slots give
        // 0.02. The floors prevent a zero interval, which would never end the loop below, and a
        // division by zero.
        const float life = std::max(_config.lifespan, 0.001f);
        const double interval = static_cast<double>(life) / std::max(1, capacity());
        // Only the part of this step inside the emission time emits.
        _frameTime += std::min(seconds, _emissionTime);
        // _frameTime is the emission time still owed. With interval 0.02 and a step of 0.05,
        // births happen 0.05, 0.03 and 0.01 ago, and the -0.01 left delays the next one into the
        // following step.
        while (_frameTime > 0.0) {
            if (_count >= capacity()) {
                _frameTime = 0.0;  // a full pool drops what it owes rather than bursting later
                break;
            }
            Particle& p = _particles[static_cast<std::size_t>(_count)];
            if (initParticle(p)) {
                // Born _frameTime ago: it has already moved that long.
                if (p.timeLeft > static_cast<float>(_frameTime)) {
                    advanceParticle(p, static_cast<float>(_frameTime));
                    ++_count;
                }
            }
            _frameTime -= interval;
        }
        // Steps rarely add up to the emission time exactly; a remainder under a microsecond is none.
        if (_emissionTime != FOREVER) _emissionTime = _emissionTime - seconds < 1e-6 ? 0.0 : _emissionTime - seconds;
        // Drops the carried remainder so it cannot affect a later run.
        if (_emissionTime <= 0.0) _frameTime = 0.0;
    }

    // The flag is cleared before the dispatch, so a listener that calls start() arms a new
    // completion that is not lost.
    if (_completePending && _emissionTime <= 0.0 && _count == 0) {
        _completePending = false;
        onComplete.dispatch();
    }
}

Point ParticleSystem::particlePosition(int index) const {
    if (index < 0 || index >= _count) return {};
    const Particle& p = _particles[static_cast<std::size_t>(index)];
    return {p.x, p.y};
}

void ParticleSystem::render(Painter& painter) {
    if (_count == 0) return;
    const Texture* texture = _texture.get();
    // A null texture draws solid quads, but one without an SDL texture draws nothing.
    if (texture && !texture->sdlTexture()) return;
    const RenderState& state = painter.state();
    const Matrix& m = state.matrix;
    // The texture's proportions are kept; a particle's size is its width.
    const float aspect =
        texture && texture->nativeWidth() > 0.0f ? texture->nativeHeight() / texture->nativeWidth() : 1.0f;
    Rectangle uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (texture) uv = texture->uv();
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;

    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<std::size_t>(i)];
        // Colours are premultiplied, as Vertex expects: red 0.5 at alpha 0.5 gives 64 with alpha
        // 128. Clamping again catches rounding drift from the per-step additions before the cast
        // to 8 bits.
        const float alpha = clamp01(p.color.alpha) * state.alpha;
        const auto channel = [alpha](float v) { return static_cast<std::uint8_t>(clamp01(v) * alpha * 255.0f + 0.5f); };
        const std::uint8_t r = channel(p.color.red), g = channel(p.color.green), b = channel(p.color.blue);
        const auto a = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);

        // A size of 20 with a 64 by 32 texture gives half extents 10 and 5.
        const float hw = p.size / 2.0f, hh = hw * aspect;
        const float cs = std::cos(p.rotation), sn = std::sin(p.rotation);
        // Corners about the particle's centre, rotated, then through the painter's matrix.
        const float cx[4] = {-hw, hw, -hw, hw}, cy[4] = {-hh, -hh, hh, hh};
        // Corners run top-left, top-right, bottom-left, bottom-right, the order the constructor's
        // indices rely on.
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        Vertex* v = &_vertices[static_cast<std::size_t>(i) * 4];
        for (int k = 0; k < 4; ++k) {
            const float lx = p.x + cx[k] * cs - cy[k] * sn;
            const float ly = p.y + cx[k] * sn + cy[k] * cs;
            v[k] = {m.a * lx + m.c * ly + m.tx, m.b * lx + m.d * ly + m.ty, r, g, b, a, us[k], vs[k]};
        }
    }
    // Vertices past _count * 4 are left over from earlier frames, so the counts must follow
    // _count.
    painter.drawTriangles(texture, _vertices.data(), _count * 4, _indices.data(), _count * 6);
}

// Listeners go first, so no completion can reach them during or after teardown.
void ParticleSystem::dispose() {
    onComplete.removeAll();
    stop(true);
    DisplayObject::dispose();
}

}  // namespace platform
