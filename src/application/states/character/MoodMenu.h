#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

#include "application/framework/GameServices.h"
#include "application/states/character/MarkToggle.h"

class ScrollMenu;
namespace platform {
class TextureAtlas;
}

// The mood strip along the bottom of the stage: one card per mood in id order, the saved mood marked.
class MoodMenu final : public platform::Sprite {
public:
    static constexpr float MENU_HEIGHT = 70.0f;

    MoodMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas, float stageWidth,
             int savedMood);

    std::shared_ptr<ScrollMenu> menu;
    const ScrollMenu::ItemPtr& selectedMood() const { return _marks.marked(); }

    void enable(bool on);
    void destroy();

private:
    MarkToggle _marks;
};
