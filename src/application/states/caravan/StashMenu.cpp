/*
 * Builds a horizontally scrolling strip from the cleared levels and the won furniture, then glides
 * it to the piece won last. The constructor makes the empty menu with its frame, and setUp() fills
 * it, sorting the furniture into its level's group and remembering the last piece that got an
 * entry. getReadyToScrollToLastestItem() and scrollToLastestItem() both rely on that piece, so
 * setUp() comes first, then the former, then the latter. The menu is enabled when the glide ends,
 * or at once when there is no such piece.
 */
#include "application/states/caravan/StashMenu.h"

#include <algorithm>
#include <map>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/data/FurnitureData.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/caravan/StashMenuItem.h"

namespace {
// With a menu height of 82 this is 42, one unit below the dividers' 41.
constexpr float ENTRY_Y = StashMenu::MENU_HEIGHT / 2.0f + 1.0f;
constexpr float DIVIDER_Y = StashMenu::MENU_HEIGHT / 2.0f;
constexpr float FURNITURE_ICON_OFFSET = 1.0f;
constexpr int BONUS_LEVEL = 24;
}  // namespace

// _newFurniture is a copy taken here, so a later change to the user's list does not alter which
// entries get a star. It is read through _userData, which must therefore stay declared before it
// in the class.
StashMenu::StashMenu(const GameServices& services)
    : _services(services), _assetStore(&AssetStore::getInstance()), _gameConstants(&GameConstants::getInstance()),
      _userData(&UserData::getInstance()), _newFurniture(_userData->newFurniture()) {
    setName("stash");
    const float width = _services.stage.stageWidth();
    _topFrame = std::make_shared<platform::Image>(picture("stash_top"));
    _topFrame->setTouchable(false);
    _topFrame->setName("stashTop");
    _menu = std::make_shared<ScrollMenu>(services, width, MENU_HEIGHT);
    _menu->setName("stashMenu");
    _menu->setScrollVertical(false);
    _menu->setBackground(std::make_shared<ScrollBackground>(
        services.tweens, picture("stash_bg"), static_cast<int>(width), static_cast<int>(MENU_HEIGHT), true, false));
    // The menu starts one unit above the frame's lower edge. The frame is added after the menu so
    // that it draws over this overlap and no gap shows.
    _menu->setPosition(0.0f, _topFrame->height() - 1.0f);
    addChild(_menu);
    addChild(_topFrame);
}

StashMenu::~StashMenu() = default;

// The one unit of overlap counts once: a frame 20 high gives 20 - 1 + 82 = 101.
float StashMenu::stripHeight() const { return _topFrame->height() - 1.0f + MENU_HEIGHT; }

std::shared_ptr<platform::Texture> StashMenu::picture(const std::string& name) const {
    auto atlas = _assetStore->stateAssetsManager->getTextureAtlas(ATLAS);
    auto texture = atlas ? atlas->getTexture(name) : nullptr;
    if (!texture) throw std::invalid_argument("StashMenu: no picture " + name);
    return texture;
}

std::shared_ptr<platform::Texture> StashMenu::optionalPicture(const std::string& name) const {
    auto atlas = _assetStore->stateAssetsManager->getTextureAtlas(ATLAS);
    return atlas ? atlas->getTexture(name) : nullptr;
}

// The id need not be the level of the group that the entry stands in: the group of level 24 also
// holds ids 25 and 26. The exception for an absent picture passes through to the caller of
// setUp().
std::shared_ptr<StashMenuItem> StashMenu::entry(unsigned id, const std::string& type, const std::string& name) {
    auto item = std::make_shared<StashMenuItem>(id, type, picture(name), _services.random);
    item->setName("stash_" + type + "_" + std::to_string(id));
    item->setDraggable(true);
    item->setY(ENTRY_Y);
    return item;
}

void StashMenu::addDivider() {
    auto divider = std::make_shared<StashMenuDividerItem>(picture("stash_divider"));
    divider->setY(DIVIDER_Y);
    divider->setName("stash_divider");
    _menu->addItem(std::move(divider));
}

void StashMenu::setUp(const std::vector<int>& levels, const std::vector<int>& furniture) {
    // Only furniture of a listed level gets an entry.
    std::map<int, std::vector<std::shared_ptr<StashMenuItem>>> groups;
    // Indexing creates an empty group for each listed level, so the find() below can tell a level
    // without furniture from one that is not listed.
    for (int level : levels) groups[level];
    for (int uid : furniture) {
        const FurnitureData* row = _gameConstants->furnitureByUid(uid);
        if (!row) {
            platform::traceValues("StashMenu: no furniture", uid);
            continue;
        }
        auto group = groups.find(row->level);
        if (group == groups.end()) continue;
        const bool isNew = std::find(_newFurniture.begin(), _newFurniture.end(), uid) != _newFurniture.end();
        std::shared_ptr<StashMenuItem> item;
        try {
            // The icon and its background are required, and without either this piece is skipped.
            // The star is optional, so a new piece without the star picture still gets its entry.
            item = std::make_shared<StashMenuItem>(
                static_cast<unsigned>(uid), row->type,
                picture("furniture_menus/" + _gameConstants->getFurnitureMenuTextureName(uid)), _services.random,
                picture("furniture_menus/furniture_menu_bg"), FURNITURE_ICON_OFFSET,
                isNew ? optionalPicture("star_new") : nullptr);
        } catch (const std::invalid_argument& e) {
            platform::traceValues("StashMenu: skipped furniture", uid, e.what());
            continue;
        }
        item->setName("stash_" + row->type + "_" + std::to_string(uid));
        item->setDraggable(true);
        item->setY(ENTRY_Y);
        item->margin = FURNITURE_MARGIN;
        group->second.push_back(item);
        // This follows the order of the won uids, not of the strip. If a piece of level 2 was won
        // before one of level 1, the level 1 piece is the latest, though it stands further left.
        _latestItem = item;
    }
    // This opening divider and the one after each level enclose every group, so three levels give
    // four dividers.
    addDivider();
    for (int level : levels) {
        const auto id = static_cast<unsigned>(level);
        std::vector<std::shared_ptr<StashMenuItem>> entries = {
            entry(id, "STICKER", "sticker_menus/sticker_menu_" + std::to_string(level)),
            entry(id, "FLOOR_MATERIAL", "floor_menus/floor_menu_" + std::to_string(level)),
            entry(id, "WALL_MATERIAL", "wallpaper_menus/wallpaper_menu_" + std::to_string(level)),
            entry(id, "WINDOW", "window_menus/window_menu_" + std::to_string(level)),
        };
        // The bonus pictures have no level of their own and join this group: four entries become
        // six, or nine once Santa has been met.
        if (level == BONUS_LEVEL) {
            entries.push_back(entry(25, "FLOOR_MATERIAL", "floor_menus/floor_menu_25"));
            entries.push_back(entry(25, "WALL_MATERIAL", "wallpaper_menus/wallpaper_menu_25"));
            if (_userData->hasMetSanta()) {
                entries.push_back(entry(26, "FLOOR_MATERIAL", "floor_menus/floor_menu_26"));
                entries.push_back(entry(26, "WALL_MATERIAL", "wallpaper_menus/wallpaper_menu_26"));
                entries.push_back(entry(26, "WINDOW", "window_menus/window_menu_26"));
            }
        }
        for (auto& item : entries) _menu->addItem(std::move(item));
        for (auto& item : groups[level]) _menu->addItem(item);
        addDivider();
    }
}

// Centres the piece and then steps back by the length of the glide. If centring gives position
// -600, the menu starts at -850 and the glide's 250 brings it back to -600.
void StashMenu::getReadyToScrollToLastestItem() {
    if (!_latestItem) return;
    _menu->centerItem(*_latestItem);
    _menu->setPosition(_menu->position() - SCROLL_SHIFT);
}

void StashMenu::scrollToLastestItem() {
    if (!_latestItem) {
        scrollToLastestItemComplete();
        return;
    }
    // The callback holds the menu weakly, so it does not keep the menu alive and does nothing once
    // the menu is gone.
    std::weak_ptr<ScrollMenu> weak = _menu;
    platform::TweenOptions options;
    options.delay = SCROLL_DELAY_S;
    options.onComplete = [weak] {
        if (auto menu = weak.lock()) menu->enable(true);
    };
    _services.tweens.to(
        _menu.get(), SCROLL_S,
        {platform::TweenProperty::of(
            _menu, _menu->position() + SCROLL_SHIFT, [](ScrollMenu& menu, float v) { menu.setPosition(v); },
            [](const ScrollMenu& menu) { return menu.position(); })},
        std::move(options));
}

void StashMenu::scrollToLastestItemComplete() { _menu->enable(true); }
