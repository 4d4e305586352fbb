/*
 * Checks the display tree: parents and order of children, stage and frame events, rotation, bounds
 * and sizes. Containers share ownership of their children, while a child's parent link is cleared
 * when the parent dies. Bounds and points are carried from one object's space to another through
 * the position, pivot, scale and rotation of the objects between. The trees are small enough for
 * the expected numbers to be worked out by hand.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

std::shared_ptr<Quad> named(const std::string& name, float w = 10, float h = 10) {
    auto q = std::make_shared<Quad>(w, h);
    q->setName(name);
    return q;
}

// Joins the names in child order, so children with one-letter names can be compared as a short
// string.
std::string order(const DisplayObjectContainer& c) {
    std::string s;
    for (const auto& child : c.children()) s += child->name();
    return s;
}

TEST(DisplayTree, AddingReparentsAndRefusesCycles) {
    auto a = std::make_shared<Sprite>();
    auto b = std::make_shared<Sprite>();
    auto q = named("q");
    a->addChild(q);
    // q moves without being removed from a first, since a child has one parent at a time.
    b->addChild(q);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(q->parent(), b.get());

    a->addChild(b);
    // b is already inside a, so this would close a loop.
    EXPECT_THROW(b->addChild(a), std::invalid_argument);
    EXPECT_THROW(a->addChild(a), std::invalid_argument);
    // a has one child here, so 5 lies beyond its end.
    EXPECT_THROW(a->addChildAt(named("x"), 5), std::out_of_range);
    // removeChild() looks at direct children, whereas contains() below searches the whole subtree
    // and finds q inside b.
    EXPECT_EQ(a->removeChild(q.get()), nullptr);  // not its child
    EXPECT_TRUE(a->contains(q.get()));
}

TEST(DisplayTree, ChildOutlivingItsParentHasNoParent) {
    auto q = named("q");
    {
        auto a = std::make_shared<Sprite>();
        a->addChild(q);
    }
    EXPECT_EQ(q->parent(), nullptr);
}

TEST(DisplayTree, SetChildIndexAndStableSort) {
    Sprite s;
    for (const char* n : {"a", "b", "c", "d"}) s.addChild(named(n));
    // The index is the place after the move: a goes from 0 to 3 and the others close up, giving
    // bcda.
    s.setChildIndex(s.getChildAt(0).get(), 3);
    EXPECT_EQ(order(s), "bcda");
    s.setChildIndex(s.getChildAt(3).get(), 0);
    EXPECT_EQ(order(s), "abcd");
    // With four children the last valid index is 3.
    EXPECT_THROW(s.setChildIndex(s.getChildAt(0).get(), 4), std::out_of_range);
    Quad stranger(1, 1);
    EXPECT_THROW(s.setChildIndex(&stranger, 0), std::invalid_argument);

    // Sorting by y keeps the order of equal ones, as depth sorting of furniture needs.
    const float ys[] = {5, 1, 5, 1};
    // a and c get 5, b and d get 1. Equal values keep their order, so the result is b, d, a, c.
    for (int i = 0; i < 4; ++i) s.getChildAt(i)->setY(ys[i]);
    s.sortChildren([](const DisplayObjectPtr& l, const DisplayObjectPtr& r) { return l->y() < r->y(); });
    EXPECT_EQ(order(s), "bdac");
}

TEST(DisplayTree, StageEventsReachTheWholeSubtree) {
    Stage stage(100, 100);
    auto group = std::make_shared<Sprite>();
    auto leaf = named("leaf");
    group->addChild(leaf);
    std::vector<std::string> log;
    group->onAddedToStage.add([&] { log.push_back("group+"); });
    leaf->onAddedToStage.add([&] { log.push_back("leaf+"); });
    leaf->onRemovedFromStage.add([&] { log.push_back("leaf-"); });
    stage.addChild(group);
    EXPECT_EQ(leaf->stage(), &stage);
    group->removeFromParent();
    EXPECT_EQ(leaf->stage(), nullptr);
    // The parent is told before its child. The group's own removal is missing because no listener
    // was added for it.
    EXPECT_EQ(log, (std::vector<std::string>{"group+", "leaf+", "leaf-"}));
}

TEST(DisplayTree, RotationIsKeptInMinusPiToPi) {
    struct Case {
        float in, out;
    };
    // A full turn is added or taken away until the angle fits: 3 * PI / 2 becomes -PI / 2. NAN is
    // stored as 0.
    const Case cases[] = {
        {0, 0},  {PI / 2, PI / 2}, {3 * PI / 2, -PI / 2}, {-3 * PI / 2, PI / 2}, {5 * PI, PI}, {-7 * PI / 4, PI / 4},
        {NAN, 0}};
    Quad q(1, 1);
    for (const Case& c : cases) {
        q.setRotation(c.in);
        // Rounding may turn 5 * PI into PI or -PI, which is the same direction. Absolute value and
        // cosine accept both; the sine still catches a wrong sign elsewhere.
        EXPECT_NEAR(std::abs(q.rotation()), std::abs(c.out), 1e-4) << c.in;
        EXPECT_NEAR(std::cos(q.rotation()), std::cos(c.out), 1e-4) << c.in;
        EXPECT_NEAR(std::sin(q.rotation()), std::sin(c.out), 1e-4) << c.in;
        EXPECT_LE(std::abs(q.rotation()), PI + 1e-6);
    }
}

TEST(DisplayTree, BoundsInAnySpace) {
    Stage stage(200, 200);
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(50, 20);
    outer->setScale(2);
    stage.addChild(outer);
    auto inner = std::make_shared<Sprite>();
    inner->setPosition(10, 0);
    inner->setRotation(PI / 2);
    outer->addChild(inner);
    auto box = std::make_shared<Quad>(20, 10);
    box->setPivot(10, 5);
    inner->addChild(box);

    struct Case {
        const char* space;
        const DisplayObject* target;
        Rectangle expected;
    };
    // Each row carries the box one step further. The pivot moves it to -10,-5. A quarter turn maps
    // x,y to -y,x, and inner's position adds 10 to x, giving x 5 to 15 and y -10 to 10. Doubling
    // and adding 50,20 gives x 60 to 80 and y 0 to 40.
    const Case cases[] = {
        {"own", box.get(), {0, 0, 20, 10}},
        {"parent", inner.get(), {-10, -5, 20, 10}},
        {"rotated grandparent", outer.get(), {5, -10, 10, 20}},
        {"stage", nullptr, {60, 0, 20, 40}},
        {"the stage named", &stage, {60, 0, 20, 40}},
    };
    for (const Case& c : cases) {
        Rectangle r = box->getBounds(c.target);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.space;
        EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.space;
        EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.space;
        EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.space;
    }
    // From the stage down into the box, and back.
    Point local = box->globalToLocal({70, 20});
    // 70,20 is 10,0 in outer and 0,0 in inner, which is the box's pivot at 10,5.
    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 5, 1e-3);
    Point global = box->localToGlobal({0, 0});
    // The corner is -10,-5 in inner, 15,-10 in outer and so 80,0 on the stage.
    EXPECT_NEAR(global.x, 80, 1e-3);
    EXPECT_NEAR(global.y, 0, 1e-3);
}

TEST(DisplayTree, ContainerBoundsCountEveryChildAndTheClip) {
    Sprite s;
    // A container without children has no width.
    EXPECT_EQ(s.getBounds(&s).width, 0.0f);
    auto a = std::make_shared<Quad>(10, 10);
    a->setPosition(-5, 0);
    auto b = std::make_shared<Quad>(10, 10);
    b->setPosition(20, 30);
    s.addChild(a);
    s.addChild(b);
    Rectangle r = s.getBounds(&s);
    EXPECT_FLOAT_EQ(r.x, -5);
    // From a's left side at -5 to b's right side at 30.
    EXPECT_FLOAT_EQ(r.width, 35);
    EXPECT_FLOAT_EQ(r.height, 40);
    // The clip is intersected with the children's bounds: x -5 to 30 is cut to 0 to 15, and y 0 to
    // 40 likewise.
    s.setClipRect(Rectangle{0, 0, 15, 15});
    r = s.getBounds(&s);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.width, 15);
    EXPECT_FLOAT_EQ(r.height, 15);
}

TEST(DisplayTree, WidthAndHeightAreScaledSizesAndAlignPivotCentres) {
    Sprite parent;
    auto q = std::make_shared<Quad>(40, 20);
    parent.addChild(q);
    q->setScaleX(0.5f);
    EXPECT_FLOAT_EQ(q->width(), 20);
    // 80 over the unscaled width of 40 sets the scale to 2, whatever it was before.
    q->setWidth(80);
    EXPECT_FLOAT_EQ(q->scaleX(), 2);
    // The unscaled height cannot be found by dividing by this scale.
    q->setScaleY(0);
    q->setHeight(10);  // a zero scale is measured at scale 1
    EXPECT_FLOAT_EQ(q->scaleY(), 0.5f);

    q->alignPivot();
    // The pivot is in the quad's own units, so the scales of 2 and 0.5 do not change it.
    EXPECT_FLOAT_EQ(q->pivotX(), 20);
    EXPECT_FLOAT_EQ(q->pivotY(), 10);
    q->alignPivot(0.5f, 1.0f);  // bottom centre, as placed furniture stands
    q->setPosition(100, 100);
    Rectangle r = q->getBounds(&parent);
    // The pivot now lies on the bottom edge, and position says where the pivot goes, so the bottom
    // is at 100.
    EXPECT_FLOAT_EQ(r.bottom(), 100);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 100);
}

TEST(DisplayTree, EnterFrameReachesOnlyObjectsOnTheStage) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto on = named("on");
    auto later = named("later");
    auto off = named("off");
    stage->addChild(on);
    int onCalls = 0, laterCalls = 0, offCalls = 0;
    double passed = 0;
    on->onEnterFrame.add([&](double dt) {
        ++onCalls;
        passed += dt;
        stage->addChild(later);  // added during the frame: heard from the next one on
    });
    later->onEnterFrame.add([&](double) { ++laterCalls; });
    off->onEnterFrame.add([&](double) { ++offCalls; });
    stage->advanceFrame(0.25);
    EXPECT_EQ(laterCalls, 0);
    stage->advanceFrame(0.25);
    // The second frame adds later again although it is already a child, and it is still called
    // once.
    EXPECT_EQ(onCalls, 2);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(offCalls, 0);
    // 0.25 is exact in binary, so the sum is too.
    EXPECT_DOUBLE_EQ(passed, 0.5);
}

TEST(DisplayTree, EnterFrameListenerMayRemoveTheNextListener) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto first = named("first");
    auto second = named("second");
    stage->addChild(first);
    stage->addChild(second);
    int secondCalls = 0;
    first->onEnterFrame.add([&](double) {
        // Drops the tree's reference and then the test's, so advanceFrame() must cope with a
        // listener that leaves before its turn.
        second->removeFromParent(true);
        second.reset();
    });
    second->onEnterFrame.add([&](double) { ++secondCalls; });
    stage->advanceFrame(1.0 / 60);
    EXPECT_EQ(secondCalls, 0);
}

}  // namespace
