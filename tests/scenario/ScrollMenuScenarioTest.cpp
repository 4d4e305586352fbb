// A finger on the scroll menu, frame by frame through the headless host.
#include <cmath>

#include "../game/ScrollMenuFixture.h"

namespace {

using Log = std::vector<std::string>;

class ScrollMenuScenario : public widgettest::ScrollMenuTest {
protected:
    // Lets the list come to rest.
    void settle() {
        for (int i = 0; i < 600 && menu->velocity() != 0.0f; ++i) frames();
        ASSERT_EQ(menu->velocity(), 0.0f);
    }
    int entryNearTheMiddle() const {
        int best = 0;
        for (int i = 1; i < int(entries.size()); ++i)
            if (std::abs(entryOnStage(i).x - 170.0f) < std::abs(entryOnStage(best).x - 170.0f)) best = i;
        return best;
    }
    // A finger swept along the strip at y = 140 in equal steps, one a frame.
    void sweep(float fromX, float toX, int steps, bool lift = true) {
        press(fromX, 140.0f);
        for (int i = 1; i <= steps; ++i) move(fromX + (toX - fromX) * float(i) / float(steps), 140.0f);
        if (lift) release(toX, 140.0f);
    }
};

TEST_F(ScrollMenuScenario, AQuickShortTouchOnAnItemSelectsIt) {
    build(10);
    struct Case {
        const char* name;
        int heldFrames;
        float travel;
        bool selects;
    };
    // Frames of 1/60 s: 17 of them are 283 ms, 19 are 317 ms.
    const Case cases[] = {
        {"tap", 2, 0.0f, true},         {"just in time", 17, 0.0f, true}, {"too long", 19, 0.0f, false},
        {"small slip", 3, 14.0f, true}, {"moved away", 3, 15.0f, false},  {"slid off", 3, 40.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        gestures = {};
        const int id = entryNearTheMiddle();
        const auto at = entryOnStage(id);
        press(at.x, at.y);
        EXPECT_TRUE(menu->pressedItem() && menu->pressedItem()->activeState());
        frames(c.heldFrames - 1 - (c.travel != 0.0f ? 1 : 0));
        if (c.travel != 0.0f) move(at.x + c.travel, at.y + 0.0f);
        release(at.x + c.travel, at.y);
        if (c.selects) {
            EXPECT_EQ(gestures.log, (Log{"select " + std::to_string(id)}));
        } else {
            EXPECT_TRUE(gestures.log.empty());
        }
        EXPECT_EQ(menu->pressedItem(), nullptr);
    }
    for (const auto& entry : entries) EXPECT_FALSE(entry->activeState());
}

TEST_F(ScrollMenuScenario, AFlingGlidesOnAndStopsInsideTheLimits) {
    build(30);  // 1800 units of list: limits 20 and -1520
    sweep(300.0f, 150.0f, 5);
    const float atRelease = menu->position();
    EXPECT_LT(atRelease, -50.0f);
    settle();
    EXPECT_LT(menu->position(), atRelease - 100.0f) << "it kept gliding after the finger lifted";
    EXPECT_EQ(onList(), inView());

    // A hard fling at the far end, let go well before it, stops short of it and never passes it.
    const float minPos = float(menu->minPos());
    menu->setPosition(minPos + 400.0f);
    sweep(300.0f, 60.0f, 4);
    EXPECT_GT(menu->position(), minPos + 100.0f);
    float lowest = menu->position();
    for (int i = 0; i < 600 && menu->velocity() != 0.0f; ++i) {
        frames();
        lowest = std::min(lowest, menu->position());
    }
    EXPECT_EQ(menu->velocity(), 0.0f);
    EXPECT_GE(lowest, minPos);
    EXPECT_LE(menu->position(), minPos + 20.0f);
    EXPECT_EQ(onList(), inView());
    EXPECT_TRUE(entries[29]->isShowing());
}

TEST_F(ScrollMenuScenario, PulledPastAnEndTheListStretchesAndSnapsBack) {
    build(3);  // short: both limits at 60, where it rests
    press(100.0f, 140.0f);
    float previous = menu->position();
    float firstStep = 0.0f, lastStep = 0.0f;
    for (int i = 1; i <= 20; ++i) {
        move(100.0f + 10.0f * float(i), 140.0f);
        const float step = menu->position() - previous;
        if (i == 3) firstStep = step;
        lastStep = step;
        previous = menu->position();
        EXPECT_LT(menu->position() - 60.0f, 100.0f) << "the band holds within its reach";
    }
    EXPECT_GT(menu->position(), 60.0f + 30.0f);
    EXPECT_LT(lastStep, firstStep * 0.5f) << "resistance grows with the stretch";
    release(300.0f, 140.0f);
    frames(5);
    EXPECT_LT(menu->position(), previous);
    settle();
    EXPECT_FLOAT_EQ(menu->position(), 60.0f);

    // A long list pulled past its start glides back inside.
    entries.clear();
    menu->destroy();
    menu->removeFromParent();
    build(10);
    sweep(50.0f, 250.0f, 20);
    EXPECT_GT(menu->position(), 20.0f);
    settle();
    EXPECT_LE(menu->position(), 20.0f);
    EXPECT_GE(menu->position(), 0.0f);
}

TEST_F(ScrollMenuScenario, PickDragAndDropOutsideSelectsInsideDoesNot) {
    build(10, true);
    // Out of the top of the strip: pick, drags that report outside, drop, then select.
    auto at = entryOnStage(2);
    press(at.x, at.y);
    move(at.x, at.y - 16.0f);
    EXPECT_EQ(gestures.log, (Log{"pick 2"})) << "the first qualifying move picks and does not drag";
    move(at.x + 5.0f, at.y - 30.0f);
    move(at.x + 8.0f, at.y - 60.0f);
    release(at.x + 8.0f, at.y - 70.0f);
    EXPECT_EQ(gestures.log, (Log{"pick 2", "drag", "drag", "drop 2", "select 2"}));
    EXPECT_EQ(gestures.outside, (std::vector<bool>{false, true}));
    ASSERT_EQ(gestures.points.size(), 4u);
    EXPECT_FLOAT_EQ(gestures.points[0].y, at.y - 16.0f);
    EXPECT_FLOAT_EQ(gestures.points[3].x, at.x + 8.0f);
    EXPECT_FLOAT_EQ(gestures.points[3].y, at.y - 70.0f);
    EXPECT_FLOAT_EQ(menu->position(), 0.0f) << "a drag does not scroll";

    // Down within the strip and back: the drop alone.
    gestures = {};
    at = entryOnStage(3);
    press(at.x, at.y);
    move(at.x, at.y + 20.0f);
    move(at.x, at.y + 30.0f);
    release(at.x, at.y + 30.0f);
    EXPECT_EQ(gestures.log, (Log{"pick 3", "drag", "drop 3"}));

    // Sideways out of the strip is not outside for the drag, but a release there selects.
    gestures = {};
    at = entryOnStage(0);
    press(at.x, at.y);
    move(at.x, at.y + 20.0f);
    move(MENU_X - 30.0f, at.y + 20.0f);
    release(MENU_X - 30.0f, at.y + 20.0f);
    EXPECT_EQ(gestures.log, (Log{"pick 0", "drag", "drop 0", "select 0"}));
    EXPECT_EQ(gestures.outside, (std::vector<bool>{false}));
}

TEST_F(ScrollMenuScenario, FarAlongTheStripTheFingerOnlyScrolls) {
    build(10, true);
    const auto at = entryOnStage(3);
    press(at.x, at.y);
    move(at.x - 20.0f, at.y);
    move(at.x - 40.0f, at.y);
    move(at.x - 40.0f, at.y - 50.0f);  // up and out, but 40 along: no pick
    EXPECT_TRUE(gestures.log.empty());
    EXPECT_LT(menu->position(), 0.0f);
    move(at.x - 20.0f, at.y - 50.0f);  // back within 30 along: now it picks
    EXPECT_EQ(gestures.log, (Log{"pick 3"}));
    move(at.x - 60.0f, at.y - 50.0f);  // once dragging, distance along no longer matters
    release(at.x - 60.0f, at.y - 50.0f);
    EXPECT_EQ(gestures.log, (Log{"pick 3", "drag", "drop 3", "select 3"}));
}

}  // namespace
