/*
 * Builds the clothes panel from a vertical scroll list and a frame image laid over it; the cards
 * are added from outside through the public menu member.
 */
#include "application/states/character/ClothesMenu.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Image.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/components/scrollmenu/ScrollMenu.h"

ClothesMenu::ClothesMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas)
    : menu(std::make_shared<ScrollMenu>(services, MENU_WIDTH, MENU_HEIGHT)) {
    if (!atlas) throw std::logic_error("ClothesMenu: the dress-up atlas is missing");
    setName("clothesMenu");
    menu->setName("clothesList");
    menu->setScrollVertical(true);
    menu->setBackground(std::make_shared<ScrollBackground>(services.tweens, atlas->getTexture("ui/frame_clothes_bg")));
    menu->setPosition(10.0f, 8.0f);
    addChild(menu);
    auto frame = std::make_shared<platform::Image>(atlas->getTexture("ui/frame_vertical"));
    frame->setPosition(0.0f, -115.0f);
    // The frame is added after the list and so lies on top of it; untouchable, it lets touches
    // through to the cards.
    frame->setTouchable(false);
    addChild(frame);
}

void ClothesMenu::enable(bool on) {
    if (menu) menu->enable(on);
}

void ClothesMenu::destroy() {
    if (menu) menu->destroy();
    // With the pointer cleared, a later enable() or destroy() finds no list and skips it.
    menu.reset();
    removeChildren(true);
}
