/*
 * Checks the caravan and home buttons that lead off the calendar road, from adding to removal. A
 * press reaches the callback with the name of the screen to go to.
 */
#include "application/states/calendar/CalendarExits.h"

#include <string>
#include <vector>

#include "platform/display/Button.h"

#include "WidgetHostFixture.h"

namespace {

using CalendarExitsTest = widgettest::WidgetHostTest;

TEST_F(CalendarExitsTest, TheyLeadOffTheRoadOnlyWhileTheyStand) {
    auto view = std::make_shared<platform::Sprite>();
    host->stage().addChild(view);
    std::vector<std::string> left;
    CalendarExits exits(host->tweenEngine(), *AssetStore::getInstance().mainAssetsManager, *view, 640.0f,
                        [&](const char* screen) { left.emplace_back(screen); });
    auto button = [&](const char* name) {
        return std::dynamic_pointer_cast<platform::Button>(view->getChildByName(name));
    };

    exits.add();
    auto oldHome = button("home");
    exits.add();
    EXPECT_EQ(view->numChildren(), 2) << "a fresh pair replaces the old";
    // Long enough for the buttons to finish coming in; the caravan then rests at 635, 5 left of
    // the 640 passed in.
    seconds(0.4);
    EXPECT_FLOAT_EQ(button("caravan")->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(button("caravan")->x(), 635.0f);
    button("caravan")->trigger();
    button("home")->trigger();
    // The replaced button is still alive through this pointer, but its press must add no third
    // entry.
    oldHome->trigger();
    EXPECT_EQ(left, (std::vector<std::string>{CalendarExits::CARAVAN, CalendarExits::HOME}));

    // Fetched before the removal, as the view can no longer find it by name afterwards.
    auto caravan = button("caravan");
    exits.remove();
    EXPECT_EQ(view->numChildren(), 0);
    caravan->trigger();
    EXPECT_EQ(left.size(), 2u);
}

}  // namespace
