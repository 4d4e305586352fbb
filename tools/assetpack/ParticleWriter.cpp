/*
 * Builds the two parts of a particle effect in memory: an XML description of the emitter and a
 * white twinkle picture. A style name selects a set of emitter numbers, which are then written out
 * element by element, whichever emitter type is in use. Nothing here touches the disk or keeps
 * state between calls, so several threads may call it at once.
 */
#include "tools/assetpack/ParticleWriter.h"

#include <cmath>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace assetpack {

namespace {

// The initial values are the "sparkle" style, and the other styles change just what differs.
// Editing a default therefore also changes each style that does not set that field itself.
struct Emitter {
    // Type 0 moves particles by speed and gravity; type 1 moves them by radius and rotation and
    // ignores those.
    int type = 0;
    int maxParticles = 60;
    // A variance spreads a value both ways: 0.9 with 0.3 gives lives from 0.6 to 1.2 seconds.
    double life = 0.9, lifeVariance = 0.3;
    double angle = 90, angleVariance = 50;
    double speed = 220, speedVariance = 80;
    // With the speed of 220 a particle sent straight up climbs for 220 / 400 = 0.55 seconds, about
    // 60 units, and then falls.
    double gravityX = 0, gravityY = -400;
    double sourceVarianceX = 12, sourceVarianceY = 6;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double startSize = 28, startSizeVariance = 12, finishSize = 6, finishSizeVariance = 4;
    double rotationStart = 0, rotationStartVariance = 180, rotationEnd = 180, rotationEndVariance = 90;
    // A negative duration means the emitter runs until it is stopped.
    double duration = -1;
    double maxRadius = 120, maxRadiusVariance = 20, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVariance = 0;
    double start[4] = {1.0, 0.85, 0.35, 1.0}, startVariance[4] = {0.0, 0.1, 0.25, 0.0};
    // The finish alpha of 0 lets particles fade away instead of vanishing at the end of their
    // life.
    double finish[4] = {1.0, 1.0, 1.0, 0.0}, finishVariance[4] = {0, 0, 0, 0};
    int blendSource = 770, blendDestination = 1;  // source alpha, one: additive glow
};

// Descriptions are drawn mirrored top to bottom by the game, so in their own y-up space a positive angle and
// negative gravity make a fountain that rises and falls on screen.
Emitter emitterFor(const ParticleEntry& desc) {
    Emitter e;
    if (desc.style == "burst") {
        // A round outburst: the radial emitter, particles circling out from the centre.
        e.type = 1;
        e.maxParticles = 70;
        e.life = 1.0;
        e.lifeVariance = 0.3;
        // 180 degrees to either side of the angle covers the full circle.
        e.angleVariance = 180;
        // The radius runs from maxRadius to minRadius over a particle's life: outwards here.
        e.maxRadius = 8;
        e.maxRadiusVariance = 4;
        // From about 8 to 140 units in a life of one second, a particle moves outwards at some 132
        // units a second while turning about 120 degrees.
        e.minRadius = 140;
        e.rotatePerSecond = 120;
        e.rotatePerSecondVariance = 40;
    } else if (desc.style == "confetti") {
        e.maxParticles = 90;
        e.angle = 90;
        e.angleVariance = 35;
        e.speed = 260;
        // The climb lasts 260 / 280, or about 0.93 seconds, so a life of 1.6 leaves time to see
        // the pieces fall.
        e.gravityY = -280;
        e.life = 1.6;
        e.lifeVariance = 0.4;
        e.startSize = 18;
        e.finishSize = 14;
        e.rotationEnd = 720;
        e.start[0] = 0.8, e.start[1] = 0.6, e.start[2] = 0.6;
        // The wide spread gives each piece its own colour: red from 0.4 to 1.2, green and blue
        // from 0.2 to 1.0.
        e.startVariance[0] = e.startVariance[1] = e.startVariance[2] = 0.4;
        e.finish[3] = 0.6;
        e.blendDestination = 771;  // one minus source alpha: paper, not light
    } else if (desc.style != "sparkle") {
        // "sparkle" needs no branch, as it is the untouched default; a misspelt style stops the
        // build.
        throw std::runtime_error(desc.path + ": unknown particle style \"" + desc.style + "\"");
    }
    return e;
}

// Stream formatting keeps six significant digits and drops trailing zeros, so 0.9 is written as
// "0.9" and 1.0 as "1", not with the long tail of a full-precision double.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The node is a light handle passed by value, so the child still lands in the caller's document.
// The text is copied by pugixml before the temporary string dies.
void value(pugi::xml_node root, const char* name, double v) {
    root.append_child(name).append_attribute("value") = number(v).c_str();
}

void pair(pugi::xml_node root, const char* name, double x, double y) {
    pugi::xml_node node = root.append_child(name);
    node.append_attribute("x") = number(x).c_str();
    node.append_attribute("y") = number(y).c_str();
}

// Taking the array by reference fixes its length at four, so a shorter one does not compile.
void colour(pugi::xml_node root, const char* name, const double (&c)[4]) {
    pugi::xml_node node = root.append_child(name);
    node.append_attribute("red") = number(c[0]).c_str();
    node.append_attribute("green") = number(c[1]).c_str();
    node.append_attribute("blue") = number(c[2]).c_str();
    node.append_attribute("alpha") = number(c[3]).c_str();
}

}  // namespace

std::string particleXml(const ParticleEntry& desc, const std::string& textureFile) {
    const Emitter e = emitterFor(desc);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("particleEmitterConfig");
    pugi::xml_node texture = root.append_child("texture");
    texture.append_attribute("name") = textureFile.c_str();
    texture.append_attribute("textureFileName") = textureFile.c_str();
    pair(root, "sourcePosition", 0, 0);
    pair(root, "sourcePositionVariance", e.sourceVarianceX, e.sourceVarianceY);
    value(root, "speed", e.speed);
    value(root, "speedVariance", e.speedVariance);
    value(root, "particleLifeSpan", e.life);
    value(root, "particleLifespanVariance", e.lifeVariance);
    value(root, "angle", e.angle);
    value(root, "angleVariance", e.angleVariance);
    pair(root, "gravity", e.gravityX, e.gravityY);
    value(root, "radialAcceleration", e.radialAcceleration);
    value(root, "tangentialAcceleration", e.tangentialAcceleration);
    value(root, "radialAccelVariance", 0);
    value(root, "tangentialAccelVariance", 0);
    colour(root, "startColor", e.start);
    colour(root, "startColorVariance", e.startVariance);
    colour(root, "finishColor", e.finish);
    colour(root, "finishColorVariance", e.finishVariance);
    value(root, "maxParticles", e.maxParticles);
    value(root, "startParticleSize", e.startSize);
    value(root, "startParticleSizeVariance", e.startSizeVariance);
    value(root, "finishParticleSize", e.finishSize);
    // The uneven capitals in these element names belong to the format. XML names are
    // case-sensitive, so tidying one would hide its value from a reader.
    value(root, "FinishParticleSizeVariance", e.finishSizeVariance);
    value(root, "duration", e.duration);
    value(root, "emitterType", e.type);
    value(root, "maxRadius", e.maxRadius);
    value(root, "maxRadiusVariance", e.maxRadiusVariance);
    value(root, "minRadius", e.minRadius);
    value(root, "minRadiusVariance", 0);
    value(root, "rotatePerSecond", e.rotatePerSecond);
    value(root, "rotatePerSecondVariance", e.rotatePerSecondVariance);
    value(root, "blendFuncSource", e.blendSource);
    value(root, "blendFuncDestination", e.blendDestination);
    value(root, "rotationStart", e.rotationStart);
    value(root, "rotationStartVariance", e.rotationStartVariance);
    value(root, "rotationEnd", e.rotationEnd);
    value(root, "rotationEndVariance", e.rotationEndVariance);
    std::ostringstream out;
    doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

Canvas particleTexture(int size) {
    Canvas canvas(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre, in units of half the width, so the picture is
            // symmetrical: at size 32 the first column is (0.5 - 16) / 16, about -0.97, and the
            // last +0.97.
            const double dx = (x + 0.5 - c) / c, dy = (y + 0.5 - c) / c;
            const double r = std::hypot(dx, dy);
            // A round glow with four thin rays: reads as a twinkle at any size.
            const double glow = std::max(0.0, 1.0 - r) * std::max(0.0, 1.0 - r);
            // Each exponential is 1 on one axis and drops quickly beside it, which makes the
            // cross; the factor 1 - r ends the rays at the circle. Halfway out on an axis the
            // opacity is 0.25 + 0.8 * 0.5, about 0.65, but on the diagonal about 0.26.
            const double rays =
                std::max(0.0, 1.0 - r) * (std::exp(-std::fabs(dx) * 14) + std::exp(-std::fabs(dy) * 14));
            // Near the centre the sum approaches 1 + 0.8 * 2 = 2.6, hence the cap at 1. Corners
            // beyond the circle get an opacity of 0.
            canvas.blend(x, y, Rgb{255, 255, 255}, std::min(1.0, glow + 0.8 * rays));
        }
    return canvas;
}

}  // namespace assetpack
