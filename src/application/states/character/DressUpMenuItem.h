#pragma once

#include <memory>

#include "application/components/scrollmenu/ScrollMenuItem.h"

namespace platform {
class Image;
class Texture;
}  // namespace platform

// An entry of the dress-up panels: a group of pictures centred on the item's origin, with a shadow that a glow
// replaces while the item is marked. A marked item can be tapped but not dragged.
class DressUpMenuItem : public ScrollMenuItem {
public:
    void setSelectedState(bool on) override;

protected:
    // glowAt: where the glow stands in the group; the shadow stands there too.
    DressUpMenuItem(int id, std::shared_ptr<platform::Texture> shadow, std::shared_ptr<platform::Texture> glow,
                    platform::Point glowAt);
    // Adds a picture to the group, not touchable when asked.
    std::shared_ptr<platform::Image> addPicture(std::shared_ptr<platform::Texture> texture, bool touchable = true);
    // Centres the group on the origin and takes the layout bounds; the last step of a constructor.
    void centreGroup();
    platform::Sprite& group() { return *_group; }

private:
    std::shared_ptr<platform::Sprite> _group;
    std::shared_ptr<platform::Image> _shadow;
    std::shared_ptr<platform::Image> _glow;
};
