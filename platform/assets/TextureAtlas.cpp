/*
 * Cuts one texture into named regions, read from XML or added one at a time, and looks them up by
 * name or prefix. Both ways of adding go through addRegion(), which makes a sub-texture of the
 * shared atlas texture and files it in a sorted map. Prefix lookups rely on that order: range()
 * finds the matching run, and getTextures() and getNames() copy from it.
 */
#include "platform/assets/TextureAtlas.h"

#include <pugixml.hpp>

#include "platform/core/Trace.h"
#include "platform/display/Texture.h"

namespace platform {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const pugi::xml_node& atlasElement)
    : _texture(std::move(texture)) {
    // The file counts pixels; regions live in units of the texture.
    const float scale = _texture && _texture->scale() > 0.0f ? _texture->scale() : 1.0f;
    for (pugi::xml_node sub : atlasElement.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) continue;
        if (sub.attribute("rotated").as_bool()) traceValues("TextureAtlas: rotated region not supported:", name);
        // With a texture scale of 2, x="100" width="64" in the file becomes x 50, width 32 in
        // texture units.
        Rectangle region{sub.attribute("x").as_float() / scale, sub.attribute("y").as_float() / scale,
                         sub.attribute("width").as_float() / scale, sub.attribute("height").as_float() / scale};
        std::optional<Rectangle> frame;
        // Missing attributes read as 0, so a region gets a frame only when both frame sizes are
        // given and positive.
        float frameWidth = sub.attribute("frameWidth").as_float();
        float frameHeight = sub.attribute("frameHeight").as_float();
        if (frameWidth > 0.0f && frameHeight > 0.0f)
            frame = Rectangle{sub.attribute("frameX").as_float() / scale, sub.attribute("frameY").as_float() / scale,
                              frameWidth / scale, frameHeight / scale};
        addRegion(name, region, frame);
    }
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame) {
    std::shared_ptr<Texture> texture = Texture::subTexture(_texture, region, frame);
    if (texture) texture->setName(name);
    _regions[name] = std::move(texture);
}

void TextureAtlas::removeRegion(const std::string& name) { _regions.erase(name); }

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = _regions.find(name);
    return it == _regions.end() ? nullptr : it->second;
}

// Names sharing a prefix are neighbours in the sorted map, so the scan starts at the first name
// not below the prefix and stops at the first mismatch: "b" among a1, b1, b2, c1 gives b1 and b2.
// An empty prefix matches every name.
std::pair<TextureAtlas::Regions::const_iterator, TextureAtlas::Regions::const_iterator>
TextureAtlas::range(const std::string& prefix) const {
    auto first = _regions.lower_bound(prefix);
    auto last = first;
    while (last != _regions.end() && last->first.compare(0, prefix.size(), prefix) == 0) ++last;
    return {first, last};
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    auto [first, last] = range(prefix);
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    auto [first, last] = range(prefix);
    for (auto it = first; it != last; ++it) out.push_back(it->first);
    return out;
}

}  // namespace platform
