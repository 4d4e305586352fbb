/*
 * Declares a strip that owns its scrolling menu and the mark on the chosen swatch, so a caller
 * reads the choice from selectedItem() and listens to the menu itself.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"
#include "application/states/character/MarkToggle.h"

class ScrollMenu;
namespace platform {
class TextureAtlas;
}

// The body-colour strip along the bottom of the stage: one swatch per palette colour, the saved colour marked.
class ColorMenu final : public platform::Sprite {
public:
    static constexpr float MENU_HEIGHT = 70.0f;
    // The position here becomes the swatch's id and the number in its name, while the saved
    // setting is the colour itself. Reordering therefore renumbers swatches but leaves saved
    // colours valid.
    static constexpr std::array<std::uint32_t, 28> PALETTE = {
        0xD0B6A3, 0xC49B90, 0x3D3833, 0xA3866A, 0xD8C0A7, 0xAD8780, 0x5B4C41, 0xE4CBCB, 0x978179, 0x48423E,
        0x6A5B50, 0x6A5450, 0xEEC7B5, 0xDFBFAB, 0xE5C298, 0xE1B899, 0xFFDFC4, 0xFFFFFF, 0x6343CD, 0x909294,
        0xDF66AA, 0x9FC187, 0x7A85C5, 0xC672C9, 0x8BCEF5, 0xFFDE00, 0x56B251, 0xD94F4B};

    // savedColor: the player's "bodycolor".
    ColorMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas, float stageWidth,
              int savedColor);

    std::shared_ptr<ScrollMenu> menu;
    const ScrollMenu::ItemPtr& selectedItem() const { return _marks.marked(); }

    void enable(bool on);
    void destroy();

private:
    // Declared after menu, so it does not exist yet while the constructor builds the menu.
    MarkToggle _marks;
};
