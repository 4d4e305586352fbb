#pragma once

#include <memory>
#include <vector>

#include "application/states/character/DressUpPanel.h"

// A panel that slides up from the bottom of the stage with one list as wide as the stage: body colour, mood.
class StripPanel : public DressUpPanel {
public:
    using DressUpPanel::DressUpPanel;

    void open() final;
    void close() final;
    platform::Point closeButtonAt() const final;

protected:
    std::vector<ScrollMenu*> lists() const final;

    // Makes the strip at its first opening, at the bottom edge of the stage.
    virtual void make() = 0;
    virtual const std::shared_ptr<ScrollMenu>& list() const = 0;
    virtual void enable(bool on) = 0;
    virtual void onSelect(const ScrollMenu::ItemPtr& item) = 0;
    virtual void onPick(const ScrollMenu::ItemPtr& item, platform::Point point) = 0;
};
