/*
 * Fills a scroll list with the player's clothes, grouped by level, and keeps the card marks in
 * _worn, the avatar's parts and the saved settings in step. open() builds the menu on first use
 * and attaches onSelect and onPick: selecting a card puts its item on or takes it off, while
 * picking one hands it to the drag helper. takenOff() updates marks and settings for an item that
 * has come off the avatar. close() uses the menu unchecked, so open() has to come first. The
 * describe methods turn the cards and marks into text.
 */
#include "application/states/character/ClothesPanel.h"

#include <algorithm>
#include <array>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"

#include "application/data/ClothesData.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/character/Character.h"
#include "application/states/character/ClothesGrouping.h"
#include "application/states/character/ClothesMenu.h"
#include "application/states/character/ClothesMenuItem.h"
#include "application/states/character/DragAndLift.h"

using platform::Ease;
using platform::Point;

namespace {

// Levels 0 to 24 get a group; an item with any other level is traced and gets no card.
constexpr int NUM_LEVELS = 25;
constexpr float CARD_COLUMN = 84.0f;
constexpr float CARD_ROW = 90.0f;
constexpr float CARD_LEFT = 57.0f;
constexpr float HEADER_WIDTH = 280.0f;
constexpr double CARD_ANGLE_MIN = -0.122;
constexpr double CARD_ANGLE_RANGE = 0.245;
constexpr float PANEL_HEIGHT = 332.0f;
constexpr float PANEL_HIDDEN_Y = -340.0f;
constexpr float PANEL_MARGIN = 15.0f;

// The fraction goes, toward zero: -26.5 is -26.
int cut(double value) { return static_cast<int>(value); }

// The three slots that exclude one another: onSelect clears all of them before it puts one on.
bool isBottom(int slot) {
    return slot == Character::LEGS || slot == Character::BOTTOM || slot == Character::BOTTOM_OVER;
}

// The name doubles as the key under which the slot is saved. The slot is not checked, so it must
// be a valid index into partNames.
std::string slotName(int slot) { return std::string(Character::partNames[static_cast<std::size_t>(slot)]); }

}  // namespace

ClothesPanel::~ClothesPanel() = default;

platform::Sprite* ClothesPanel::panel() const { return _menu.get(); }

// Holds one null entry until the first open() has made the menu.
std::vector<ScrollMenu*> ClothesPanel::lists() const { return {_menu ? _menu->menu.get() : nullptr}; }

void ClothesPanel::open() {
    // The menu is built and filled once; later opens reuse it with its cards and marks.
    if (!_menu) {
        _menu = std::make_shared<ClothesMenu>(_context.services, _context.atlas);
        _menu->setPosition(PANEL_MARGIN, PANEL_HIDDEN_Y);
        populate(*_menu);
    }
    const int right = cut(_menu->x() + _menu->width());
    // The avatar goes to the middle of the space right of the panel. With the panel ending at 297
    // on a stage 1000 wide, 297 + 351.5 is cut to 648.
    _avatarX = cut(right + (_context.stageWidth - right) / 2.0);
    // Only the first opening scrolls to the newest item's level; after that the list is left where
    // the player had it. There is no such grid if the newest item got no card.
    if (!_opened) {
        if (_newestGrid) _menu->menu->centerItem(*_newestGrid);
        _opened = true;
    }
    listen(
        *_menu->menu, [this](const ScrollMenu::ItemPtr& item) { onSelect(item); },
        [this](const ScrollMenu::ItemPtr& item, Point at) { onPick(item, at); });
    _menu->enable(true);
    glide(_menu->menu, 250.0f, 3.0);
    // Centres the panel vertically: on a stage 768 high it stops at (768 - 332) / 2 = 218.
    slideIn(float((_context.stageHeight - PANEL_HEIGHT) / 2.0), 0.8, Ease::QuartOut);
}

void ClothesPanel::close() {
    _context.user.resetNewClothes();
    // The list is disabled and its listeners dropped before the slide starts, so a card cannot be
    // chosen while the panel moves away.
    _menu->enable(false);
    stopListening();
    slideOut(PANEL_HIDDEN_Y, 0.3, Ease::QuintIn);
}

// Reads the menu's place and width, so it needs a menu made by open().
Point ClothesPanel::closeButtonAt() const { return {_menu->x() + _menu->width() + 30.0f, 50.0f}; }

// Adds to whatever the list already holds, so the panel passed in should be empty. The worn list
// is replaced as well and from then on refers to this panel's cards.
void ClothesPanel::populate(ClothesMenu& panel) {
    _newestGrid.reset();
    const platform::TextureAtlas& atlas = *_context.atlas;
    const ClothesSettings& clothes = _context.user.clothesSettings();
    std::array<int, Character::NUM_SLOTS> worn{};
    // The array is indexed by slot and so covers all of them; slots before LEGS hold no clothes
    // and stay at -1.
    for (int slot = 0; slot < Character::NUM_SLOTS; ++slot)
        worn[static_cast<std::size_t>(slot)] = slot >= Character::LEGS ? clothes.uidInSlot(slot) : -1;
    const GameConstants& catalogue = _context.catalogue;
    // An item of level 3 with id 12 uses clothes_card_3_12. The same lookup decides below whether
    // the item is drawable, so a card is made only where a picture was found.
    auto pictureOf = [&atlas](const ClothesData& row) {
        return atlas.getTexture("clothes_cards_small/clothes_card_" + std::to_string(row.level) + "_" +
                                std::to_string(row.id));
    };
    // The spans and callbacks refer to locals and user data and are read only during this call.
    const ClothesGrouping grouping =
        groupClothes({.owned = _context.user.clothesList(),
                      .fresh = _context.user.newClothes(),
                      .wornBySlot = worn,
                      .lookup = [&catalogue](int uid) { return catalogue.clothesByUid(uid); },
                      .drawable = [&pictureOf](const ClothesData& row) { return pictureOf(row) != nullptr; },
                      .numLevels = NUM_LEVELS,
                      .firstSlot = Character::LEGS,
                      .endSlot = Character::NUM_SLOTS});
    auto shadow = atlas.getTexture("clothes_cards_small/furniture_card_shadows");
    auto glow = atlas.getTexture("clothes_cards_small/furniture_card_active");
    auto background = atlas.getTexture("clothes_cards_small/furniture_card_bg");
    auto star = atlas.getTexture("ui/star_new");
    // Cards are made level by level, but the worn list keeps the order in which the player got the
    // items, so each worn card is written to its uid's index. If item 40 of level 5 came before
    // item 12 of level 2, card 12 is made first yet goes to index 1.
    std::vector<std::shared_ptr<ClothesMenuItem>> wornCards(grouping.worn.size());
    ScrollMenu& menu = *panel.menu;
    for (const ClothesLevelGroup& group : grouping.levels) {
        const int level = group.level;
        auto header = std::make_shared<ScrollMenuItem>();
        // visitCards recognises headers by this prefix and reads the level from the rest of the
        // name.
        header->setName("header_" + std::to_string(level));
        header->setInteractive(false);
        // The first group has nothing above it to be divided from.
        if (&group != &grouping.levels.front()) {
            auto divider = std::make_shared<platform::Image>(atlas.getTexture("ui/frame_clothes_divider"));
            divider->setTouchable(false);
            header->addChild(divider);
        }
        auto title = std::make_shared<platform::Image>(atlas.getTexture("titles/title_" + std::to_string(level)));
        // Centred in the header: a title 200 wide starts at x = 40. Level 0 can only be the first
        // group, without a divider, and its title sits higher.
        title->setPosition((HEADER_WIDTH - title->width()) / 2.0f, level == 0 ? 25.0f : 40.0f);
        title->setTouchable(false);
        header->addChild(title);
        header->updateCachedBounds();
        menu.addItem(header);

        auto grid = std::make_shared<ScrollMenuItem>();
        grid->setName("grid_" + std::to_string(level));
        for (std::size_t k = 0; k < group.cards.size(); ++k) {
            const ClothesCardEntry& entry = group.cards[k];
            auto item = std::make_shared<ClothesMenuItem>(entry.uid, shadow, glow, background, pictureOf(*entry.row),
                                                          entry.row->type);
            item->setName("clothes_" + std::to_string(entry.uid));
            if (entry.worn) {
                item->setSelectedState(true);
                const auto at = std::ranges::find(grouping.worn, entry.uid) - grouping.worn.begin();
                wornCards[static_cast<std::size_t>(at)] = item;
            }
            if (entry.isNew) item->setAsNew(star);
            // Three cards to a row: the fifth, k = 4, is in column 1 of row 1, at (57 + 84, 90) =
            // (141, 90).
            item->setPosition(CARD_LEFT + CARD_COLUMN * float(k % 3), CARD_ROW * float(k / 3));
            item->setRotation(float(CARD_ANGLE_MIN + CARD_ANGLE_RANGE * _context.services.random.next()));
            grid->addChild(item);
            if (entry.newest) _newestGrid = grid;
        }
        grid->updateCachedBounds();
        menu.addItem(grid);
    }
    // Set even when nothing is worn: an empty list means no marks, while no list means the panel
    // was never filled.
    _worn = std::move(wornCards);
}

// Unmarks the worn cards in the given slots, except keep. It touches marks only; the avatar and
// the saved settings are the caller's business.
void ClothesPanel::dropWornCards(const std::vector<int>& slots, const ClothesMenuItem* keep) {
    if (!_worn) return;
    auto& worn = *_worn;
    // Runs backwards, so that erasing a card does not shift those still to be visited.
    for (std::size_t i = worn.size(); i-- > 0;) {
        const auto& card = worn[i];
        if (card.get() == keep || std::find(slots.begin(), slots.end(), card->slot()) == slots.end()) continue;
        card->setSelectedState(false);
        worn.erase(worn.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ClothesPanel::onSelect(const std::shared_ptr<ScrollMenuItem>& item) {
    auto card = std::dynamic_pointer_cast<ClothesMenuItem>(item);
    if (!card || !_worn) return;
    // Choosing a card that is already on takes the item off.
    if (card->selectedState()) {
        remove(card);
        return;
    }
    const ClothesData* row = _context.catalogue.clothesByUid(card->id);
    // Leaves before anything has changed, so an item missing from the catalogue cannot be half put
    // on.
    if (!row) return;
    card->setSelectedState(true);
    const int slot = card->slot();
    // Putting on one bottom item replaces whatever is in any of the three bottom slots; other
    // slots replace only their own item.
    const std::vector<int> group = isBottom(slot)
                                       ? std::vector<int>{Character::BOTTOM, Character::BOTTOM_OVER, Character::LEGS}
                                       : std::vector<int>{slot};
    dropWornCards(group, card.get());
    _worn->push_back(card);
    _context.avatar.setPart(slot, Character::getTextureNameFromClothesData(*row));
    // The clearing comes before the new uid is saved, because the group includes the chosen slot
    // and would otherwise wipe it.
    if (isBottom(slot))
        for (const int bottom : group) _context.user.saveClothesSettingsParam(slotName(bottom), -1, false);
    _context.user.saveClothesSettingsParam(slotName(slot), card->id, true);
    _menu->menu->refresh();
    _context.sounds.playSound(CLOTHES_ON);
}

void ClothesPanel::remove(const std::shared_ptr<ClothesMenuItem>& card) {
    card->setSelectedState(false);
    _context.avatar.hidePart(card->slot());
    if (_worn) std::erase(*_worn, card);
    // A uid of -1 stands for an empty slot.
    _context.user.saveClothesSettingsParam(slotName(card->slot()), -1, true);
    _menu->menu->refresh();
    _context.sounds.playSound(CLOTHES_OFF);
}

// Starts a drag and nothing more: marks, avatar and settings stay as they are. Items without a
// catalogue row, such as the level headers, are ignored.
void ClothesPanel::onPick(const std::shared_ptr<ScrollMenuItem>& item, Point point) {
    auto card = std::dynamic_pointer_cast<ClothesMenuItem>(item);
    const ClothesData* row = card ? _context.catalogue.clothesByUid(card->id) : nullptr;
    if (!row) return;
    _context.drag.pick(Character::getTextureNameFromClothesData(*row), point, card->slot());
}

// Unlike remove(), this does not hide the avatar's part; it only updates the settings and the
// marks. Slots before LEGS are not clothes and are ignored.
void ClothesPanel::takenOff(int slot) {
    if (slot < Character::LEGS) return;
    _context.user.saveClothesSettingsParam(slotName(slot), -1, true);
    // Before the panel is filled there are no cards to unmark.
    if (_worn && _menu) {
        // No card is kept, so every mark in the slot goes.
        dropWornCards({slot}, nullptr);
        _menu->menu->refresh();
    }
    _context.sounds.playSound(CLOTHES_OFF);
}

void ClothesPanel::describeMarks(std::vector<std::string>& lines) const {
    std::string worn;
    if (_worn)
        for (const auto& card : *_worn) worn += (worn.empty() ? "" : " ") + std::to_string(card->id);
    // Tells a panel that was never filled from one with nothing worn.
    lines.push_back("marks.clothes=" + (_worn ? (worn.empty() ? "none" : worn) : "unfilled"));
}

namespace {

// Calls each(card) for the cards and header(level) for the headers of the panel, in list order.
template <typename Header, typename Card>
void visitCards(const ClothesMenu* panel, Header header, Card each) {
    if (!panel || !panel->menu) return;
    for (const auto& entry : panel->menu->items()) {
        if (entry->name().rfind("header_", 0) == 0) {
            // Skips the seven characters of the prefix: header_12 gives 12.
            header(entry->name().substr(7));
            continue;
        }
        // Starts afresh for each grid, so that a caller can put separators between the cards of
        // one level only.
        bool first = true;
        for (const auto& child : entry->children())
            if (const auto* card = dynamic_cast<const ClothesMenuItem*>(child.get())) {
                each(*card, first);
                first = false;
            }
    }
}

}  // namespace

std::string ClothesPanel::describeStars() const {
    std::string stars;
    visitCards(
        _menu.get(), [](const std::string&) {},
        [&stars](const ClothesMenuItem& card, bool) {
            if (card.isNew()) stars += (stars.empty() ? "" : " ") + std::to_string(card.id);
        });
    return stars.empty() ? "none" : stars;
}

// Each level is followed by its card ids, as in 0:3,8 2:15 for two cards of level 0 and one of
// level 2.
std::string ClothesPanel::describeItems() const {
    std::string items;
    visitCards(
        _menu.get(), [&items](const std::string& level) { items += (items.empty() ? "" : " ") + level + ":"; },
        [&items](const ClothesMenuItem& card, bool first) { items += (first ? "" : ",") + std::to_string(card.id); });
    return items.empty() ? "none" : items;
}
