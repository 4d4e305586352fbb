/*
 * Checks the horizontal positions that the player menu computes for its buttons and for the
 * optional add button.
 */
#include "application/states/start/PlayerSelectMenu.h"

#include <gtest/gtest.h>

TEST(PlayerSelectMenuLayout, FollowsTheTableWithIntegerCuts) {
    struct Case {
        int players, current;
        std::vector<int> buttons;
        std::optional<int> add;
    };
    // Plain neighbours stand 89 apart, and about 109 if one of them is current: -66, 23, 132 with
    // current 3. The add button follows the last button by 82, or by 102 if that one is current.
    const Case cases[] = {
        {1, 0, {0}, 102},
        {2, 0, {-44, 65}, 147},
        {2, 1, {-65, 44}, 146},
        {3, 1, {-110, 0, 109}, 191},
        {4, 3, {-155, -66, 23, 132}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " players, current " << c.current);
        const PlayerSelectMenu::Layout layout = PlayerSelectMenu::layout(c.players, c.current);
        EXPECT_EQ(layout.buttonX, c.buttons);
        EXPECT_EQ(layout.addX, c.add);
    }
}

TEST(PlayerSelectMenuLayout, StoreWithMorePlayersThanTheMenuMakesHasNoAddButton) {
    const PlayerSelectMenu::Layout layout = PlayerSelectMenu::layout(6, 0);
    EXPECT_EQ(layout.buttonX.size(), 6u);
    EXPECT_FALSE(layout.addX);
    EXPECT_TRUE(PlayerSelectMenu::layout(0, 0).buttonX.empty());
}
