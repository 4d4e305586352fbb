#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Signal.h"

namespace platform {
class Button;
class Image;
class Sprite;
class TextureAtlas;
class TweenEngine;
}  // namespace platform

// The four buttons around the avatar that open the panels; they spring out from under it and fold back in.
class DressUpTopMenu final {
public:
    // Drawing order of the buttons.
    static constexpr int CLOTHES = 0;
    static constexpr int COLOR = 1;
    static constexpr int MOOD = 2;
    static constexpr int HAIR = 3;

    // newClothes: the clothes button wears the big star.
    DressUpTopMenu(platform::TweenEngine& tweens, const platform::TextureAtlas& atlas, platform::Point at,
                   bool newClothes);
    ~DressUpTopMenu();

    // Puts the menu into the scene and lets the buttons out; onSelect gets a pressed button's index.
    void show(platform::Sprite& scene, std::function<void(int button)> onSelect);
    // Folds the buttons in, under the avatar, and takes the menu out once they are in.
    void hide(platform::Sprite& scene);
    void setScale(float scale);
    void stopListening() { _listening.disconnectAll(); }

    const std::array<std::shared_ptr<platform::Button>, 4>& buttons() const { return _buttons; }
    bool hasBigStar() const { return _bigStar != nullptr; }

private:
    platform::TweenEngine& _tweens;
    std::shared_ptr<platform::Sprite> _menu;
    std::array<std::shared_ptr<platform::Button>, 4> _buttons;
    std::shared_ptr<platform::Image> _bigStar;
    platform::ConnectionGroup _listening;
};
