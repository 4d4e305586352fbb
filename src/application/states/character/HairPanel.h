#pragma once

#include <memory>
#include <optional>

#include "application/states/character/DressUpPanel.h"

class HairMenu;

// The hair panel's glue: a style card puts that hair on (the worn one takes it off), a swatch tints it.
class HairPanel final : public DressUpPanel {
public:
    using DressUpPanel::DressUpPanel;
    ~HairPanel() override;

    void open() override;
    void close() override;
    platform::Point closeButtonAt() const override;
    std::optional<int> avatarX() const override { return _avatarX; }
    void takenOff(int slot) override;
    void describeMarks(std::vector<std::string>& lines) const override;

protected:
    platform::Sprite* panel() const override;
    std::vector<ScrollMenu*> lists() const override;

private:
    void onSelectStyle(const ScrollMenu::ItemPtr& item);
    void onSelectColor(const ScrollMenu::ItemPtr& item);
    void onPickStyle(const ScrollMenu::ItemPtr& item, platform::Point point);

    std::shared_ptr<HairMenu> _menu;
    std::optional<int> _avatarX;
};
