/*
 * Builds the road's scenery in the constructor, from a Setup it reads once and does not keep. The
 * signs and houses hang by their top centre in one sprite. The first house's height gives the sign
 * line, on which the buttons are then placed, so the houses have to come first. The tree's
 * pictures join no sprite here: whoever takes tree() puts them on the road.
 */
#include "application/states/calendar/CalendarHouses.h"

#include <cmath>
#include <string>

#include "platform/display/Button.h"
#include "platform/display/Image.h"

#include "application/framework/assets/AssetManagerExtended.h"

namespace {
constexpr float HOUSE_Y = 58.0f;
constexpr float START_SIGN_X = -500.0f;
constexpr float END_SIGN_X = 12100.0f;
}  // namespace

CalendarHouses::CalendarHouses(const AssetManagerExtended& assets, const Setup& setup)
    : _houses(std::make_shared<platform::Sprite>()), _buttons(std::make_shared<platform::Sprite>()) {
    _houses->setTouchable(false);
    auto hang = [&](const std::string& name, float x) {
        auto image = std::make_shared<platform::Image>(assets.getTexture(name));
        image->alignPivot(0.5f, 0.0f);
        image->setPosition(x, HOUSE_Y);
        _houses->addChild(image);
        return image;
    };
    hang("house_27_sign_start", START_SIGN_X);
    for (int i = 0; i < CalendarRoad::HOUSES; ++i) {
        auto house = hang("house_" + std::to_string(i), static_cast<float>(setup.x[static_cast<std::size_t>(i)]));
        // The first house alone sets the line for all buttons: if it is 400 high, the line is 58 +
        // 400 - 214 = 244. A fraction is dropped.
        if (i == 0) _signLine = std::trunc(HOUSE_Y + house->height() - 214.0f);
    }
    hang("house_28_sign_end", END_SIGN_X);

    std::vector<std::string> names = {"julgran_top", setup.treeCleared ? "julgran" : "julgran_gifts"};
    if (setup.treeCleared) names.emplace_back("julgran_on");
    for (const std::string& name : names) {
        auto image = std::make_shared<platform::Image>(assets.getTexture(name));
        image->setName(name);
        image->alignPivot(0.5f, 0.0f);
        image->setPosition(setup.tree.x, setup.tree.y);
        image->setTouchable(false);
        _tree.push_back(std::move(image));
    }

    _buttons->setName("buttonLayer");
    // lastButton is an index, not a count: -1 makes no buttons, and 23 is the highest that stays
    // within the 24 places.
    for (int i = 0; i <= setup.lastButton; ++i) {
        auto button =
            std::make_shared<platform::Button>(assets.getTexture("btn_enter_up"), assets.getTexture("btn_enter_down"),
                                               setup.december ? assets.getTexture("btn_locked") : nullptr);
        button->setName("houseBtn" + std::to_string(i));
        button->alignPivot();
        button->setPosition(static_cast<float>(setup.x[static_cast<std::size_t>(i)]), _signLine);
        // clearedOrNext is called only in December, so at other times it may be left empty.
        if (setup.december) button->setEnabled(setup.clearedOrNext(i));
        _buttons->addChild(button);
        _houseButtons.push_back(std::move(button));
    }
}

CalendarHouses::~CalendarHouses() = default;

// A negative level or a house past the last button counts as closed and is never looked up.
bool CalendarHouses::isOpen(int level) const {
    if (level < 0 || level >= count()) return false;
    return _houseButtons[static_cast<std::size_t>(level)]->enabled();
}

int CalendarHouses::enabledCount() const {
    int enabled = 0;
    for (const auto& b : _houseButtons) enabled += b->enabled() ? 1 : 0;
    return enabled;
}
