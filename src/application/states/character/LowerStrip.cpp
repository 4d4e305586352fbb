/*
 * Builds, enables and tears down a horizontal list for a panel that passes itself in. The class
 * holds no state: the panel keeps the list and its marks and hands them to each call.
 */
#include "application/states/character/LowerStrip.h"

#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Image.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/framework/GameServices.h"
#include "application/states/character/MarkToggle.h"

std::shared_ptr<ScrollMenu> LowerStrip::build(const GameServices& services, platform::Sprite& panel,
                                              const std::shared_ptr<platform::TextureAtlas>& atlas, float width,
                                              float height) {
    if (!atlas) throw std::logic_error("LowerStrip: the dress-up atlas is missing");
    auto frame = std::make_shared<platform::Image>(atlas->getTexture("ui/frame_lower_top"));
    frame->setTouchable(false);
    // The frame is added before the list, so the list lies in front of it and only the part above
    // LIST_Y stays uncovered.
    panel.addChild(frame);
    auto menu = std::make_shared<ScrollMenu>(services, width, height);
    menu->setScrollVertical(false);
    menu->setBackground(std::make_shared<ScrollBackground>(services.tweens, atlas->getTexture("ui/frame_lower_bg")));
    menu->setPosition(0.0f, LIST_Y);
    panel.addChild(menu);
    return menu;
}

void LowerStrip::enable(ScrollMenu& menu, MarkToggle& marks, bool on) {
    marks.listen(menu, on);
    if (on && marks.marked()) menu.centerItem(*marks.marked());
    menu.enable(on);
}

// The list pointer is taken by reference so that the owner's copy is emptied too; a null one is
// accepted.
void LowerStrip::destroy(platform::Sprite& panel, std::shared_ptr<ScrollMenu>& menu) {
    if (menu) menu->destroy();
    menu.reset();
    panel.removeChildren(true);
}
