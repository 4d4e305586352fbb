#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/TreeSearch.h"
#include "platform/image/Bitmap.h"

#include "GameScenarioFixture.h"
#include "application/states/calendar/AlternateCalendarState.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/NightLights.h"
#include "application/states/calendar/Van.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

// The second calendar in the calendar's place, as the driver's --calendar variant sets it up.
class CalendarVariantScenarioTest : public scenario::GameScenarioTest {
protected:
    // One player with every day cleared and the intro seen, on a date after the season.
    void launchVariant() {
        nlohmann::json player = testsupport::newPlayerRecord("Spelare 1");
        for (int i = 0; i < 24; ++i) player["level"][i]["cleared"] = true;
        player["hasSeenIntro"] = true;
        std::filesystem::create_directories(storeFile().parent_path());
        std::ofstream(storeFile()) << nlohmann::json{{"version", 57}, {"users", {player}}, {"current", 0}}.dump();
        // A small screen keeps the headless frames cheap; the rules are in stage units.
        scenario::Device device;
        device.width = 640;
        device.height = 480;
        launch(device, {2016, 1, 10, 9, 0, 0, 0});
        states().addState<AlternateCalendarState>(AlternateCalendarState::STATENAME);
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        ASSERT_TRUE(game->gotoScreen("CalendarState"));
        ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
        calendar = dynamic_cast<AlternateCalendarState*>(states().currentState());
        ASSERT_NE(calendar, nullptr) << "the variant stands for the calendar";
    }
    void hold(const std::string& key, int n) {
        host->queueKey(key, true);
        frames(n);
        host->queueKey(key, false);
        frames();
    }
    platform::DisplayObject* named(const std::string& name) {
        return findNamed(*states().currentState()->displayObject(), name);
    }
    static platform::DisplayObject* findNamed(platform::DisplayObject& object, const std::string& name) {
        return platform::findNamed(object, name);
    }
    int indexOf(const std::string& name) {
        platform::DisplayObject* object = named(name);
        return object && object->parent() ? object->parent()->getChildIndex(object) : -1;
    }
    // The screen's colour at a point of an object's own units.
    std::uint32_t colourAt(platform::DisplayObject& object, platform::Point local) {
        const platform::Point stage = object.localToGlobal(local);
        std::shared_ptr<platform::Bitmap> screen = host->capture();
        const float k = static_cast<float>(screen->width()) / 640.0f;
        return screen->getPixel(static_cast<int>(stage.x * k), static_cast<int>(stage.y * k)) >> 8;
    }
    static int brightness(std::uint32_t rgb) {
        return static_cast<int>((rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF));
    }

    AlternateCalendarState* calendar = nullptr;
};

TEST_F(CalendarVariantScenarioTest, TheTreeStandsLowerOverTheVanLightsAndKeepsItsColoursAtNight) {
    drawn = Drawn::FullScreen;  // reads the screen's colours
    launchVariant();
    auto* tree = named("julgran");
    ASSERT_NE(tree, nullptr);
    for (const char* picture : {"julgran_top", "julgran", "julgran_on"}) {
        SCOPED_TRACE(picture);
        EXPECT_FLOAT_EQ(named(picture)->y(), 55.0f);
        EXPECT_GT(indexOf(picture), indexOf("vanLights"));
        EXPECT_GT(indexOf(picture), indexOf("van"));
    }
    EXPECT_LT(indexOf("julgran_on"), indexOf("buttonLayer"));
    EXPECT_FLOAT_EQ(named("bonus")->x(), 11280.0f);
    EXPECT_FLOAT_EQ(named("bonus")->y(), calendar->signLine());

    // Past the last house, night falls.
    hold("right", 100);
    seconds(6);
    ASSERT_TRUE(calendar->isNightTime());
    NightLights& overlay = *calendar->nightLights();
    ASSERT_EQ(overlay.parent(), named("julgran")->parent());
    EXPECT_EQ(indexOf("nightOverlay"), indexOf("julgran") + 1) << "over the tree's body";
    EXPECT_EQ(indexOf("julgran_on"), indexOf("nightOverlay") + 1) << "under the tree's lights";
    EXPECT_EQ(overlay.blendMode(), platform::BlendMode::Multiply);
    EXPECT_NEAR(overlay.alpha(), 0.75f, 0.001f);

    // The lights follow the van and the tree in the overlay's own units.
    Van& van = calendar->van();
    const float left = overlay.x() - 444.0f;
    EXPECT_FLOAT_EQ(calendar->headlight()->x(), van.x() - left);
    EXPECT_FLOAT_EQ(calendar->headlight()->y(), van.y() - overlay.y());
    EXPECT_FLOAT_EQ(calendar->headlight()->scaleX(), van.scaleX());
    EXPECT_FLOAT_EQ(calendar->cover()->x(), calendar->treeX() - left);
    EXPECT_FLOAT_EQ(calendar->cover()->y(), 55.0f - overlay.y());
    EXPECT_FLOAT_EQ(calendar->headlight()->image().alpha(), 1.0f) << "on, steady";
    EXPECT_EQ(calendar->headlight()->parent(), nullptr) << "drawn into the overlay only";

    // A corner of the tree outside its lights picture shows the tree's own green; the van under the
    // overlay, away from its headlight, is dark.
    frames();
    const std::uint32_t green = colourAt(*tree, {40.0f, 280.0f});
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(static_cast<int>((green >> shift) & 0xFF), static_cast<int>((0x2F7D3Au >> shift) & 0xFF), 6)
            << std::hex << green;
    const int vanNight = brightness(colourAt(van.body(), {4.0f, van.body().height() / 2.0f}));

    // The gifts come out over the van lights and under the whole tree.
    const platform::Rectangle bonus = named("bonus")->getBounds(nullptr);
    host->queueTouch(platform::Host::TouchKind::Press, bonus.x + bonus.width / 2, bonus.y + bonus.height / 2);
    frames();
    host->queueTouch(platform::Host::TouchKind::Release, bonus.x + bonus.width / 2, bonus.y + bonus.height / 2);
    frames();
    EXPECT_EQ(indexOf("gifts"), indexOf("julgran_top") - 1);
    EXPECT_EQ(indexOf("gifts"), indexOf("vanLights") + 1);

    // Back by day the headlight goes off and the van is bright again.
    host->queueKey("left", true);
    ASSERT_TRUE(runUntil([&] { return calendar->isDay(); }));
    host->queueKey("left", false);
    seconds(4);
    EXPECT_FALSE(calendar->isNightTime());
    EXPECT_FLOAT_EQ(calendar->headlight()->image().alpha(), 0.0f);
    const int vanDay = brightness(colourAt(van.body(), {4.0f, van.body().height() / 2.0f}));
    EXPECT_GT(vanDay, 2 * vanNight) << "day " << vanDay << ", night " << vanNight;
}

// The night's overlay is left out under the foreground's opaque rows, which paint over it, without changing a
// pixel: at night by the tree and while dawn fades it out.
TEST_F(CalendarVariantScenarioTest, TheOverlayIsNotDrawnWhereTheForegroundHidesIt) {
    drawn = Drawn::FullScreen;  // pixels are the point
    launchVariant();
    hold("right", 100);
    seconds(6);
    ASSERT_TRUE(calendar->isNightTime());
    const auto fill = [&] {
        const platform::Stage& stage = host->stage();
        return host->renderer().drawStatsLastFrame().pixelsCovered /
               (static_cast<double>(stage.pixelWidth()) * stage.pixelHeight());
    };
    for (const char* moment : {"night", "dawn"}) {
        SCOPED_TRACE(moment);
        if (std::string(moment) == "dawn") {
            host->queueKey("left", true);
            ASSERT_TRUE(runUntil([&] { return calendar->isDay(); }));
            host->queueKey("left", false);
            frames(30);
            ASSERT_TRUE(calendar->isNightTime()) << "the overlay still fades";
        }
        NightLights& overlay = *calendar->nightLights();
        ASSERT_TRUE(overlay.drawClip());
        const std::shared_ptr<platform::Bitmap> clipped = host->capture();
        const double clippedFill = fill();
        overlay.setDrawClip(std::nullopt);
        const std::shared_ptr<platform::Bitmap> whole = host->capture();
        ASSERT_TRUE(clipped && whole);
        EXPECT_LT(clippedFill, fill() - 0.05);
        ASSERT_EQ(clipped->width(), whole->width());
        EXPECT_TRUE(
            std::equal(clipped->data(), clipped->data() + clipped->width() * clipped->height() * 4, whole->data()));
        frames();  // the next update clips again
    }
}

TEST_F(CalendarVariantScenarioTest, TheOverlayIsRedrawnEveryFrameOfTheDriveToAHouseEvenByDay) {
    launchVariant();
    ASSERT_TRUE(calendar->isDay());
    NightLights& overlay = *calendar->nightLights();
    const int before = overlay.redraws();
    frames(10);
    EXPECT_EQ(overlay.redraws(), before) << "no redraws by day";
    platform::DisplayObject* house = named("houseBtn23");
    ASSERT_NE(house, nullptr);
    const platform::Rectangle bounds = house->getBounds(nullptr);
    host->queueTouch(platform::Host::TouchKind::Press, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    frames();
    host->queueTouch(platform::Host::TouchKind::Release, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    frames();
    ASSERT_TRUE(calendar->isPlayingIntro());
    const int driving = overlay.redraws();
    frames(30);
    EXPECT_EQ(overlay.redraws(), driving + 30);
}

TEST_F(CalendarVariantScenarioTest, ArrowsComeBackOnceTheVanSlowsDownAndLeavingReleasesTheOverlay) {
    launchVariant();
    hold("right", 40);
    frames(60);
    // The fade-out took them off the scene; the variant still asks for them again once slow.
    EXPECT_TRUE(runUntil([&] { return std::abs(calendar->van().speed) < 1.0; }));
    frames();
    EXPECT_TRUE(calendar->readOut().end() !=
                std::find(calendar->readOut().begin(), calendar->readOut().end(), "arrows_showing=true"));

    std::weak_ptr<platform::DisplayObject> overlay = calendar->nightLights();
    std::weak_ptr<platform::DisplayObject> headlight = calendar->headlight();
    ASSERT_TRUE(game->gotoScreen("StartState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    EXPECT_TRUE(overlay.expired());
    EXPECT_TRUE(headlight.expired());
}

}  // namespace
