#pragma once

#include <memory>
#include <string>

#include "application/components/scrollmenu/ScrollMenuItem.h"

namespace platform {
class Image;
class Random;
class Texture;
}  // namespace platform

// A stash entry: an icon over an optional background, tilted 2 to 8 whole degrees either way, with a star on
// the background's corner for furniture won since the player last left the caravan.
class StashMenuItem final : public ScrollMenuItem {
public:
    StashMenuItem(unsigned id, const std::string& type, std::shared_ptr<platform::Texture> icon,
                  platform::Random& random, std::shared_ptr<platform::Texture> background = nullptr,
                  float iconOffset = 0.0f, std::shared_ptr<platform::Texture> star = nullptr);

    // Degrees, clockwise positive.
    int tilt() const { return _tilt; }
    bool hasStar() const { return _hasStar; }

private:
    std::shared_ptr<platform::Sprite> _container;
    int _tilt = 0;
    bool _hasStar = false;
};

// The untouchable mark between two levels' entries.
class StashMenuDividerItem final : public ScrollMenuItem {
public:
    explicit StashMenuDividerItem(std::shared_ptr<platform::Texture> picture);
};
