/*
 * Checks how boxes in the bonus scene fall, settle and get picked up. The scene is driven by
 * calling update with the van's x, with one call standing for one frame. A box in flight lands at
 * y 0 and is marked as on the ground; a resting box close enough to the van is announced through
 * onPickItem, whose listener takes it out of the scene.
 */
#include "application/states/calendar/BonusLevelScene.h"

#include <cmath>

#include "platform/core/Random.h"

#include "WidgetHostFixture.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/calendar/BonusLevelItem.h"

namespace {

class BonusLevelSceneTest : public widgettest::WidgetHostTest {
protected:
    // A box thrown from the tree at x 0 as the calendar throws it.
    std::shared_ptr<BonusLevelItem> thrown(int uid) {
        auto item = std::make_shared<BonusLevelItem>(uid, BonusLevelItem::CLOTHES, assets, random);
        // With next() running from 0 to 1, the box starts 50 to 150 above the ground at y 0,
        // tilted by up to 0.7 either way. It flies 8 to 16 sideways per step, and from 4 upwards
        // to 2 downwards, as negative y is up.
        item->setY(static_cast<float>(-50.0 - random.next() * 100.0));
        item->setRotation(static_cast<float>(random.next() * 1.4 - 0.7));
        const float d = random.next() > 0.5 ? 1.0f : -1.0f;
        item->velocityX = static_cast<float>(8.0 + random.next() * 8.0) * d;
        item->velocityY = static_cast<float>(random.next() * 6.0 - 4.0);
        return item;
    }
    AssetManagerExtended assets;
    // A fixed seed repeats the same throws on each run, so the bounds on frames and distance below
    // are stable.
    platform::SeededRandom random{3};
};

TEST_F(BonusLevelSceneTest, ThrownBoxesComeToRestBesideTheTree) {
    for (int n = 0; n < 200; ++n) {
        BonusLevelScene scene;
        auto item = thrown(n);
        scene.addItem(item);
        int frames = 0;
        // The cap of 200 ends the loop for a box that never lands, and the 45 frame bound then
        // reports it.
        while (!item->isOnGround && frames < 200) {
            scene.update(100000.0f);  // far from the van: nothing is picked
            ++frames;
        }
        SCOPED_TRACE(n);
        EXPECT_GE(frames, 10);
        EXPECT_LE(frames, 45);
        EXPECT_EQ(item->y(), 0.0f);
        EXPECT_GE(std::fabs(item->x()), 90.0f);
        EXPECT_LE(std::fabs(item->x()), 370.0f);
        // The tilt is checked after one further update, so it may still be there on the landing
        // frame.
        scene.update(100000.0f);
        EXPECT_EQ(item->rotation(), 0.0f);
        scene.destroy();
    }
}

TEST_F(BonusLevelSceneTest, RestingBoxesNearTheVanArePickedAndEveryPickIsSeen) {
    BonusLevelScene scene;
    std::vector<int> picked;
    scene.onPickItem.add([&](const std::shared_ptr<BonusLevelItem>& item) {
        // Removing the box from inside the signal changes the scene's items while update is still
        // picking, so update must cope with a shrinking list and still reach the others.
        picked.push_back(item->uid);
        scene.removeItem(item);
    });
    for (int uid : {1, 2, 3}) {
        auto item = std::make_shared<BonusLevelItem>(uid, BonusLevelItem::FURNITURE, assets, random);
        item->isOnGround = true;
        item->setX(100.0f + static_cast<float>(uid));
        scene.addItem(item);
    }
    scene.update(79.5f);  // 20.5 to 22.5 away: none
    EXPECT_TRUE(picked.empty());
    scene.update(120.9f);  // 17.9 to 19.9 away: all three, last first
    EXPECT_EQ(picked, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(scene.numItems(), 0);
    scene.removeItem(nullptr);
    scene.destroy();
    EXPECT_EQ(scene.onPickItem.numListeners(), 0u);
}

}  // namespace
