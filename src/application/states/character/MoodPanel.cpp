/*
 * Turns choices in the mood strip into a mood on the avatar and a saved setting, and picks into a
 * drag. StripPanel drives the opening and closing and calls the overrides here.
 */
#include "application/states/character/MoodPanel.h"

#include "application/data/UserData.h"
#include "application/states/character/Character.h"
#include "application/states/character/DragAndLift.h"
#include "application/states/character/DressUpLines.h"
#include "application/states/character/MoodMenu.h"

namespace {

// Guards the index into Character::moodNames as well as null items.
bool isMood(const ScrollMenu::ItemPtr& item) { return item && item->id >= 0 && item->id < Character::NUM_MOODS; }

}  // namespace

MoodPanel::~MoodPanel() = default;

platform::Sprite* MoodPanel::panel() const { return _menu.get(); }

// Placed with its top on the stage's bottom edge, out of sight, from where the strip slides up.
void MoodPanel::make() {
    _menu = std::make_shared<MoodMenu>(_context.services, _context.atlas, _context.stageWidth,
                                       _context.user.characterSettings().mood);
    _menu->setPosition(0.0f, _context.stageHeight);
}

// Needs make() to have run, since it dereferences the menu.
const std::shared_ptr<ScrollMenu>& MoodPanel::list() const { return _menu->menu; }

void MoodPanel::enable(bool on) { _menu->enable(on); }

void MoodPanel::onSelect(const ScrollMenu::ItemPtr& item) {
    if (!isMood(item)) return;
    _context.avatar.setMood(item->id);
    _context.avatar.animateMood();
    // Flushed like every other look change, so a mood survives the app being killed.
    _context.user.saveCharacterSettingsParam("mood", item->id, true);
}

void MoodPanel::onPick(const ScrollMenu::ItemPtr& item, platform::Point point) {
    if (!isMood(item)) return;
    const std::string name(Character::moodNames[static_cast<std::size_t>(item->id)]);
    // For a mood named x the picture is "moods/x/mood_x001".
    _context.drag.pick("moods/" + name + "/mood_" + name + "001", point, Character::UNDERWEAR);
}

void MoodPanel::describeMarks(std::vector<std::string>& lines) const {
    lines.push_back("marks.mood=" + (_menu ? dressup::markOf(_menu->selectedMood()) : "unfilled"));
}
