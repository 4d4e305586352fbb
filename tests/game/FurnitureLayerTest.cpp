/*
 * Checks the behaviour the flat furniture layers share: floor, wall and ceiling items held to
 * their bounds, dragged with a marker, tapped in, animated and saved. The tests build a room
 * through the fixture, take items from the real furniture library and steer chance through a list
 * of preset values. A drag goes through creating the held image and its marker, tracking the
 * finger, and then adding or dropping the item, which ends where the marker stood. Animations are
 * run by frames or seconds, and the tests compare both the drawn state and the saved place.
 */
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "RoomFixture.h"
#include "application/data/AssetSizes.h"
#include "application/data/GameConstants.h"

using nlohmann::json;
using roomtest::RoomTest;

namespace {

// The protected helpers of the base, reached as a subclass does.
class ProbeLayer final : public FurnitureLayer {
public:
    using FurnitureLayer::FurnitureLayer;
    using FurnitureLayer::randomRange;
};

// Returns a reference into the shared library, not a copy. An empty fits accepts the first row of
// the type; otherwise the picture's size, found by the row's uid, decides. Finding nothing throws,
// so a test stops there instead of going on with a wrong row.
const FurnitureData& firstFurniture(const std::string& type,
                                    const std::function<bool(const AssetSizes::FurnitureSize&)>& fits = {}) {
    for (const FurnitureData& row : GameConstants::getInstance().FURNITURE_LIBRARY)
        if (row.type == type && (!fits || fits(AssetSizes::FURNITURE[static_cast<std::size_t>(row.libraryUID)])))
            return row;
    throw std::logic_error("no such furniture");
}

// The saved form of an item that has no depth. The pop test compares it whole with what a layer
// saves, so its keys must match the layer's output exactly.
json flat(const FurnitureData& row, double x, double y) {
    return {{"id", row.libraryUID}, {"type", row.type}, {"x", x}, {"y", y}, {"scale", 1}};
}

}  // namespace

TEST_F(RoomTest, ImageExtendedAlwaysHasATextureAndAValidSmoothing) {
    try {
        ImageExtended image(nullptr);
        // Reached only when the constructor did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE() << "built without a texture";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Texture cannot be null");
    }
    ImageExtended image(AssetStore::getInstance().stateAssetsManager->getTexture("sky_day"));
    EXPECT_THROW(image.replaceTexture(nullptr), std::invalid_argument);
    EXPECT_EQ(image.smoothing(), "bilinear");
    // Moves off the default first: after the refused mode below, "none" shows that the old value
    // was kept and not reset to "bilinear".
    image.setSmoothing("none");
    try {
        image.setSmoothing("blurry");
        ADD_FAILURE() << "took a bad smoothing";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid smoothing mode: blurry");
    }
    EXPECT_EQ(image.smoothing(), "none");
}

TEST_F(RoomTest, RandomRangeGivesMinPlusAWholeNumberHeldToMax) {
    ProbeLayer layer(*services);
    struct Case {
        double min, max, r, expected;
    };
    // Both ends can come out: from 10 to 20, r 0 gives 10 and r 0.999 gives 20. The upper bound is
    // applied last, so it also wins when it is below the lower one, as with 458 and 450.
    const Case cases[] = {
        {10, 20, 0.0, 10},    {10, 20, 0.5, 15},
        {10, 20, 0.999, 20},  {10, 20.5, 0.999, 20.5},  // the span is not whole: floor would give 21
        {458, 450, 0.3, 450},                           // an item taller than its span: the later bound
    };
    for (const Case& c : cases) {
        random.values = {c.r};
        EXPECT_DOUBLE_EQ(layer.randomRange(c.min, c.max), c.expected) << c.min << ".." << c.max << " r " << c.r;
    }
}

TEST_F(RoomTest, FlatLayersHoldTheMarkerToTheirBoundsWithTheLaterBoundWinning) {
    Room& r = makeRoom();
    // No rug of the catalogue is taller than the floor's span; the layer reads only the picture's size.
    const FurnitureData& tall = firstFurniture("ROOM", [](const auto& s) { return s.h > 102; });
    const FurnitureData& rug = firstFurniture("FLOOR");
    const FurnitureData& wallItem = firstFurniture("WALL");
    const FurnitureData& ceilingItem = firstFurniture("CEILING");
    using Expect = std::function<double(double w, double h)>;
    // The expected place is a function of the picture's width and height because the bounds apply
    // to its edges, while x is its centre and y its bottom. A rug 60 wide pushed past the left
    // ends at 80 + 30 = 110.
    struct Case {
        const char* what;
        int layer;
        const FurnitureData& row;
        double x, y;
        Expect expectedX, expectedY;
    };
    // For results that do not depend on the picture's size, such as the lowest row or an x already
    // within bounds.
    const auto at = [](double v) { return Expect([v](double, double) { return v; }); };
    const Case cases[] = {
        {"tall picture, anywhere", FurnitureLayer::FLOOR, tall, 300, 360, at(300), at(450)},
        {"rug past the left", FurnitureLayer::FLOOR, rug, 0, 500, [](double w, double) { return 80 + w / 2; }, at(450)},
        {"rug above the floor", FurnitureLayer::FLOOR, rug, 700, 0, [](double w, double) { return 670 - w / 2; },
         [](double, double h) { return 348 + h; }},
        {"wall item high", FurnitureLayer::WALL, wallItem, 50, 0, [](double w, double) { return 97 + w / 2; },
         [](double, double h) { return 110 + h; }},
        {"wall item low", FurnitureLayer::WALL, wallItem, 700, 400, [](double w, double) { return 653 - w / 2; },
         at(349)},
        {"ceiling item", FurnitureLayer::CEILING, ceilingItem, 300, 420, at(300),
         [](double, double h) { return 100 + h; }},
        {"ceiling item left", FurnitureLayer::CEILING, ceilingItem, 0, 0, [](double w, double) { return 62 + w / 2; },
         [](double, double h) { return 100 + h; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FurnitureLayer& layer = r.layer(c.layer);
        // The tall picture is a ROOM item in the library, so it is handed to the floor layer as
        // "FLOOR" here.
        const std::string type = c.layer == FurnitureLayer::FLOOR ? "FLOOR" : c.row.type;
        // This also creates the marker, which stays hidden until the first trackItem.
        ImageExtendedPtr held = layer.createCurrentImage(static_cast<unsigned>(c.row.libraryUID), type);
        ASSERT_TRUE(layer.marker());
        EXPECT_FALSE(layer.marker()->visible());
        EXPECT_FLOAT_EQ(layer.marker()->alpha(), 0.2f);
        const double w = held->width(), h = held->height();
        // The row is held by reference, so its address tells the tall case apart. Its lower bound,
        // 348 plus its height, must really pass the upper bound 450, or the case would not show
        // which of the two wins.
        if (&c.row == &tall) {
            EXPECT_GT(348 + h, 450.0);
        }
        held->placeX(c.x);
        held->placeY(c.y);
        layer.trackItem(c.x, c.y, *held);
        EXPECT_NEAR(layer.marker()->placeX(), c.expectedX(w, h), 1e-4);
        EXPECT_NEAR(layer.marker()->placeY(), c.expectedY(w, h), 1e-4);
        // Shown all through the drag, also where it lies under the finger.
        EXPECT_TRUE(layer.marker()->visible());
        // The flag is true for an item let go in the room and false for one to be removed.
        held->isOutside = true;
        layer.addCurrentItem(held);
        EXPECT_FALSE(layer.marker());
        // The item takes the marker's place, not the finger's, so the bounds hold for what is
        // placed too.
        EXPECT_NEAR(held->placeY(), c.expectedY(w, h), 1e-4);
    }
}

TEST_F(RoomTest, TappedFlatItemsLandInsideTheirBounds) {
    Room& r = makeRoom();
    const FurnitureData& tallRug = firstFurniture("ROOM", [](const auto& s) { return s.h > 102; });
    const FurnitureData& ceilingItem = firstFurniture("CEILING");
    // Two values close to 1 push both coordinates to the far end of their ranges, where a wrong
    // bound would show.
    random.values = {0.999, 0.999};
    r.floorLayer().addNewItem(static_cast<unsigned>(tallRug.libraryUID), "FLOOR");
    const ImageExtendedPtr rug = r.floorLayer().itemList().back();
    EXPECT_LE(rug->placeX() + rug->width() / 2, 670.0);
    EXPECT_DOUBLE_EQ(rug->placeY(), 450.0);
    // A ceiling item tapped and saved at once is saved where it will hang.
    r.ceilingLayer().addNewItem(static_cast<unsigned>(ceilingItem.libraryUID), "CEILING");
    json list = json::array();
    r.ceilingLayer().aggregateItemArray(list);
    const double h = r.ceilingLayer().itemList()[0]->height();
    EXPECT_DOUBLE_EQ(list[0]["y"].get<double>(), 100 + h);
    // Lets the entry finish, so that the drawn y can be compared with the place that was saved
    // before it.
    seconds(1.0);
    EXPECT_FLOAT_EQ(r.ceilingLayer().itemList()[0]->y(), static_cast<float>(100 + h));
}

TEST_F(RoomTest, AWallItemMidPopIsSavedAtItsRestAndAKillPutsItBack) {
    Room& r = makeRoom();
    const FurnitureData& wallItem = firstFurniture("WALL");
    r.reCreateScene(json::array({flat(wallItem, 300, 250)}));
    FurnitureWallLayer& wall = r.wallLayer();
    const ImageExtendedPtr item = wall.itemList()[0];
    // Taken before the pop, which scales the item about another pivot and has to give this one
    // back.
    const float pivotY = item->pivotY();
    wall.gameAnimateIn(wallItem, 0.0);
    // Five frames stop inside the pop: the scale is still under 0.9 and the pivot is moved.
    // Without these two checks the saved values below could come from an item already at rest.
    frames(5);
    EXPECT_LT(item->scaleX(), 0.9f);
    EXPECT_NE(item->pivotY(), pivotY);
    json list = json::array();
    wall.aggregateItemArray(list);
    EXPECT_EQ(list[0], flat(wallItem, 300, 250));
    // A kill mid-pop (hideNow, showNow, a second entry) leaves it where it rests, not shrunk about its centre.
    wall.showNow(wallItem);
    EXPECT_FLOAT_EQ(item->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item->pivotY(), pivotY);
    EXPECT_FLOAT_EQ(item->y(), 250.0f);
    EXPECT_FLOAT_EQ(item->alpha(), 1.0f);
    // A sticker takes the same pop and lands in the same list, in the order added.
    r.reCreateScene(json::parse(R"([{"id":7,"type":"STICKER","x":200,"y":200,"scale":1}])"));
    wall.gameAnimateIn(wallItem, 0.0);
    seconds(1.0);
    EXPECT_FLOAT_EQ(item->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(item->y(), 250.0f);
    // reCreateScene adds to what the layer holds, so the wall item keeps index 0 and the sticker
    // follows it.
    ASSERT_EQ(wall.itemList().size(), 2u);
    EXPECT_EQ(wall.itemList()[1]->type, "STICKER");
}

TEST_F(RoomTest, FadeAwayKeepsTheVisibleFlagHideNowClearsItAndTheLastOfAnIdIsUsed) {
    Room& r = makeRoom();
    const FurnitureData& rug = firstFurniture("FLOOR");
    // Two rugs with one id: the calls below that take a library row must act on the later one and
    // leave the first alone.
    r.reCreateScene(json::array({flat(rug, 200, 430), flat(rug, 400, 430)}));
    FurnitureFloorLayer& floor = r.floorLayer();
    const ImageExtendedPtr first = floor.itemList()[0];
    const ImageExtendedPtr last = floor.itemList()[1];
    EXPECT_EQ(floor.findItemById(static_cast<unsigned>(rug.libraryUID)), last);
    EXPECT_FALSE(floor.findItemById(9999));

    floor.fadeAway(rug, 0.25);
    seconds(0.5);
    // Killed mid-fade: back at its place, not 100 higher.
    floor.hideNow(rug);
    EXPECT_FALSE(last->visible());
    EXPECT_FLOAT_EQ(last->y(), 430.0f);
    // Makes the rug visible again, so that the flag checked after the next fade is not the one
    // hideNow cleared.
    floor.showNow(rug);
    floor.fadeAway(rug, 0.0);
    seconds(1.0);
    // A faded item is still flagged visible with alpha 0, so the flag alone does not tell whether
    // it can be seen.
    EXPECT_TRUE(last->visible());
    EXPECT_FLOAT_EQ(last->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(last->y(), 430.0f);
    EXPECT_FLOAT_EQ(first->alpha(), 1.0f);
    // The floor's entry fades it in where it lies.
    floor.gameAnimateIn(rug, 0.0);
    seconds(0.7);
    EXPECT_FLOAT_EQ(last->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(last->y(), 430.0f);
}

TEST_F(RoomTest, ADropOutsideTheRoomRemovesTheItemWithTheSound) {
    Room& r = makeRoom();
    const FurnitureData& rug = firstFurniture("FLOOR");
    r.reCreateScene(json::array({flat(rug, 200, 430), flat(rug, 400, 430)}));
    FurnitureFloorLayer& floor = r.floorLayer();
    const ImageExtendedPtr item = floor.itemList()[0];
    // As the interactive room lifts it: out of the children, still in the list.
    item->removeFromParent();
    floor.createMarker(*item);
    floor.trackItem(300, 440, *item);
    item->isOutside = true;
    floor.dropItem(item);
    // The item kept its index because lifting takes it out of the display children but not out of
    // the list.
    EXPECT_EQ(floor.itemList()[0], item);
    EXPECT_FLOAT_EQ(item->x(), 300.0f);
    EXPECT_EQ(item->parent(), &floor);
    EXPECT_FALSE(removeSoundPlays());

    item->removeFromParent();
    floor.createMarker(*item);
    // The same lift and drop with the flag cleared: now the item leaves the list, gets no parent
    // again and the sound plays.
    item->isOutside = false;
    floor.dropItem(item);
    // The sound is looked for one frame after the drop.
    frames(1);
    EXPECT_TRUE(removeSoundPlays());
    ASSERT_EQ(floor.itemList().size(), 1u);
    EXPECT_NE(floor.itemList()[0], item);
    EXPECT_FALSE(item->parent());
    EXPECT_FALSE(floor.marker());
}
