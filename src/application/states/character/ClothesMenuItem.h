#pragma once

#include "application/states/character/DressUpMenuItem.h"

// A clothes card of the clothes panel: id is the catalogue uid, type the slot (2-14).
class ClothesMenuItem final : public DressUpMenuItem {
public:
    static constexpr float STAR_X = -28.0f;
    static constexpr float STAR_Y = -28.0f;

    ClothesMenuItem(int uid, std::shared_ptr<platform::Texture> shadow, std::shared_ptr<platform::Texture> glow,
                    std::shared_ptr<platform::Texture> card, std::shared_ptr<platform::Texture> picture, int slot);

    int slot() const { return _slot; }
    // The "new" star on top of the card.
    void setAsNew(std::shared_ptr<platform::Texture> star);
    bool isNew() const { return _isNew; }

private:
    int _slot;
    bool _isNew = false;
};
