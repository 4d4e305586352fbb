#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"

class AssetManagerExtended;
class Character;
namespace platform {
class Image;
class Sprite;
struct Touch;
}  // namespace platform

// The one picture that follows the finger on the dress-up screen: a choice picked off a panel until its drop, or
// a worn item lifted off the avatar, which goes back unless it travels far enough to come off.
class DragAndLift final {
public:
    // Pictures come from the avatar's atlases in assets and are drawn on top of layer.
    DragAndLift(AssetManagerExtended& assets, platform::Sprite& layer);

    // A picture of the avatar's atlas for slot, centred on the finger.
    void pick(const std::string& textureName, platform::Point at, int slot, std::uint32_t tint = 0xFFFFFF);
    void drag(platform::Point at);
    // The drop of a picked picture: it goes.
    void drop();

    // A touch on the avatar; takeOff gets the slot of a lift that ends far enough away.
    void touchAvatar(Character& avatar, const platform::Touch& touch, const std::function<void(int slot)>& takeOff);
    // Puts a lifted item back on the avatar.
    void putBack(Character& avatar);
    void releasePicture();

    const platform::Image* picture() const { return _picture.get(); }
    const std::string& textureName() const { return _textureName; }
    // -1 when nothing is lifted.
    int liftedSlot() const { return _liftedSlot; }

private:
    void makePicture(const std::string& textureName, int slot, platform::Point pivot, platform::Point at,
                     std::uint32_t tint);
    void clearLift();

    AssetManagerExtended& _assets;
    platform::Sprite& _layer;
    std::shared_ptr<platform::Image> _picture;
    std::string _textureName;
    bool _fromAvatar = false;
    int _liftedSlot = -1;
    platform::Point _touchStart;
};
