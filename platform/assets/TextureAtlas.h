#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace pugi {
class xml_node;
}

namespace platform {

class Texture;

// Named regions of one texture. Region names may contain "/" ("moods/happy/mood_happy001").
class TextureAtlas final {
public:
    explicit TextureAtlas(std::shared_ptr<Texture> texture);
    // Regions from a <TextureAtlas> element: <SubTexture name x y width height [frameX frameY frameWidth
    // frameHeight]/>, all in pixels of the texture. Regions without a name are skipped.
    TextureAtlas(std::shared_ptr<Texture> texture, const pugi::xml_node& atlasElement);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Region and frame in units of the atlas texture; a region of the same name is replaced.
    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt);
    void removeRegion(const std::string& name);

    // Null when there is no such region.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // Regions whose names begin with prefix, in name order (frame sequences are numbered with leading zeros).
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    std::size_t numRegions() const { return _regions.size(); }

private:
    using Regions = std::map<std::string, std::shared_ptr<Texture>>;
    std::pair<Regions::const_iterator, Regions::const_iterator> range(const std::string& prefix) const;

    std::shared_ptr<Texture> _texture;
    Regions _regions;
};

}  // namespace platform
