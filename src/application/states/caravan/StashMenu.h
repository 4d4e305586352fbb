#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"

#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/framework/GameServices.h"

class AssetStore;
class GameConstants;
class UserData;
class StashMenuItem;
namespace platform {
class Image;
class Texture;
}  // namespace platform

// The strip along the caravan's bottom edge: per cleared level its sticker, floor, wallpaper and window, then
// the furniture won in it, each group closed by a divider. It glides to the furniture won last when it opens.
class StashMenu final : public platform::Sprite {
public:
    static constexpr float MENU_HEIGHT = 82.0f;
    static constexpr float SCROLL_SHIFT = 250.0f;
    static constexpr double SCROLL_DELAY_S = 0.15;
    static constexpr double SCROLL_S = 0.5;
    static constexpr int FURNITURE_MARGIN = 15;
    static constexpr const char* ATLAS = "caravanstate";

    explicit StashMenu(const GameServices& services);
    ~StashMenu() override;

    // levels: the cleared level indexes in ascending order; furniture: the player's won uids in order.
    void setUp(const std::vector<int>& levels, const std::vector<int>& furniture);
    void getReadyToScrollToLastestItem();
    void scrollToLastestItem();
    void scrollToLastestItemComplete();

    const std::shared_ptr<ScrollMenu>& menu() const { return _menu; }
    const std::shared_ptr<StashMenuItem>& latestItem() const { return _latestItem; }
    // The strip's height: the top frame and the menu below it.
    float stripHeight() const;

private:
    // Throws std::invalid_argument when the caravan atlas lacks it.
    std::shared_ptr<platform::Texture> picture(const std::string& name) const;
    // Null when the caravan atlas lacks it.
    std::shared_ptr<platform::Texture> optionalPicture(const std::string& name) const;
    std::shared_ptr<StashMenuItem> entry(unsigned id, const std::string& type, const std::string& picture);
    void addDivider();

    GameServices _services;
    AssetStore* _assetStore;
    GameConstants* _gameConstants;
    UserData* _userData;
    std::shared_ptr<ScrollMenu> _menu;
    std::shared_ptr<platform::Image> _topFrame;
    std::shared_ptr<StashMenuItem> _latestItem;
    std::vector<int> _newFurniture;
};
