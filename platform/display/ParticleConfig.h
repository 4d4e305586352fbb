#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"

namespace pugi {
class xml_node;
}

namespace platform {

struct ParticleColor final {
    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

// Gravity: particles fly off at an angle and speed under gravity and radial/tangential acceleration. Radial:
// particles circle the emitter while their radius runs from maxRadius to minRadius over their life.
enum class EmitterType { Gravity = 0, Radial = 1 };

// An emitter description as particle files (.pex) hold it: angles in degrees, distances in units, times in
// seconds, colours 0..1. Each value has a variance: a particle takes value ± variance, uniformly.
struct ParticleConfig final {
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 100;
    float sourceX = 0.0f, sourceY = 0.0f;
    float sourceVarianceX = 0.0f, sourceVarianceY = 0.0f;
    float lifespan = 1.0f, lifespanVariance = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f;
    // Gravity emitters.
    float speed = 0.0f, speedVariance = 0.0f;
    float gravityX = 0.0f, gravityY = 0.0f;
    float radialAcceleration = 0.0f, radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f, tangentialAccelerationVariance = 0.0f;
    // Radial emitters.
    float maxRadius = 0.0f, maxRadiusVariance = 0.0f;
    float minRadius = 0.0f, minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;

    ParticleColor startColor, startColorVariance{0, 0, 0, 0};
    ParticleColor finishColor, finishColorVariance{0, 0, 0, 0};
    float startSize = 10.0f, startSizeVariance = 0.0f;
    float finishSize = 10.0f, finishSizeVariance = 0.0f;
    float rotationStart = 0.0f, rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f, rotationEndVariance = 0.0f;
    // Emission time of start() without an argument; 0 or less emits until stopped.
    float duration = -1.0f;
    // GL blend factors as the file gives them.
    int blendFuncSource = 1;
    int blendFuncDestination = 771;
    std::string textureName;

    // Destination "one" adds light; a source of the destination's colour multiplies; anything else is normal.
    BlendMode blendMode() const;

    // The root element must be particleEmitterConfig; element names are matched without regard to case, since
    // files differ ("particleLifespanVariance", "FinishParticleSizeVariance"). Missing values keep their
    // defaults; nullopt, with a trace, when the root is wrong.
    static std::optional<ParticleConfig> fromXml(const pugi::xml_node& node);
    static std::optional<ParticleConfig> parse(std::string_view xml);
};

}  // namespace platform
