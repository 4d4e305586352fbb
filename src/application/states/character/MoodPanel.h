/*
 * Supplies the steps that StripPanel leaves open for its list, here with a MoodMenu behind them.
 */
#pragma once

#include <memory>

#include "application/states/character/StripPanel.h"

class MoodMenu;

// The mood strip's glue: a card plays its mood on the avatar.
class MoodPanel final : public StripPanel {
public:
    using StripPanel::StripPanel;
    ~MoodPanel() override;

    void describeMarks(std::vector<std::string>& lines) const override;

protected:
    platform::Sprite* panel() const override;
    void make() override;
    const std::shared_ptr<ScrollMenu>& list() const override;
    void enable(bool on) override;
    void onSelect(const ScrollMenu::ItemPtr& item) override;
    void onPick(const ScrollMenu::ItemPtr& item, platform::Point point) override;

private:
    // Null until make() runs. panel() passes that null on, and StripPanel::open() takes it as the
    // sign to build the strip.
    std::shared_ptr<MoodMenu> _menu;
};
