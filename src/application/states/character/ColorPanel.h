#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "application/states/character/StripPanel.h"

class ColorMenu;

// The body-colour strip's glue: a swatch tints the body, the marked one again takes the tint off.
class ColorPanel final : public StripPanel {
public:
    using StripPanel::StripPanel;
    ~ColorPanel() override;

    void describeMarks(std::vector<std::string>& lines) const override;
    // The tint a chosen swatch gives over the current one: choosing the current one again takes it off.
    static std::optional<std::uint32_t> tintOf(const ScrollMenu::ItemPtr& item, std::uint32_t current);
    // A swatch's picture, tinted, on the finger; the hair panel's swatches share it.
    static void pickSwatch(DragAndLift& drag, const ScrollMenu::ItemPtr& item, platform::Point point);

protected:
    platform::Sprite* panel() const override;
    void make() override;
    const std::shared_ptr<ScrollMenu>& list() const override;
    void enable(bool on) override;
    void onSelect(const ScrollMenu::ItemPtr& item) override;
    void onPick(const ScrollMenu::ItemPtr& item, platform::Point point) override;

private:
    std::shared_ptr<ColorMenu> _menu;
};
