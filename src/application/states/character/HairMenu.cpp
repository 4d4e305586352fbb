/*
 * Fills the hair panel with a list of style cards and a list of colour swatches, then lays the
 * divider and the frame over them. The saved style and colour are marked while the lists fill, and
 * each list has its own MarkToggle that later follows its choices. enable() connects or
 * disconnects those marks along with the lists. The hair pictures are also kept in a vector of
 * their own, so that one tint can reach them all without a walk through the rows.
 */
#include "application/states/character/HairMenu.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Image.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/states/character/ColorMenuItem.h"
#include "application/states/character/HairMenuItem.h"

namespace {

// Both lists share the height of 315 and the top at y 8, so they line up; only width, backdrop and
// x differ.
std::shared_ptr<ScrollMenu> verticalList(const GameServices& services, const platform::TextureAtlas& atlas, float width,
                                         const char* background, float x) {
    auto menu = std::make_shared<ScrollMenu>(services, width, 315.0f);
    menu->setScrollVertical(true);
    menu->setBackground(std::make_shared<ScrollBackground>(services.tweens, atlas.getTexture(background)));
    menu->setPosition(x, 8.0f);
    return menu;
}

}  // namespace

HairMenu::HairMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas, int savedStyle,
                   int savedColor) {
    if (!atlas) throw std::logic_error("HairMenu: the dress-up atlas is missing");
    setName("hairMenu");
    styleMenu = verticalList(services, *atlas, 195.0f, "ui/frame_hair_bg_left", 9.0f);
    styleMenu->setName("hairStyleList");
    colorMenu = verticalList(services, *atlas, 88.0f, "ui/frame_hair_bg_right", 204.0f);
    colorMenu->setName("hairColorList");
    addChild(styleMenu);
    addChild(colorMenu);
    auto divider = std::make_shared<platform::Image>(atlas->getTexture("ui/frame_hair_divider"));
    divider->setPosition(184.0f, 8.0f);
    divider->setTouchable(false);
    addChild(divider);
    auto frame = std::make_shared<platform::Image>(atlas->getTexture("ui/frame_vertical"));
    frame->setPosition(0.0f, -115.0f);
    frame->setTouchable(false);
    addChild(frame);

    // An even n starts a row and the next odd n completes and adds it, so styles 4 and 5 make up
    // the third row. Rows are added only at an odd n, which is why NUM_STYLES has to stay even.
    std::shared_ptr<ScrollMenuItem> row;
    for (int n = 0; n < NUM_STYLES; ++n) {
        if (n % 2 == 0) row = std::make_shared<ScrollMenuItem>();
        auto card = std::make_shared<HairMenuItem>(n, atlas->getTexture("ui/head_shadow"),
                                                   atlas->getTexture("ui/head_active"), atlas->getTexture("ui/head"),
                                                   atlas->getTexture("ui/hair_item_" + std::to_string(n)));
        card->setName("hairStyle_" + std::to_string(n));
        card->margin = 0;
        card->setX(70.0f + 70.0f * static_cast<float>(n % 2));
        _hairstyles.push_back(card->hair());
        if (n == savedStyle) _styleMarks.mark(card);
        row->addChild(card);
        if (n % 2 == 1) {
            row->updateCachedBounds();
            styleMenu->addItem(row);
        }
    }
    for (std::size_t i = 0; i < PALETTE.size(); ++i) {
        auto swatch = std::make_shared<ColorMenuItem>(static_cast<int>(i), atlas->getTexture("ui/clr_shadow"),
                                                      atlas->getTexture("ui/clr_active"), atlas->getTexture("ui/clr"),
                                                      PALETTE[i]);
        swatch->setName("hairColor_" + std::to_string(i));
        swatch->setX(88.0f / 2.0f - 4.0f);
        // Only the first match is marked: mark() does not unlight an earlier item, so two equal
        // palette entries would both stay lit. A negative saved colour, or one that is not in the
        // palette, marks nothing.
        if (static_cast<int>(PALETTE[i]) == savedColor && !_colorMarks.marked()) _colorMarks.mark(swatch);
        colorMenu->addItem(swatch);
    }
}

void HairMenu::enable(bool on) {
    _styleMarks.listen(*styleMenu, on);
    _colorMarks.listen(*colorMenu, on);
    if (on) {
        // The items of this list are rows, not cards, so the list is centred on the row that holds
        // the marked card. Swatches are items themselves and can be centred directly.
        if (const auto& style = _styleMarks.marked())
            if (auto* row = dynamic_cast<ScrollMenuItem*>(style->parent())) styleMenu->centerItem(*row);
        if (const auto& color = _colorMarks.marked()) colorMenu->centerItem(*color);
    }
    styleMenu->enable(on);
    colorMenu->enable(on);
}

void HairMenu::setColor(std::uint32_t rgb) {
    for (const auto& hair : _hairstyles) hair->setColor(rgb);
    styleMenu->refresh();
}

void HairMenu::resetSelected() {
    _styleMarks.forget();
    styleMenu->refresh();
}

// The marks go first, so that they are off the lists' signals before the lists are destroyed. A
// second call does no harm to the lists because of the null checks, but enable(), setColor() and
// resetSelected() dereference them and must not follow.
void HairMenu::destroy() {
    _styleMarks.clear();
    _colorMarks.clear();
    _hairstyles.clear();
    if (styleMenu) styleMenu->destroy();
    if (colorMenu) colorMenu->destroy();
    styleMenu.reset();
    colorMenu.reset();
    removeChildren(true);
}
