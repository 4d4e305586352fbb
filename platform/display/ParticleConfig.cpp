/*
 * Turns the XML text of a particle file into a ParticleConfig. parse loads the text into a
 * document and hands it to fromXml, which finds the root element, checks its name and walks its
 * direct children, writing each one it knows over a default. Bad XML or a wrong root ends in a
 * trace and nullopt, while an absent or unknown child is no error. blendMode reduces the two
 * stored blend factors to one mode when asked.
 */
#include "platform/display/ParticleConfig.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <string>

#include "platform/core/Trace.h"

namespace platform {

namespace {

// Must equal the GL values, since blendMode compares them with the raw integers from the file.
constexpr int GL_ONE = 1;
constexpr int GL_DST_COLOR = 0x0306;

std::string lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which bytes above 0x7F become where char is
    // signed, hence the unsigned char parameter.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The current channel is the fallback, so an absent attribute changes nothing: a startColor giving
// only red as 0.5 ends as 0.5, 1, 1, 1.
void readColor(const pugi::xml_node& node, ParticleColor& color) {
    color.red = node.attribute("red").as_float(color.red);
    color.green = node.attribute("green").as_float(color.green);
    color.blue = node.attribute("blue").as_float(color.blue);
    color.alpha = node.attribute("alpha").as_float(color.alpha);
}

}  // namespace

// The destination is tested first, so it wins when both tests match: source 774 with destination 1
// is Add, 774 with 771 is Multiply, and the defaults 1 and 771 are Normal.
BlendMode ParticleConfig::blendMode() const {
    if (blendFuncDestination == GL_ONE) return BlendMode::Add;
    if (blendFuncSource == GL_DST_COLOR) return BlendMode::Multiply;
    return BlendMode::Normal;
}

std::optional<ParticleConfig> ParticleConfig::fromXml(const pugi::xml_node& node) {
    pugi::xml_node root = node;
    // A document is stepped down to its first element, past any comments or declarations kept as
    // nodes. An element passed in directly is taken as the root itself.
    if (root.type() == pugi::node_document) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
    }
    // An empty document leaves root null, which takes the same way out as a wrong name.
    if (!root || lower(root.name()) != "particleemitterconfig") {
        traceValues("ParticleConfig: not a particle file; its root is", root ? root.name() : "missing");
        return std::nullopt;
    }

    ParticleConfig c;
    // Children may come in any order. When one is repeated, the later one overwrites the
    // attributes it gives.
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const std::string name = lower(e.name());
        const pugi::xml_attribute value = e.attribute("value");
        auto number = [&](float& field) { field = value.as_float(field); };
        auto pair = [&](float& x, float& y) {
            x = e.attribute("x").as_float(x);
            y = e.attribute("y").as_float(y);
        };

        // Names here must be lower case to match. An emittertype other than 1, or without a value,
        // is gravity. maxparticles is read as a float and cut to an integer, so 250.7 gives 250.
        if (name == "texture")
            c.textureName = e.attribute("name").as_string();
        else if (name == "emittertype")
            c.emitterType = value.as_int(0) == 1 ? EmitterType::Radial : EmitterType::Gravity;
        else if (name == "maxparticles")
            c.maxParticles = static_cast<int>(value.as_float(static_cast<float>(c.maxParticles)));
        else if (name == "sourceposition")
            pair(c.sourceX, c.sourceY);
        else if (name == "sourcepositionvariance")
            pair(c.sourceVarianceX, c.sourceVarianceY);
        else if (name == "particlelifespan")
            number(c.lifespan);
        else if (name == "particlelifespanvariance")
            number(c.lifespanVariance);
        else if (name == "angle")
            number(c.angle);
        else if (name == "anglevariance")
            number(c.angleVariance);
        else if (name == "speed")
            number(c.speed);
        else if (name == "speedvariance")
            number(c.speedVariance);
        else if (name == "gravity")
            pair(c.gravityX, c.gravityY);
        else if (name == "radialacceleration")
            number(c.radialAcceleration);
        else if (name == "radialaccelvariance")
            number(c.radialAccelerationVariance);
        else if (name == "tangentialacceleration")
            number(c.tangentialAcceleration);
        else if (name == "tangentialaccelvariance")
            number(c.tangentialAccelerationVariance);
        else if (name == "maxradius")
            number(c.maxRadius);
        else if (name == "maxradiusvariance")
            number(c.maxRadiusVariance);
        else if (name == "minradius")
            number(c.minRadius);
        else if (name == "minradiusvariance")
            number(c.minRadiusVariance);
        else if (name == "rotatepersecond")
            number(c.rotatePerSecond);
        else if (name == "rotatepersecondvariance")
            number(c.rotatePerSecondVariance);
        else if (name == "startcolor")
            readColor(e, c.startColor);
        else if (name == "startcolorvariance")
            readColor(e, c.startColorVariance);
        else if (name == "finishcolor")
            readColor(e, c.finishColor);
        else if (name == "finishcolorvariance")
            readColor(e, c.finishColorVariance);
        else if (name == "startparticlesize")
            number(c.startSize);
        else if (name == "startparticlesizevariance")
            number(c.startSizeVariance);
        else if (name == "finishparticlesize")
            number(c.finishSize);
        else if (name == "finishparticlesizevariance")
            number(c.finishSizeVariance);
        else if (name == "rotationstart")
            number(c.rotationStart);
        else if (name == "rotationstartvariance")
            number(c.rotationStartVariance);
        else if (name == "rotationend")
            number(c.rotationEnd);
        else if (name == "rotationendvariance")
            number(c.rotationEndVariance);
        else if (name == "duration")
            number(c.duration);
        else if (name == "blendfuncsource")
            c.blendFuncSource = value.as_int(c.blendFuncSource);
        else if (name == "blendfuncdestination")
            c.blendFuncDestination = value.as_int(c.blendFuncDestination);
    }
    // Numbers are returned as read, without range checks; ParticleSystem limits the pool size,
    // particle sizes and colours when it uses them.
    return c;
}

std::optional<ParticleConfig> ParticleConfig::parse(std::string_view xml) {
    pugi::xml_document doc;
    // load_buffer works on its own copy and takes the length, so xml needs no terminating zero.
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        traceValues("ParticleConfig: unreadable XML:", result.description());
        return std::nullopt;
    }
    // The config holds copies of the values, so it stays valid after doc is destroyed here.
    return fromXml(doc);
}

}  // namespace platform
