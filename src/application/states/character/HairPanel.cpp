/*
 * Connects the hair lists to the avatar, to dragging and to the saved settings. open() builds the
 * menu the first time and reuses it afterwards, hooks up the handlers, enables the lists and
 * slides the panel in; close() switches this off again and slides it out. A choice changes the
 * avatar first and is then saved, and the saved style in turn decides whether the next tap puts
 * hair on or takes it off.
 */
#include "application/states/character/HairPanel.h"

#include "application/data/UserData.h"
#include "application/states/character/Character.h"
#include "application/states/character/ColorPanel.h"
#include "application/states/character/DragAndLift.h"
#include "application/states/character/DressUpLines.h"
#include "application/states/character/HairMenu.h"
#include "application/states/character/HairMenuItem.h"

using platform::Ease;
using platform::Point;

namespace {

constexpr float PANEL_HEIGHT = 332.0f;
constexpr float PANEL_HIDDEN_Y = -340.0f;
constexpr float PANEL_MARGIN = 15.0f;

}  // namespace

HairPanel::~HairPanel() = default;

platform::Sprite* HairPanel::panel() const { return _menu.get(); }

// The entries are null until the first open() has built the menu, so callers have to expect null
// lists.
std::vector<ScrollMenu*> HairPanel::lists() const {
    return {_menu ? _menu->styleMenu.get() : nullptr, _menu ? _menu->colorMenu.get() : nullptr};
}

void HairPanel::open() {
    if (!_menu) {
        const CharacterSettings& look = _context.user.characterSettings();
        _menu = std::make_shared<HairMenu>(_context.services, _context.atlas, look.hairstyle, look.haircolor);
        // The right edge ends up PANEL_MARGIN from the stage's right edge, and the panel waits
        // above the stage until slideIn() brings it down.
        _menu->setPosition(_context.stageWidth - _menu->width() - PANEL_MARGIN, PANEL_HIDDEN_Y);
        // A negative colour means none is saved, and the pictures then keep their own colours.
        if (look.haircolor >= 0) _menu->setColor(static_cast<std::uint32_t>(look.haircolor));
    }
    // Half the panel's x, less the amount by which the stage is wider than the background. With a
    // panel at x 600, a stage of 960 and a background of 900 this gives 300 - 60 = 240; the cast
    // drops any fraction.
    _avatarX = static_cast<int>(_menu->x() / 2.0 - (_context.stageWidth - float(_context.backgroundWidth)));
    listen(
        *_menu->styleMenu, [this](const ScrollMenu::ItemPtr& item) { onSelectStyle(item); },
        [this](const ScrollMenu::ItemPtr& item, Point at) { onPickStyle(item, at); });
    listen(
        *_menu->colorMenu, [this](const ScrollMenu::ItemPtr& item) { onSelectColor(item); },
        [this](const ScrollMenu::ItemPtr& item, Point at) { ColorPanel::pickSwatch(_context.drag, item, at); });
    // Comes after listen(), because the marks connect to the same onSelect here and have to run
    // behind the panel's own handler.
    _menu->enable(true);
    glide(_menu->styleMenu, 250.0f, 1.2);
    glide(_menu->colorMenu, 250.0f, 3.0);
    // Centres the panel by its fixed height: on a stage 640 high it comes to rest at (640 - 332) /
    // 2 = 154.
    slideIn(float((_context.stageHeight - PANEL_HEIGHT) / 2.0), 0.8, Ease::QuartOut);
}

void HairPanel::close() {
    _menu->enable(false);
    stopListening();
    slideOut(PANEL_HIDDEN_Y, 0.3, Ease::QuintIn);
}

Point HairPanel::closeButtonAt() const { return {_menu->x() - 30.0f, 50.0f}; }

void HairPanel::onSelectColor(const ScrollMenu::ItemPtr& item) {
    Character& avatar = _context.avatar;
    // No value means there is nothing to apply, and neither the avatar nor the settings change.
    const std::optional<std::uint32_t> color = ColorPanel::tintOf(item, avatar.haircolor());
    if (!color) return;
    avatar.haircolor(*color);
    // The colour is read back from the avatar, so the cards and the saved value match what it
    // wears.
    _menu->setColor(avatar.haircolor());
    _context.user.saveCharacterSettingsParam("haircolor", static_cast<int>(avatar.haircolor()), true);
}

void HairPanel::onSelectStyle(const ScrollMenu::ItemPtr& item) {
    auto card = std::dynamic_pointer_cast<HairMenuItem>(item);
    if (!card) return;
    // The saved style is the record of what is worn, so it must be compared before it is
    // overwritten. With 5 saved, choosing 5 hides the hair and saves NO_HAIR, while choosing 7
    // puts on and saves 7.
    if (card->id == _context.user.characterSettings().hairstyle) {
        _context.avatar.hideHair();
        _context.user.saveCharacterSettingsParam("hairstyle", CharacterSettings::NO_HAIR, true);
        return;
    }
    _context.avatar.setHair(Character::HAIR_PREFIX + std::to_string(card->id));
    _context.user.saveCharacterSettingsParam("hairstyle", card->id, true);
}

void HairPanel::onPickStyle(const ScrollMenu::ItemPtr& item, Point point) {
    if (!std::dynamic_pointer_cast<HairMenuItem>(item)) return;
    const int saved = _context.user.characterSettings().haircolor;
    _context.drag.pick(Character::HAIR_PREFIX + std::to_string(item->id), point, Character::HAIR,
                       saved >= 0 ? static_cast<std::uint32_t>(saved) : 0xFFFFFF);
}

// Saves even if the panel was never opened; only the unmarking needs the menu. The mark is dropped
// by hand here since no card was chosen in the list.
void HairPanel::takenOff(int slot) {
    if (slot != Character::HAIR) return;
    _context.user.saveCharacterSettingsParam("hairstyle", CharacterSettings::NO_HAIR, true);
    if (_menu) _menu->resetSelected();
}

void HairPanel::describeMarks(std::vector<std::string>& lines) const {
    lines.push_back("marks.hairStyle=" + (_menu ? dressup::markOf(_menu->selectedStyle()) : "unfilled"));
    lines.push_back("marks.hairColor=" + (_menu ? dressup::markOf(_menu->selectedColor()) : "unfilled"));
}
