/*
 * Fills a strip from LowerStrip with one card per mood and marks the saved one. Enabling and
 * teardown go back through LowerStrip, with this menu's own marks.
 */
#include "application/states/character/MoodMenu.h"

#include "platform/assets/TextureAtlas.h"

#include "application/states/character/Character.h"
#include "application/states/character/LowerStrip.h"
#include "application/states/character/MoodMenuItem.h"

// The list is built in the initialiser, when the Sprite base is ready to take children but _marks
// is not yet constructed; the marks are therefore first touched in the body.
MoodMenu::MoodMenu(const GameServices& services, const std::shared_ptr<platform::TextureAtlas>& atlas, float stageWidth,
                   int savedMood)
    : menu(LowerStrip::build(services, *this, atlas, stageWidth, MENU_HEIGHT)) {
    setName("moodMenu");
    for (int mood = 0; mood < Character::NUM_MOODS; ++mood) {
        const std::string face = "ui/mood_item_" + std::string(Character::moodNames[static_cast<std::size_t>(mood)]);
        auto item = std::make_shared<MoodMenuItem>(mood, atlas->getTexture("ui/head_shadow"),
                                                   atlas->getTexture("ui/head_active"), atlas->getTexture("ui/head"),
                                                   atlas->getTexture(face));
        item->setName("mood_" + std::to_string(mood));
        item->setY(MENU_HEIGHT / 2.0f - 4.0f);
        if (mood == savedMood) _marks.mark(item);
        menu->addItem(item);
    }
}

void MoodMenu::enable(bool on) { LowerStrip::enable(*menu, _marks, on); }

// The marks let go of the list before it is destroyed.
void MoodMenu::destroy() {
    _marks.clear();
    LowerStrip::destroy(*this, menu);
}
