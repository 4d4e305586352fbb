/*
 * Connects the body-colour strip to the avatar, the saved settings and the drag picture. make()
 * builds the strip from the saved colour; after that a select changes the avatar and saves, while
 * a pick just puts a tinted picture on the finger.
 */
#include "application/states/character/ColorPanel.h"

#include "application/data/UserData.h"
#include "application/states/character/Character.h"
#include "application/states/character/ColorMenu.h"
#include "application/states/character/ColorMenuItem.h"
#include "application/states/character/DragAndLift.h"
#include "application/states/character/DressUpLines.h"

ColorPanel::~ColorPanel() = default;

platform::Sprite* ColorPanel::panel() const { return _menu.get(); }

void ColorPanel::make() {
    _menu = std::make_shared<ColorMenu>(_context.services, _context.atlas, _context.stageWidth,
                                        _context.user.characterSettings().bodycolor);
    // Starts with its top on the stage's bottom edge, out of view.
    _menu->setPosition(0.0f, _context.stageHeight);
}

// Needs make() to have run, as _menu is null until then.
const std::shared_ptr<ScrollMenu>& ColorPanel::list() const { return _menu->menu; }

void ColorPanel::enable(bool on) { _menu->enable(on); }

std::optional<std::uint32_t> ColorPanel::tintOf(const ScrollMenu::ItemPtr& item, std::uint32_t current) {
    auto swatch = std::dynamic_pointer_cast<ColorMenuItem>(item);
    if (!swatch) return std::nullopt;
    // With 0xD0B6A3 on the body, choosing 0xD0B6A3 gives 0xFFFFFF, the neutral tint; choosing
    // 0xC49B90 gives 0xC49B90.
    return swatch->color() == current ? 0xFFFFFF : swatch->color();
}

void ColorPanel::onSelect(const ScrollMenu::ItemPtr& item) {
    Character& avatar = _context.avatar;
    const std::optional<std::uint32_t> color = tintOf(item, avatar.bodycolor());
    if (!color) return;
    avatar.bodycolor(*color);
    // Saves what the avatar reports after the change, so the setting follows the avatar rather
    // than the swatch.
    _context.user.saveCharacterSettingsParam("bodycolor", static_cast<int>(avatar.bodycolor()), true);
}

void ColorPanel::pickSwatch(DragAndLift& drag, const ScrollMenu::ItemPtr& item, platform::Point point) {
    auto swatch = std::dynamic_pointer_cast<ColorMenuItem>(item);
    if (!swatch) return;
    // The slot serves here to find the atlas that holds the picture.
    drag.pick("ui/clr", point, Character::UNDERWEAR, swatch->color());
}

void ColorPanel::onPick(const ScrollMenu::ItemPtr& item, platform::Point point) {
    pickSwatch(_context.drag, item, point);
}

void ColorPanel::describeMarks(std::vector<std::string>& lines) const {
    lines.push_back("marks.body=" + (_menu ? dressup::markOf(_menu->selectedItem()) : "unfilled"));
}
