/*
 * Builds the body-colour strip by filling a scrolling menu with one swatch per palette entry and
 * marking the swatch that matches the saved colour. LowerStrip makes the menu first, and both
 * switching the strip on or off and tearing it down go back through LowerStrip together with the
 * marks.
 */
#include "application/states/character/ColorMenu.h"

#include "platform/assets/TextureAtlas.h"

#include "application/states/character/ColorMenuItem.h"
#include "application/states/character/LowerStrip.h"

ColorMenu::ColorMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas,
                     float stageWidth, int savedColor)
    : menu(LowerStrip::build(services, *this, atlas, stageWidth, MENU_HEIGHT)) {
    setName("colorMenu");
    for (std::size_t i = 0; i < PALETTE.size(); ++i) {
        auto item = std::make_shared<ColorMenuItem>(static_cast<int>(i), atlas->getTexture("ui/clr_shadow"),
                                                    atlas->getTexture("ui/clr_active"), atlas->getTexture("ui/clr"),
                                                    PALETTE[i]);
        item->setName("body_" + std::to_string(i));
        item->setY(MENU_HEIGHT / 2.0f - 4.0f);
        // The first match wins: a saved 16777215 (0xFFFFFF) marks body_17. A saved colour outside
        // the palette leaves no swatch marked.
        if (static_cast<int>(PALETTE[i]) == savedColor && !_marks.marked()) _marks.mark(item);
        menu->addItem(item);
    }
}

void ColorMenu::enable(bool on) { LowerStrip::enable(*menu, _marks, on); }

void ColorMenu::destroy() {
    _marks.clear();
    LowerStrip::destroy(*this, menu);
}
