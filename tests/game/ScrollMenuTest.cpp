/*
 * Drives ScrollMenu through layout, scrolling and touch gestures and checks what it shows and
 * signals. The fixture's build() fills the menu; onList() gives the ids on the list and inView()
 * those to expect there, so comparing the two checks which entries are attached at a position. The
 * layout tests mostly call the menu directly, while the listener tests press, move and release at
 * stage points, often with a handler that disables, scrolls, refreshes or destroys the menu in
 * mid-gesture. There gestures.log tells which signals came and in what order.
 */
#include <cmath>

#include "platform/tween/TweenEngine.h"

#include "ScrollMenuFixture.h"

using widgettest::BoxItem;

namespace {

class ScrollMenuLayout : public widgettest::ScrollMenuTest {};
class ScrollMenuListeners : public widgettest::ScrollMenuTest {};

TEST_F(ScrollMenuLayout, ItemsLineUpAfterTheirMarginsWithinTheLimits) {
    build(10);
    for (int i = 0; i < 10; ++i) {
        // Each entry takes 60 units and x is its middle: a margin of 10 plus half of a 50-unit box
        // puts entry 0 at 35 and entry 1 at 95.
        EXPECT_FLOAT_EQ(entries[i]->x(), 60.0f * float(i) + 35.0f) << i;
        EXPECT_FLOAT_EQ(entries[i]->position.x, entries[i]->x());
    }
    EXPECT_TRUE(menu->isScrollable());
    // Ten entries take 600 units in a 300-unit view, with 20 units of slack at either end: 20 at
    // the start and 300 - 600 - 20 = -320 at the end.
    EXPECT_EQ(menu->maxPos(), 20);
    EXPECT_EQ(menu->minPos(), -320);
    EXPECT_EQ(onList(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(entries[4]->isShowing());
    EXPECT_FALSE(entries[5]->isShowing());
    EXPECT_FLOAT_EQ(menu->width(), 300.0f);
    ASSERT_TRUE(menu->clipRect());
    EXPECT_FLOAT_EQ(menu->clipRect()->height, 80.0f);
}

TEST_F(ScrollMenuLayout, AShortListRestsCentred) {
    build(3);
    // 180 units of list in a 300-unit view.
    EXPECT_FALSE(menu->isScrollable());
    // Both limits fall on one point, (300 - 180) / 2 = 60, so even centring the last entry below
    // cannot move the list.
    EXPECT_EQ(menu->maxPos(), 60);
    EXPECT_EQ(menu->minPos(), 60);
    EXPECT_FLOAT_EQ(menu->position(), 60.0f);
    EXPECT_EQ(onList(), (std::set<int>{0, 1, 2}));
    menu->centerItem(*entries[2]);
    EXPECT_FLOAT_EQ(menu->position(), 60.0f);
}

TEST_F(ScrollMenuLayout, AVerticalMenuLaysOutDownwards) {
    auto column = std::make_shared<ScrollMenu>(GameServices::of(*host), 80.0f, 150.0f);
    column->setScrollVertical(true);
    auto background = std::make_shared<ScrollBackground>(host->tweenEngine(), solid(80, 40, 0x303030FF));
    column->setBackground(background);
    EXPECT_FALSE(background->scrollHorizontal());
    EXPECT_TRUE(background->scrollVertical());
    std::vector<std::shared_ptr<BoxItem>> rows;
    for (int i = 0; i < 4; ++i) {
        rows.push_back(std::make_shared<BoxItem>(i));
        column->addItem(rows.back());
    }
    // 4 x (60 + 10) = 280 units down a view of 150.
    EXPECT_FLOAT_EQ(rows[1]->y(), 70.0f + 10.0f + 30.0f);
    // The end limit keeps the same slack as in a horizontal menu: 150 - 280 - 20 = -150.
    EXPECT_EQ(column->minPos(), -150);
    EXPECT_EQ(column->list().numChildren(), 2);
    column->setPosition(-100.0f);
    EXPECT_FLOAT_EQ(column->list().y(), -100.0f);
    // At -100 the view covers 100 to 250 of the list. Rows 1, 2 and 3 span 80 to 140, 150 to 210
    // and 220 to 280, so all three touch it; row 0 ends at 70 and is off.
    EXPECT_EQ(column->list().numChildren(), 3);
    column->destroy();
}

// Twelve entries make 720 units, so the limits are 20 and -440. Sixty steps of -7.3 add up to 438
// of that 460-unit range and sixty of 6.1 to 366 back. Neither step divides the 60-unit spacing,
// so entries cross the edges at changing offsets.
TEST_F(ScrollMenuLayout, OnlyTheItemsInViewAreOnTheListAsItScrolls) {
    build(12);
    // Small steps walk the list incrementally both ways; a big one rescans it.
    for (float step : {-7.3f, 6.1f}) {
        for (int i = 0; i < 60; ++i) {
            menu->scroll(step);
            ASSERT_EQ(onList(), inView()) << "at " << menu->position();
            for (const auto& entry : entries) ASSERT_EQ(entry->isShowing(), onList().count(entry->id) == 1);
        }
    }
    menu->scroll(-400.0f);
    EXPECT_EQ(onList(), inView());
    EXPECT_EQ(menu->firstInView(), *inView().begin());
    EXPECT_EQ(menu->lastInView(), *inView().rbegin());
}

TEST_F(ScrollMenuLayout, JumpsAndCentringPlaceTheListWhereAsked) {
    build(10);
    // A jump goes past the limits if told to, and shows what is then in view.
    menu->setPosition(150.0f);
    EXPECT_FLOAT_EQ(menu->position(), 150.0f);
    EXPECT_FLOAT_EQ(menu->list().x(), 150.0f);
    // At 150 the view covers -150 to 150 of the list, where entry 2, starting at 130, is the last
    // to show.
    EXPECT_EQ(onList(), (std::set<int>{0, 1, 2}));
    menu->setPosition(-512.5f);
    EXPECT_EQ(onList(), inView());

    struct Case {
        int item;
        float offset;
        float position;
    };
    // Target: start limit - item place + half the view + offset, kept within the limits.
    for (const Case& c : {Case{5, 0.0f, 20.0f - 335.0f + 150.0f}, Case{5, 30.0f, -135.0f}, Case{9, 0.0f, -320.0f},
                          Case{0, 0.0f, 20.0f}}) {
        // Entry 5 sits at 335, which gives -165, or -135 with the offset of 30. Entry 9 would land
        // at -405 and is held at -320; entry 0 would land at 135 and is held at 20.
        menu->centerItem(*entries[c.item], c.offset);
        EXPECT_FLOAT_EQ(menu->position(), c.position) << c.item;
        EXPECT_EQ(onList(), inView());
    }
}

TEST_F(ScrollMenuLayout, ATouchOrDisablingStopsACallersPositionTween) {
    build(10);
    // The setter and getter hold the menu weakly, so a running tween neither keeps the menu alive
    // nor calls into one that is gone.
    auto tweenTo = [this](float end) {
        std::weak_ptr<ScrollMenu> weak = menu;
        platform::TweenProperty position{[weak](float v) {
                                             if (auto m = weak.lock()) m->setPosition(v);
                                         },
                                         [weak] { return weak.lock() ? weak.lock()->position() : 0.0f; }, end};
        host->tweenEngine().to(menu.get(), 1.0, {position});
    };
    // Touch has to be tried first: the other round leaves the menu disabled, and a disabled menu
    // would not hear the press.
    for (bool byTouch : {true, false}) {
        SCOPED_TRACE(byTouch ? "touch" : "disable");
        menu->setPosition(-250.0f);
        tweenTo(0.0f);
        seconds(0.3);
        if (byTouch)
            press(200.0f, 110.0f);
        else
            menu->enable(false);
        const float stopped = menu->position();
        // Strictly between both ends means that the tween had started and was cut midway. Left
        // alone it would reach 0 within the further second below.
        EXPECT_LT(stopped, 0.0f);
        EXPECT_GT(stopped, -250.0f);
        seconds(1.0);
        EXPECT_FLOAT_EQ(menu->position(), stopped);
        if (byTouch) release(200.0f, 110.0f);
    }
}

TEST_F(ScrollMenuLayout, GetItemMatchesFieldsLooselyAndPrefersAChildOverItsRow) {
    build(4);
    auto row = std::make_shared<ScrollMenuItem>();
    row->id = 7;
    auto card = std::make_shared<BoxItem>(7);
    card->type = std::string("hat");
    row->addChild(card);
    row->updateCachedBounds();
    menu->addItem(row);
    entries[2]->type = 11;

    // An empty query finds nothing rather than the first item. In the queries below numbers and
    // numeric strings compare as equal, each field given has to match, and a field that no item
    // has finds nothing.
    EXPECT_EQ(menu->getItem({}), nullptr);
    EXPECT_EQ(menu->getItem({{"id", 7}}), card);
    EXPECT_EQ(menu->getItem({{"id", std::string("2")}}), entries[2]);
    EXPECT_EQ(menu->getItem({{"type", std::string("11")}}), entries[2]);
    EXPECT_EQ(menu->getItem({{"id", 7}, {"type", std::string("hat")}}), card);
    EXPECT_EQ(menu->getItem({{"id", 7}, {"type", std::string("coat")}}), nullptr);
    EXPECT_EQ(menu->getItem({{"id", 3.0}}), entries[3]);
    EXPECT_EQ(menu->getItem({{"id", std::string("three")}}), nullptr);
    EXPECT_EQ(menu->getItem({{"colour", 3}}), nullptr);
}

TEST_F(ScrollMenuLayout, PressedLookAndDestroy) {
    build(3);
    entries[1]->setActiveState(true);
    EXPECT_FLOAT_EQ(entries[1]->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(entries[1]->alpha(), 0.75f);
    entries[1]->setActiveState(false);
    EXPECT_FLOAT_EQ(entries[1]->scaleY(), 1.0f);
    entries[0]->setDraggable(true);
    entries[0]->setInteractive(false);
    EXPECT_FALSE(entries[0]->draggable());
    EXPECT_FALSE(entries[0]->touchable());
    EXPECT_EQ(entries[2]->toString(), "[ScrollMenuItem], id:2, type:null, draggable:false, interactive:true");

    menu->destroy();
    for (const auto& entry : entries) EXPECT_EQ(entry->destroyed, 1);
    EXPECT_TRUE(menu->items().empty());
    EXPECT_EQ(menu->numChildren(), 0);
    EXPECT_EQ(menu->onSelect.numListeners(), 0u);
    // Destroying twice, scrolling and running frames on a destroyed menu must do no harm; getting
    // to the end of the test is the check.
    menu->destroy();
    menu->scroll(10.0f);
    frames(2);
}

// The listeners of the gestures may end the menu's part in them at any point.
TEST_F(ScrollMenuListeners, DisablingDuringAPickDropsTheItemAtOnce) {
    build(5, true);
    menu->onPick.add([this](ScrollMenu::ItemPtr, platform::Point) { menu->enable(false); });
    const auto at = entryOnStage(1);
    press(at.x, at.y);
    // The finger moves up, across the scrolling direction, which picks the entry instead of
    // scrolling the list.
    move(at.x, at.y - 20.0f);
    EXPECT_EQ(gestures.log, (std::vector<std::string>{"pick 1", "drop 1"}));
    EXPECT_EQ(gestures.dropSelects, (std::vector<bool>{false}));
    EXPECT_FALSE(menu->isDragging());
    EXPECT_FALSE(entries[1]->activeState());
    move(at.x, at.y - 40.0f);
    release(at.x, at.y - 60.0f);
    EXPECT_EQ(gestures.log.size(), 2u) << "a disabled menu hears nothing more";
}

TEST_F(ScrollMenuListeners, AnItemScrolledAwayDuringItsDragIsDroppedOnce) {
    build(10, true);
    // At -400 the view covers 400 to 700 of the list while entry 1 spans 70 to 120, so the dragged
    // entry leaves the list from inside its own drag signal. The first move only picks; the second
    // one runs this handler.
    menu->onDrag.add([this](platform::Point, bool) { menu->setPosition(-400.0f); });
    const auto at = entryOnStage(1);
    press(at.x, at.y);
    move(at.x, at.y - 20.0f);
    move(at.x, at.y - 30.0f);
    EXPECT_EQ(gestures.log, (std::vector<std::string>{"pick 1", "drag", "drop 1"}));
    EXPECT_FALSE(menu->isDragging());
    EXPECT_EQ(menu->pressedItem(), nullptr);
    release(at.x, at.y - 90.0f);
    EXPECT_EQ(gestures.log.size(), 3u) << "no second drop and no select";
}

TEST_F(ScrollMenuListeners, DestroyingTheMenuFromASignalIsSafe) {
    struct Case {
        const char* signal;
        bool drag;
    };
    for (const Case& c : {Case{"select", false}, Case{"pick", true}, Case{"drop", true}}) {
        SCOPED_TRACE(c.signal);
        entries.clear();
        gestures = {};
        build(5, true);
        // Captures the fixture and not the menu: a shared_ptr stored in the menu's own listener
        // would keep the menu alive, and the weak pointer below would not expire.
        auto end = [this] {
            menu->destroy();
            menu->removeFromParent();
            menu.reset();  // the last reference but the handler's own
        };
        if (std::string(c.signal) == "select") menu->onSelect.add([end](ScrollMenu::ItemPtr) { end(); });
        if (std::string(c.signal) == "pick") menu->onPick.add([end](ScrollMenu::ItemPtr, platform::Point) { end(); });
        if (std::string(c.signal) == "drop")
            menu->onDrop.add([end](ScrollMenu::ItemPtr, platform::Point, bool) { end(); });
        std::weak_ptr<ScrollMenu> watch = menu;
        const auto at = entryOnStage(2);
        press(at.x, at.y);
        if (c.drag) {
            // The first move picks, so in the "pick" case the menu is already gone when the second
            // move and the release arrive.
            move(at.x, at.y - 20.0f);
            move(at.x, at.y - 40.0f);
        }
        release(at.x, at.y - (c.drag ? 60.0f : 0.0f));
        frames(3);
        EXPECT_TRUE(watch.expired());
    }
}

TEST_F(ScrollMenuListeners, RefreshingFromASignalKeepsTheGestureGoing) {
    build(5, true);
    menu->onDrag.add([this](platform::Point, bool) { menu->refresh(); });
    menu->onSelect.add([this](ScrollMenu::ItemPtr item) {
        item->setSelectedState(true);
        menu->refresh();
    });
    const auto at = entryOnStage(3);
    press(at.x, at.y);
    move(at.x, at.y - 20.0f);
    move(at.x, at.y - 70.0f);
    release(at.x, at.y - 90.0f);
    EXPECT_EQ(gestures.log, (std::vector<std::string>{"pick 3", "drag", "drop 3", "select 3"}));
    EXPECT_EQ(gestures.dropSelects, (std::vector<bool>{true}));
    EXPECT_TRUE(entries[3]->selectedState());
    EXPECT_TRUE(menu->list().isFlattened());
}

TEST_F(ScrollMenuListeners, LosingFocusDuringADragDropsWithoutSelecting) {
    build(5, true);
    const auto at = entryOnStage(0);
    press(at.x, at.y);
    // Released this far up, an entry is selected, as the test above shows. Here the focus goes
    // while the finger is still down, so the drop has to report false and no select may follow.
    move(at.x, at.y - 90.0f);
    EXPECT_EQ(gestures.log, (std::vector<std::string>{"pick 0"}));
    host->notifyFocus(false);
    frames();
    EXPECT_EQ(gestures.log, (std::vector<std::string>{"pick 0", "drop 0"}));
    EXPECT_EQ(gestures.dropSelects, (std::vector<bool>{false}));
    EXPECT_FALSE(menu->isTouching());
}

}  // namespace
