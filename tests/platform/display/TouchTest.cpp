/*
 * Checks which object the stage picks for a point and how touch events then reach that object and
 * its parents. Most tests put 50 by 50 quads on a 200 by 200 stage, feed processTouch one phase at
 * a time and compare what the listeners heard, in order. Listeners added through the fixture share
 * one log, which some tests clear between phases so that only the later events are counted.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

// Holds copies of the name, phase and flag, so an entry stays readable after the event is over or
// the object has left the stage.
struct Seen {
    std::string who;
    TouchPhase phase;
    bool cancelled;
};

class Touches : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 200);
    std::vector<Seen> seen;

    // The quad covers x to x + 50 and y to y + 50 in the parent's units. It goes in after the
    // children already there, so where two overlap the later one is hit.
    std::shared_ptr<Quad> quadAt(DisplayObjectContainer& parent, const std::string& name, float x, float y) {
        auto q = std::make_shared<Quad>(50, 50);
        q->setName(name);
        q->setPosition(x, y);
        parent.addChild(q);
        listen(*q);
        return q;
    }
    void listen(DisplayObject& o) {
        o.onTouch.add([this, &o](TouchEvent& e) {
            // An event that holds no touch for this object leaves no entry. That is why an object
            // the pointer has just left is told so without showing up in who().
            if (const Touch* t = e.getTouch(&o)) seen.push_back({o.name(), t->phase, t->cancelled});
        });
    }
    std::vector<std::string> who() const {
        std::vector<std::string> names;
        for (const Seen& s : seen) names.push_back(s.who);
        return names;
    }
};

TEST_F(Touches, HitTestRules) {
    struct Case {
        const char* name;
        void (*setup)(Sprite& group, Quad& q);
        bool hit;
    };
    // The quad and its group both sit at the origin, so the test point 20, 20 reads the same in
    // stage, group and quad units. A 5 by 5 clip or mask leaves it out, a 40 by 40 one takes it
    // in.
    const Case cases[] = {
        {"plain", [](Sprite&, Quad&) {}, true},
        {"alpha 0 still takes touches", [](Sprite&, Quad& q) { q.setAlpha(0); }, true},
        {"invisible", [](Sprite&, Quad& q) { q.setVisible(false); }, false},
        {"untouchable", [](Sprite&, Quad& q) { q.setTouchable(false); }, false},
        {"invisible parent", [](Sprite& g, Quad&) { g.setVisible(false); }, false},
        {"untouchable parent", [](Sprite& g, Quad&) { g.setTouchable(false); }, false},
        {"outside the parent's clip",
         [](Sprite& g, Quad&) {
             g.setClipRect(Rectangle{0, 0, 5, 5});
         },
         false},
        {"inside the parent's clip",
         [](Sprite& g, Quad&) {
             g.setClipRect(Rectangle{0, 0, 40, 40});
         },
         true},
        {"outside its mask", [](Sprite&, Quad& q) { q.setMask(std::make_shared<Quad>(5, 5)); }, false},
        {"inside its mask", [](Sprite&, Quad& q) { q.setMask(std::make_shared<Quad>(40, 40)); }, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own stage, group and quad, so a hidden or clipped object from one row
        // cannot affect the next.
        Stage s(200, 200);
        auto group = std::make_shared<Sprite>();
        auto q = std::make_shared<Quad>(50, 50);
        group->addChild(q);
        s.addChild(group);
        c.setup(*group, *q);
        DisplayObject* hit = s.hitTest({20, 20});
        EXPECT_EQ(hit == q.get(), c.hit) << c.name;
        if (!c.hit) {
            EXPECT_EQ(hit, &s) << c.name << ": the stage takes what nothing else does";
        }
    }
}

TEST_F(Touches, TopmostChildWinsAndMasksAreNotHit) {
    // The quads cover 0 to 50 and 25 to 75 on both axes: 30, 30 lies in both, 10, 10 only in the
    // bottom one and 60, 60 only in the top one.
    auto bottom = quadAt(*stage, "bottom", 0, 0);
    auto top = quadAt(*stage, "top", 25, 25);
    EXPECT_EQ(stage->hitTest({30, 30}), top.get());
    EXPECT_EQ(stage->hitTest({10, 10}), bottom.get());
    bottom->setMask(top);  // a mask on the display list is no longer a touch target
    EXPECT_EQ(stage->hitTest({60, 60}), stage.get());
    EXPECT_EQ(stage->hitTest({300, 10}), nullptr);  // outside the stage
}

TEST_F(Touches, LaterPhasesGoToTheChainHeldAtBegan) {
    auto group = std::make_shared<Sprite>();
    group->setName("group");
    // The group starts listening before the button exists, yet the button is expected first: the
    // order heard follows the chain from child to parent, not the order of registration.
    listen(*group);
    stage->addChild(group);
    auto button = quadAt(*group, "button", 0, 0);
    auto other = quadAt(*stage, "other", 100, 100);

    stage->processTouch(1, TouchPhase::Began, 10, 10, 0.0);
    // Moved far away, over another object, and even taken off the stage: the chain from Began keeps the touch.
    stage->processTouch(1, TouchPhase::Moved, 120, 120, 0.1);
    // The local pointer keeps the group, and with it the button, alive once the stage has let go
    // of it.
    group->removeFromParent();
    stage->processTouch(1, TouchPhase::Ended, 120, 120, 0.2);

    // Three phases, each heard by the button and then the group, make six entries. The other quad
    // covers 100 to 150, so 120, 120 lies on it, yet it adds none.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(who(), (std::vector<std::string>{"button", "group", "button", "group", "button", "group"}));
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[5].phase, TouchPhase::Ended);
    EXPECT_EQ(stage->numActiveTouches(), 0);

    // Once ended, further moves go nowhere.
    seen.clear();
    stage->processTouch(1, TouchPhase::Moved, 10, 10, 0.3);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Touches, EventCarriesLocationsAndStops) {
    auto group = std::make_shared<Sprite>();
    // With the group moved by 100 and scaled by 2, stage point 110, 10 is (110 - 100) / 2 = 5 and
    // 10 / 2 = 5 inside the quad, and 120, 30 becomes 10, 15.
    group->setPosition(100, 0);
    group->setScale(2);
    stage->addChild(group);
    auto q = std::make_shared<Quad>(50, 50);
    group->addChild(q);
    Point local{}, previous{};
    int groupHeard = 0;
    q->onTouch.add([&](TouchEvent& e) {
        // Asking for the Moved phase gives null on Began, so the listener returns before stopping
        // anything and the group hears that first event.
        const Touch* t = e.getTouch(q.get(), TouchPhase::Moved);
        if (!t) return;
        local = e.getLocation(*t, *q);
        previous = e.getPreviousLocation(*t, *q);
        e.stopPropagation();
    });
    group->onTouch.add([&](TouchEvent&) { ++groupHeard; });
    stage->processTouch(7, TouchPhase::Began, 110, 10, 0);
    stage->processTouch(7, TouchPhase::Moved, 120, 30, 0);
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 15);
    EXPECT_FLOAT_EQ(previous.x, 5);
    EXPECT_FLOAT_EQ(previous.y, 5);
    EXPECT_EQ(groupHeard, 1);  // the Began bubbled; the stopped Moved did not
}

TEST_F(Touches, FocusLossEndsEveryTouchCancelled) {
    auto a = quadAt(*stage, "a", 0, 0);
    auto b = quadAt(*stage, "b", 100, 100);
    stage->processTouch(1, TouchPhase::Began, 10, 10, 0);
    stage->processTouch(2, TouchPhase::Began, 110, 110, 0);
    // Drops the two Began entries, so the two counted below can only come from the cancellation.
    seen.clear();
    stage->cancelTouches();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.phase, TouchPhase::Ended);
        EXPECT_TRUE(s.cancelled);
    }
    EXPECT_EQ(stage->numActiveTouches(), 0);
}

TEST_F(Touches, ListenerMayDestroyTheTouchedObject) {
    auto group = std::make_shared<Sprite>();
    stage->addChild(group);
    auto q = std::make_shared<Quad>(50, 50);
    group->addChild(q);
    int groupHeard = 0;
    q->onTouch.add([&](TouchEvent&) {
        // Runs inside the quad's own listener while the event has still to reach the group. The
        // group and the local variable each hold a reference, so both must let go before the quad
        // can be destroyed.
        group->removeChildren(true);
        q.reset();
    });
    group->onTouch.add([&](TouchEvent&) { ++groupHeard; });
    stage->processTouch(1, TouchPhase::Began, 10, 10, 0);
    stage->processTouch(1, TouchPhase::Ended, 10, 10, 0);
    EXPECT_EQ(groupHeard, 2);  // the object died after Began; its parent still hears the end
}

TEST_F(Touches, HoverFollowsThePointerUntilPressed) {
    auto a = quadAt(*stage, "a", 0, 0);
    auto b = quadAt(*stage, "b", 100, 100);
    int aWithoutTouch = 0;
    a->onTouch.add([&](TouchEvent& e) {
        // Counts the calls the shared log leaves out: the object is notified, but the event has no
        // touch on it.
        if (!e.getTouch(a.get())) ++aWithoutTouch;
    });
    stage->processTouch(0, TouchPhase::Hover, 10, 10, 0);
    stage->processTouch(0, TouchPhase::Hover, 110, 110, 0);
    EXPECT_EQ(who(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(aWithoutTouch, 1);  // told that the pointer left

    seen.clear();
    stage->processTouch(0, TouchPhase::Began, 110, 110, 0);
    stage->processTouch(0, TouchPhase::Hover, 10, 10, 0);  // ignored: the press holds the pointer
    EXPECT_EQ(who(), (std::vector<std::string>{"b"}));
}

}  // namespace
