#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "application/states/character/DressUpPanel.h"

class ClothesMenu;
class ClothesMenuItem;
class ScrollMenuItem;

// The clothes panel's glue: its cards by level, the worn list, wearing and taking off, and new stars.
class ClothesPanel final : public DressUpPanel {
public:
    static constexpr const char* CLOTHES_ON = "clothes_on";
    static constexpr const char* CLOTHES_OFF = "clothes_off";

    using DressUpPanel::DressUpPanel;
    ~ClothesPanel() override;

    void open() override;
    void close() override;
    platform::Point closeButtonAt() const override;
    std::optional<int> avatarX() const override { return _avatarX; }
    void takenOff(int slot) override;
    void describeMarks(std::vector<std::string>& lines) const override;
    // The uids with a new star, and the cards by level ("3:4,7 5:2").
    std::string describeStars() const;
    std::string describeItems() const;

    // Fills a new clothes panel with the player's clothes and makes it the worn list's.
    void populate(ClothesMenu& menu);
    const std::shared_ptr<ClothesMenu>& menu() const { return _menu; }

protected:
    platform::Sprite* panel() const override;
    std::vector<ScrollMenu*> lists() const override;

private:
    void onSelect(const std::shared_ptr<ScrollMenuItem>& item);
    void onPick(const std::shared_ptr<ScrollMenuItem>& item, platform::Point point);
    void remove(const std::shared_ptr<ClothesMenuItem>& card);
    // Unmarks and drops the worn cards of these slots, last worn first.
    void dropWornCards(const std::vector<int>& slots, const ClothesMenuItem* keep);

    std::shared_ptr<ClothesMenu> _menu;
    // Unset until the panel is filled.
    std::optional<std::vector<std::shared_ptr<ClothesMenuItem>>> _worn;
    // The grid that holds the newest clothes item's card.
    std::shared_ptr<ScrollMenuItem> _newestGrid;
    bool _opened = false;
    std::optional<int> _avatarX;
};
