/*
 * Checks the window layer, where one sky lies behind the windows and shows through a mask shaped
 * by their glasses. A placed window removes older ones whose glass it overlaps, one after the
 * other, with a save signal after each removal. While a window is dragged, those it would remove
 * are tinted, judged at the marker's place. The list of windows and the list of masks must stay in
 * step through placing, cancelling, removing and emptying.
 */
#include <nlohmann/json.hpp>

#include "platform/display/Quad.h"

#include "RoomFixture.h"

using nlohmann::json;
using roomtest::RoomTest;

namespace {

// Here x is the centre of the picture and y its bottom edge.
json window(int id, double x, double y) { return {{"id", id}, {"type", "WINDOW"}, {"x", x}, {"y", y}, {"scale", 1}}; }

// A window picked from the stash and dragged to (x, y), then let go in the room.
ImageExtendedPtr dragIn(FurnitureWindowLayer& layer, unsigned id, double x, double y) {
    // The mask is created before tracking, so the drag has one to move along with the held image.
    // Tracking must come before adding, because the window lands where the marker was held to.
    ImageExtendedPtr held = layer.createCurrentImage(id, "WINDOW");
    layer.createMask(id);
    held->placeX(x);
    held->placeY(y);
    layer.trackItem(x, y, *held);
    held->isOutside = true;
    layer.addCurrentItem(held);
    return held;
}

}  // namespace

TEST_F(RoomTest, EachWindowShowsTheSkyThroughOneMaskAtItsGlass) {
    Room& r = makeRoom();
    // The glass is measured from the picture's top left corner, unscaled.
    const platform::Rectangle g = FurnitureWindowLayer::glassOf(0);
    EXPECT_FLOAT_EQ(g.x, 8.0f);
    EXPECT_FLOAT_EQ(g.y, 11.5f);
    EXPECT_FLOAT_EQ(g.width, 110.5f);
    EXPECT_FLOAT_EQ(g.height, 164.0f);
    r.reCreateScene(json::array({window(0, 200, 300), window(24, 427, 278)}));
    FurnitureWindowLayer& layer = r.windowLayer();
    ASSERT_EQ(layer.skyMaskList().size(), 2u);
    const ImageExtendedPtr& first = layer.itemList()[0];
    const platform::Rectangle mask = layer.skyMaskList()[0]->getBounds(layer.maskContainer().get());
    // The left edge of the picture is 200 minus half its width, and the glass starts 8 further in.
    EXPECT_FLOAT_EQ(mask.x, 200.0f - first->width() / 2 + 8.0f);
    EXPECT_FLOAT_EQ(mask.y, 300.0f - first->height() + 11.5f);
    EXPECT_FLOAT_EQ(mask.width, 110.5f);
    EXPECT_EQ(layer.sky()->mask(), layer.maskContainer());
    // The sky is the lowest child, so the frames are drawn over it.
    EXPECT_EQ(layer.getChildAt(0), layer.sky());
}

TEST_F(RoomTest, ATappedWindowHangsNoLowerThan329AndADraggedOneNoLowerThan349) {
    Room& r = makeRoom();
    FurnitureWindowLayer& layer = r.windowLayer();
    // Drives the tapped window to the lowest end of its range, 329. The dragged one below asks for
    // 500 and is held to 349.
    random.values = {0.999, 0.999};
    layer.addNewItem(2, "WINDOW");
    EXPECT_DOUBLE_EQ(layer.itemList()[0]->placeY(), 329.0);
    EXPECT_FLOAT_EQ(layer.itemList()[0]->alpha(), 1.0f);
    const ImageExtendedPtr dragged = dragIn(layer, 2, 100, 500);
    EXPECT_DOUBLE_EQ(dragged->placeY(), 349.0);
    EXPECT_DOUBLE_EQ(dragged->placeX(), 97.0 + dragged->width() / 2);
}

TEST_F(RoomTest, APlacedWindowRemovesTheOlderOnesItOverlapsEarliestFirst) {
    Room& r = makeRoom();
    FurnitureWindowLayer& layer = r.windowLayer();
    r.reCreateScene(json::array({window(4, 300, 250), window(4, 400, 250)}));
    const ImageExtendedPtr a = layer.itemList()[0], b = layer.itemList()[1];
    int saves = 0;
    // Declared after the counter it writes to, so the connection is ended first when the test
    // leaves its scope.
    platform::ScopedConnection counting = layer.saveSignal.add([&saves] { ++saves; });

    // At 350 the new window overlaps both the one at 300 and the one at 400.
    const ImageExtendedPtr c = dragIn(layer, 4, 350, 250);
    // The earlier one is taken out of play at once, while the other stays touchable until its own
    // turn.
    EXPECT_FALSE(a->touchable());
    EXPECT_TRUE(b->touchable());
    // Just long enough for the first removal: it has been saved, and the second has begun.
    seconds(0.21);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(a->parent());
    EXPECT_FALSE(b->touchable());
    EXPECT_EQ(layer.itemList(), (std::vector<ImageExtendedPtr>{b, c}));
    seconds(0.25);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(layer.itemList(), (std::vector<ImageExtendedPtr>{c}));
    ASSERT_EQ(layer.skyMaskList().size(), 1u);
    EXPECT_EQ(layer.maskContainer()->numChildren(), 1);
    // Waits on to show that no further save follows the two removals.
    seconds(0.5);
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(removeSoundPlays());
}

TEST_F(RoomTest, GlassesThatOnlyTouchDoNotOverlap) {
    Room& r = makeRoom();
    FurnitureWindowLayer& layer = r.windowLayer();
    r.reCreateScene(json::array({window(4, 300, 250)}));
    const ImageExtendedPtr a = layer.itemList()[0];
    const platform::Rectangle glass = layer.skyMaskList()[0]->getBounds(layer.maskContainer().get());
    // The new glass starts where the old one ends.
    const double x = glass.x + glass.width + a->width() / 2 - FurnitureWindowLayer::glassOf(4).x;
    // A picture centred at x has its glass starting at x minus half its width plus the glass
    // offset. Solved for the old glass's right edge, this makes the two share a line but no area.
    dragIn(layer, 4, x, 250);
    seconds(0.5);
    EXPECT_EQ(layer.itemList().size(), 2u);
    EXPECT_TRUE(a->touchable());
    // Rectangles that meet at x 10 do not overlap; starting at 9.5 they share half a unit both
    // ways and do.
    EXPECT_FALSE(FurnitureWindowLayer::overlaps({0, 0, 10, 10}, {10, 0, 10, 10}));
    EXPECT_TRUE(FurnitureWindowLayer::overlaps({0, 0, 10, 10}, {9.5f, 9.5f, 10, 10}));
}

TEST_F(RoomTest, TheWarningIsShownWhereTheWindowWillLandAndClearedAtTheEnd) {
    Room& r = makeRoom();
    FurnitureWindowLayer& layer = r.windowLayer();
    r.reCreateScene(json::array({window(4, 300, 349), window(4, 500, 200)}));
    const ImageExtendedPtr low = layer.itemList()[0], high = layer.itemList()[1];

    ImageExtendedPtr held = layer.createCurrentImage(4, "WINDOW");
    layer.createMask(4);
    // The finger is far below the wall; the marker stops at the wall's foot, over the low window.
    held->placeX(300);
    held->placeY(600);
    layer.trackItem(300, 600, *held);
    EXPECT_EQ(low->color(), FurnitureWindowLayer::CONFLICT_COLOR);
    EXPECT_EQ(high->color(), FurnitureLayer::NO_COLOR);
    // Cancelled over the stash: nothing stays red.
    layer.removeMarker();
    layer.removeCurrentMask();
    EXPECT_EQ(low->color(), FurnitureLayer::NO_COLOR);
    // Cancelling dropped the held window's mask and left those of the two placed windows.
    EXPECT_EQ(layer.maskContainer()->numChildren(), 2);

    // A placed window dragged over another and dropped clear of it: both stay, untinted.
    high->removeFromParent();
    layer.createMarker(*high);
    // A window already placed has a mask in the list, so it is picked up again; createMask is for
    // one coming from the stash.
    layer.setCurrentMask(high);
    high->placeX(320);
    high->placeY(349);
    layer.trackItem(320, 349, *high);
    EXPECT_EQ(low->color(), FurnitureWindowLayer::CONFLICT_COLOR);
    high->placeX(560);
    high->placeY(200);
    layer.trackItem(560, 200, *high);
    high->isOutside = true;
    layer.dropItem(high);
    // Long enough for a removal to have run, so two windows left means none was started.
    seconds(0.5);
    EXPECT_EQ(layer.itemList().size(), 2u);
    EXPECT_EQ(low->color(), FurnitureLayer::NO_COLOR);
}

TEST_F(RoomTest, AWindowBeingRemovedIsOutOfPlay) {
    Room& r = makeRoom();
    FurnitureWindowLayer& layer = r.windowLayer();
    r.reCreateScene(json::array({window(4, 300, 250)}));
    const ImageExtendedPtr a = layer.itemList()[0];
    int saves = 0;
    platform::ScopedConnection counting = layer.saveSignal.add([&saves] { ++saves; });
    dragIn(layer, 4, 330, 250);
    // Three frames in, the first window is still fading and has not left the list.
    frames(3);
    EXPECT_TRUE(layer.isBeingRemoved(a.get()));
    // A second window over the fading one does not take it again; each removal keeps its own mask.
    dragIn(layer, 4, 310, 260);
    seconds(0.5);
    EXPECT_EQ(layer.itemList().size(), 1u);
    EXPECT_EQ(layer.skyMaskList().size(), 1u);
    // One save for the window at 300 and one for that at 330, which the newest overlaps as well.
    // Taking the fading one twice would have made three.
    EXPECT_EQ(saves, 2);

    // A window the layer does not hold changes neither list.
    traces.clear();
    auto stranger = layer.createCurrentImage(4, "WINDOW");
    layer.removeMarker();
    layer.setCurrentMask(stranger);
    EXPECT_TRUE(traced("ERROR! Can't find index"));
    // Cleared on purpose: this is the drop that removes an item, and it must not take out another
    // window or mask in the stranger's place.
    stranger->isOutside = false;
    layer.dropItem(stranger);
    EXPECT_EQ(layer.itemList().size(), 1u);
    EXPECT_EQ(layer.skyMaskList().size(), 1u);
}

TEST_F(RoomTest, TheDefaultWindowComesOnlyIntoARoomWithoutOne) {
    Room& r = makeRoom();
    FurnitureWindowLayer& layer = r.windowLayer();
    int saves = 0;
    platform::ScopedConnection counting = layer.saveSignal.add([&saves] { ++saves; });
    layer.addAndSaveDefaultWindow();
    // The second call finds the window from the first and neither adds nor saves.
    layer.addAndSaveDefaultWindow();
    EXPECT_EQ(saves, 1);
    json list = json::array();
    layer.aggregateItemArray(list);
    EXPECT_EQ(list, json::array({window(24, 427, 278)}));

    // Emptied mid-removal, then destroyed: nothing is left to run.
    dragIn(layer, 24, 427, 278);
    // Called while the default window is still being removed by the one dragged over it. That
    // removal must not finish later, so the count stays at the single save from the start.
    layer.removeAll();
    EXPECT_TRUE(layer.itemList().empty());
    EXPECT_EQ(layer.maskContainer()->numChildren(), 0);
    seconds(0.5);
    EXPECT_EQ(saves, 1);
}
