#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"
#include "application/states/character/MarkToggle.h"

class HairMenuItem;
class ScrollMenu;
namespace platform {
class Image;
class TextureAtlas;
}  // namespace platform

// The hair panel: a list of the twelve styles in rows of two and a list of hair colours, side by side in a
// frame that reaches 115 units above them. The saved style and colour are marked.
class HairMenu final : public platform::Sprite {
public:
    static constexpr int NUM_STYLES = 12;
    static constexpr std::array<std::uint32_t, 20> PALETTE = {
        0xB3A596, 0x9D837B, 0x2A2524, 0xF7E4C9, 0xCAAB80, 0xCD6D3D, 0x755D4D, 0x362E2B, 0x64524C, 0xFFFFFF,
        0x76E560, 0x44D0B1, 0xD13030, 0x716FA8, 0x5A8260, 0x7B8EEE, 0x84DDF7, 0x2F6979, 0xED2462, 0xDB7695};

    HairMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas, int savedStyle,
             int savedColor);

    std::shared_ptr<ScrollMenu> styleMenu;
    std::shared_ptr<ScrollMenu> colorMenu;

    void enable(bool on);
    const ScrollMenu::ItemPtr& selectedStyle() const { return _styleMarks.marked(); }
    const ScrollMenu::ItemPtr& selectedColor() const { return _colorMarks.marked(); }
    // Tints the twelve hair pictures.
    void setColor(std::uint32_t rgb);
    // Unmarks the marked style.
    void resetSelected();
    void destroy();

private:
    MarkToggle _styleMarks;
    MarkToggle _colorMarks;
    std::vector<std::shared_ptr<platform::Image>> _hairstyles;
};
