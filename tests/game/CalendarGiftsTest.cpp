/*
 * Checks the waiting gifts from the button on the road to the player's collection. Each throw
 * moves one gift from waiting into play, inside a scene that is put on the road under the name
 * "gifts". Once a gift has landed and the van is beside it, update picks it, adds it to the
 * player's lists and puts up a card that later goes away by itself. The fixture builds the road,
 * tree and van first, since the gifts are handed all three.
 */
#include "application/states/calendar/CalendarGifts.h"

#include <algorithm>

#include "platform/display/Button.h"
#include "platform/display/Image.h"

#include "WidgetHostFixture.h"
#include "application/states/calendar/BonusLevelItem.h"
#include "application/states/calendar/BonusLevelScene.h"
#include "application/states/calendar/Van.h"

namespace {

// A road with a tree picture and the van, a player with day 24 cleared and one gift of each kind waiting.
class CalendarGiftsTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        UserData& user = UserData::getInstance();
        // Days count from 1 and levels from 0, so index 23 is day 24.
        user.playerlevels()[23].cleared = true;
        user.santaBonusClothes() = {0};
        user.santaBonusFurniture() = {0};
        road = std::make_shared<platform::Sprite>();
        host->stage().addChild(road);
        tree = std::make_shared<platform::Image>(solid(8, 8, 0x00FF00FF));
        road->addChild(tree);
        const AssetManagerExtended& assets = *AssetStore::getInstance().stateAssetsManager;
        van = std::make_shared<Van>(services(), assets, 0, Van::tuningFor(false, false));
        // The qualified name picks the base class's setPosition, whatever Van declares under that
        // name. The height matches the 328 given to the gifts' scene below.
        van->DisplayObject::setPosition(0.0f, 328.0f);
        road->addChild(van);
        gifts = std::make_unique<CalendarGifts>(CalendarGifts::Services{services().tweens, services().random,
                                                                        SoundHandler::getInstance(), user,
                                                                        GameConstants::getInstance(), assets},
                                                CalendarGifts::Scene{*road, tree, van, 1000.0f, 328.0f});
    }
    // Null until a child named "gifts" is there, since a dynamic_cast of a null pointer gives
    // null. The road keeps ownership.
    BonusLevelScene* scene() { return dynamic_cast<BonusLevelScene*>(road->getChildByName("gifts").get()); }

    std::shared_ptr<platform::Sprite> road;
    std::shared_ptr<platform::Image> tree;
    std::shared_ptr<Van> van;
    std::unique_ptr<CalendarGifts> gifts;
};

TEST_F(CalendarGiftsTest, TheButtonBelongsOnlyWhenGiftsWaitAndTheLastDayIsCleared) {
    UserData& user = UserData::getInstance();
    EXPECT_TRUE(CalendarGifts::waiting(user));
    // Either list is enough for gifts to be waiting, but the cleared last day is needed as well,
    // so each condition is taken away in turn.
    user.santaBonusClothes().clear();
    EXPECT_TRUE(CalendarGifts::waiting(user)) << "furniture alone";
    user.playerlevels()[23].cleared = false;
    EXPECT_FALSE(CalendarGifts::waiting(user));
    user.playerlevels()[23].cleared = true;
    user.santaBonusFurniture().clear();
    EXPECT_FALSE(CalendarGifts::waiting(user));
}

TEST_F(CalendarGiftsTest, EachPressThrowsOneGiftAndTheLastTakesTheButtonAway) {
    road->addChild(gifts->makeButton(982.0f, 100.0f));
    EXPECT_TRUE(gifts->buttonShowing());
    gifts->throwOne();
    ASSERT_NE(scene(), nullptr);
    // The tree was child 0, so the scene goes in at its index and pushes it up to 1. Thrown gifts
    // are therefore drawn behind the tree.
    EXPECT_EQ(road->getChildIndex(scene()), 0) << "right under the tree picture";
    EXPECT_EQ(gifts->waitingCount(), 1);
    EXPECT_EQ(gifts->inPlay(), 1);
    EXPECT_TRUE(UserData::getInstance().hasMetSanta());
    gifts->throwOne();
    EXPECT_EQ(gifts->waitingCount(), 0);
    EXPECT_EQ(gifts->inPlay(), 2);
    EXPECT_FALSE(gifts->buttonShowing());
    // Both gifts are already out, so this press must change nothing.
    gifts->throwOne();
    EXPECT_EQ(gifts->inPlay(), 2) << "nothing more to throw";
}

TEST_F(CalendarGiftsTest, TheVanPicksALandedGiftWhichIsCollectedAndShowsItsCard) {
    UserData& user = UserData::getInstance();
    gifts->throwOne();
    gifts->throwOne();
    // The van is put on a landed gift before update looks for picks. If both have landed it stands
    // at the later one, and the other waits for another pass. The cap of 600 ends the loop if a
    // gift is never picked.
    for (int frame = 0; frame < 600 && gifts->inPlay() > 0; ++frame) {
        for (const auto& item : scene()->items())
            if (item->isOnGround) van->setX(item->x());
        gifts->update();
    }
    EXPECT_EQ(gifts->inPlay(), 0);
    EXPECT_TRUE(user.santaBonusClothes().empty());
    EXPECT_TRUE(user.santaBonusFurniture().empty());
    // Both gifts have id 0, so a collected one shows up as a 0 in the list of its kind.
    EXPECT_NE(std::find(user.clothesList().begin(), user.clothesList().end(), 0), user.clothesList().end());
    EXPECT_NE(std::find(user.furnitureList().begin(), user.furnitureList().end(), 0), user.furnitureList().end());
    // The loop calls update directly and runs no host time, so both cards are still up here. The
    // 1.8 seconds below let them run out.
    EXPECT_EQ(gifts->cards(), 2u);
    ASSERT_NE(road->getChildByName("giftCard"), nullptr);
    // An untouchable card lets touches through to what lies under it.
    EXPECT_FALSE(road->getChildByName("giftCard")->touchable());
    seconds(1.8);
    EXPECT_EQ(gifts->cards(), 0u);
    EXPECT_EQ(road->getChildByName("giftCard"), nullptr);
}

}  // namespace
