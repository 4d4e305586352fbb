/*
 * Plays the calendar road through the running game: a player record is written to disk, the game
 * is launched on a chosen date, and keys, touches and simulated time move the van. Results come
 * back as text through the game's read-outs, as saved JSON, or from the screen's own objects and
 * the game's singletons where the read-outs do not reach. The store has to be written before
 * launch, and the calendar read-outs answer only while that screen is on view. Most waits are
 * fixed frame counts or seconds, so the expected numbers depend on the game's speeds and fade
 * times.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/image/Bitmap.h"

#include "GameScenarioFixture.h"
#include "application/data/GameConstants.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/calendar/HouseInfo.h"
#include "tests/support/NewPlayerRecord.h"

namespace {

class CalendarScenarioTest : public scenario::GameScenarioTest {
protected:
    // A store of one player whose first `cleared` levels are cleared, written before launch.
    void writeStore(int cleared, bool seenIntro, bool seenAvatarIntro) {
        nlohmann::json player = testsupport::newPlayerRecord("Spelare 1");
        for (int i = 0; i < cleared; ++i) player["level"][i]["cleared"] = true;
        player["hasSeenIntro"] = seenIntro;
        player["hasSeenAvatarIntro"] = seenAvatarIntro;
        std::filesystem::create_directories(storeFile().parent_path());
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the game is launched.
        std::ofstream(storeFile()) << nlohmann::json{{"version", 57}, {"users", {player}}, {"current", 0}}.dump();
    }
    // Reads the file and not the game's memory, so a check on it passes only once the game has
    // saved. The first user is the one player writeStore puts there.
    nlohmann::json storedPlayer() {
        std::ifstream in(storeFile());
        return nlohmann::json::parse(in)["users"][0];
    }
    // By the start screen's button, with the player's intro flags as they are.
    void toCalendar() {
        // The ASSERT macros can only leave a void function, and they leave this helper alone: the
        // calling test goes on after a failure here.
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        ASSERT_TRUE(pressPlay());
        ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    }
    // Turns an answer of name=value lines into a map, so "van_x=498" gives "498" under "van_x".
    // The split is at the first equals sign, and a value may hold more of them. A query that gets
    // no answer gives an empty map.
    std::map<std::string, std::string> ask(const std::string& query) {
        std::map<std::string, std::string> values;
        ReadOuts::Answer answer = game->readOuts().ask(query, {});
        if (!answer) return values;
        for (const std::string& line : *answer) {
            const std::size_t eq = line.find('=');
            values[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return values;
    }
    // at() throws for a missing name, so asking for a number while the calendar is off view fails
    // the test instead of passing as 0.
    double number(const std::string& name) { return std::stod(ask("calendar").at(name)); }
    // Key held for n frames, let go in the frame after.
    void hold(const std::string& key, int n) {
        host->queueKey(key, true);
        frames(n);
        host->queueKey(key, false);
        frames();
    }
    std::vector<std::string> startedSounds() {
        std::string list = ask("sounds")["started"];
        std::vector<std::string> ids;
        // For "a,b" the first round takes "a" and moves to 2; the second finds no comma, takes the
        // rest and sets at to npos, which ends the loop. An empty list is kept out, as it would
        // otherwise give one empty id.
        for (std::size_t at = 0; !list.empty() && at != std::string::npos;) {
            const std::size_t comma = list.find(',', at);
            ids.push_back(list.substr(at, comma == std::string::npos ? comma : comma - at));
            at = comma == std::string::npos ? comma : comma + 1;
        }
        return ids;
    }
};

TEST_F(CalendarScenarioTest, NewPlayerSeesTheIntroByNightAndIsLedToTheDressUp) {
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    // Asked directly, because the helper turns a missing answer into an empty map and would hide
    // the difference between the two.
    EXPECT_FALSE(game->readOuts().ask("calendar", {}));  // not on view
    ASSERT_TRUE(pressPlay());
    seconds(5);
    auto road = ask("calendar");
    ASSERT_FALSE(road.empty());
    EXPECT_EQ(road["day"], "false");
    EXPECT_EQ(road["van_facing"], "-1");
    EXPECT_EQ(road["intro"], "true");
    EXPECT_LT(number("van_x"), 10500.0);
    EXPECT_GT(number("van_x"), 9500.0);
    // The speed is per frame, so times 60 it is per second: -221.2 is about -3.69 a frame,
    // negative because the van drives left.
    EXPECT_NEAR(number("van_speed") * 60.0, -221.2, 1.0);
    // The intro plays no first-night voice-over, and the music waits for the intro's.
    EXPECT_EQ(ask("sounds")["vo"], "intro_vinjett_2");
    EXPECT_EQ(ask("sounds")["music"], "");

    seconds(56);
    road = ask("calendar");
    EXPECT_EQ(number("van_x"), 498.0);
    EXPECT_EQ(road["day"], "true");
    EXPECT_EQ(road["night_time"], "false");
    EXPECT_EQ(road["first_run_button"], "true");
    // The night shown by the intro does not count as the player's own visit to the night.
    EXPECT_EQ(road["hasBeenToTheNight"], "false");
    EXPECT_EQ(ask("sounds")["music"], "Timline_ master_2");
    EXPECT_TRUE(storedPlayer()["hasSeenIntro"].get<bool>());
    ASSERT_TRUE(tapRoad("Character2DState"));
    EXPECT_TRUE(runUntil([&] { return onScreen("Character2DState"); }));
}

TEST_F(CalendarScenarioTest, SkippingTheIntroEndsItOnceAndLeavesNoTimedStep) {
    writeStore(0, false, true);
    launch();
    toCalendar();
    seconds(7);
    ASSERT_TRUE(tapNamed("close"));
    auto road = ask("calendar");
    EXPECT_EQ(road["intro"], "false");
    EXPECT_EQ(number("van_x"), 498.0);
    EXPECT_EQ(road["day"], "true");
    // Past the 45 s of the intro's timers nothing of it comes back: no second dawn, no jump of the van.
    seconds(45);
    road = ask("calendar");
    EXPECT_EQ(road["day"], "true");
    EXPECT_EQ(number("van_x"), 498.0);
    EXPECT_EQ(road["night_time"], "false");
    EXPECT_EQ(road["arrows_alpha"], "1");
    EXPECT_EQ(ask("sounds")["music"], "Timline_ master_2");
    ASSERT_TRUE(tapNamed("houseBtn0"));
    EXPECT_TRUE(runUntil([&] { return onScreen("GameState"); }));
}

// A finger on the voice-over bar only stops its voice-over, however long it stays there.
TEST_F(CalendarScenarioTest, AFingerOnTheVoiceOverBarNeverSteersTheVan) {
    struct Road {
        const char* name;
        int cleared;
        bool seenIntro;
        const char* vo;
    };
    for (const Road& road :
         {Road{"the intro", 0, false, "intro_vinjett_2"}, Road{"the first night", 3, true, "VO_tidslinjen"}}) {
        SCOPED_TRACE(road.name);
        // Each round has its own store and its own launch, which is why the round ends with
        // stopGame().
        writeStore(road.cleared, road.seenIntro, true);
        launch(Device(), {2015, 12, 10, 9, 0, 0, 0});
        toCalendar();
        if (road.seenIntro) {
            hold("right", 430);  // past today's house: the night falls
            ASSERT_EQ(ask("calendar")["day"], "false");
            // The van coasts on after the key is let go. It has to stand still before its position
            // is taken as parked, or the later comparison would see the coasting as steering.
            ASSERT_TRUE(runUntil([&] { return number("van_speed") == 0.0; }, 4.0));
        } else {
            seconds(1);
        }
        ASSERT_EQ(ask("sounds")["vo"], road.vo);
        if (road.seenIntro) {
            ASSERT_EQ(number("van_speed"), 0.0);
        }
        // The intro, skipped, leaves the van at the first house.
        const double parked = road.seenIntro ? number("van_x") : 498.0;
        const std::optional<platform::Point> bar = centreOf("voBar");
        ASSERT_TRUE(bar);
        host->queueTouch(platform::Host::TouchKind::Press, bar->x, bar->y);
        // The finger stays down for these 30 frames, long enough for a held touch that steers to
        // show in the speed and position.
        frames(30);
        EXPECT_EQ(ask("sounds")["vo"], "");
        EXPECT_EQ(ask("calendar")["intro"], "false");
        EXPECT_EQ(number("van_x"), parked);
        EXPECT_EQ(number("van_speed"), 0.0);
        host->queueTouch(platform::Host::TouchKind::Release, bar->x, bar->y);
        frames();
        stopGame();
    }
}

TEST_F(CalendarScenarioTest, DaysOfTheSeasonOpenTheirHousesAndNightFallsPastToday) {
    writeStore(3, true, true);
    launch(Device(), {2015, 12, 10, 9, 0, 0, 0});
    toCalendar();
    auto road = ask("calendar");
    // Ten buttons stand for the tenth of December. Four are enabled: the three cleared houses and
    // the next one to play, which is also the day on the sign.
    EXPECT_EQ(road["house_buttons"], "10");
    EXPECT_EQ(road["house_buttons_enabled"], "4");
    EXPECT_EQ(road["van_x"], "2112");
    EXPECT_EQ(road["sign_day"], "4");
    EXPECT_EQ(road["sign_count"], "(0/12)");
    ask("sounds");

    // The two holds split one drive: after 230 frames the van is still among the houses by day,
    // and 200 more take it past today's, where the night falls.
    hold("right", 230);
    road = ask("calendar");
    EXPECT_EQ(road["day"], "true") << road["van_x"];
    EXPECT_EQ(road["arrows_showing"], "false");
    hold("right", 200);
    road = ask("calendar");
    EXPECT_EQ(road["day"], "false") << road["van_x"];
    EXPECT_EQ(road["overlay_on_stage"], "true");
    EXPECT_EQ(road["sign_showing"], "false");
    EXPECT_EQ(road["hasBeenToTheNight"], "true");
    // Gives the fade time to end, so the overlay can be compared with its final 0.75.
    seconds(3);
    road = ask("calendar");
    EXPECT_EQ(road["overlay_alpha"], "0.75");
    EXPECT_EQ(road["lights_flicker"], "true");
    EXPECT_EQ(road["tint"], "1a1a1a");
    // Back to the open houses and out to the far end again: one first-night voice-over per run.
    hold("left", 400);
    seconds(3);
    hold("right", 300);
    const std::vector<std::string> started = startedSounds();
    EXPECT_EQ(std::count(started.begin(), started.end(), "VO_tidslinjen"), 1);
}

// What the strips hide of the skies, the disc and the mountains is left out of the frame without changing a pixel:
// zoomed in at rest by day, and zoomed out while the skies cross-fade at dusk.
TEST_F(CalendarScenarioTest, WhatTheStripsHideIsNotDrawn) {
    drawn = Drawn::FullScreen;  // pixels are the point
    writeStore(3, true, true);
    launch(Device(), {2015, 12, 10, 9, 0, 0, 0});
    toCalendar();
    // A lambda cannot name itself, so it is handed itself as a parameter to walk the tree. It
    // clears the clip on each object and goes down into those that are containers.
    const auto unclip = [](auto& self, platform::DisplayObject& object) -> void {
        object.setDrawClip(std::nullopt);
        if (platform::DisplayObjectContainer* container = object.asContainer())
            for (int i = 0; i < container->numChildren(); ++i) self(self, *container->getChildAt(i));
    };
    const auto fill = [&] { return std::stod(ask("drawstats").at("fill")); };
    struct Moment {
        const char* name;
        std::function<void()> reach;
    };
    const Moment moments[] = {
        {"at rest by day", [&] { seconds(3); }},
        {"driving into the dusk",
         [&] {
             host->queueKey("right", true);
             ASSERT_TRUE(runUntil([&] { return ask("calendar")["day"] == "false"; }));
             seconds(2);
             host->queueKey("right", false);
             frames();
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        m.reach();
        const std::shared_ptr<platform::Bitmap> clipped = host->capture();
        // Read before the second capture, which draws again and replaces the figure.
        const double clippedFill = fill();
        // No frame may run between the two captures: it would move the scene and set the clips
        // again, and the pixels could no longer be compared.
        unclip(unclip, host->stage());
        const std::shared_ptr<platform::Bitmap> whole = host->capture();
        ASSERT_TRUE(clipped && whole);
        EXPECT_LT(clippedFill, fill() - 0.4);
        // Has to hold before the comparison below, which uses the clipped picture's size for both
        // buffers, with four values to a pixel.
        ASSERT_EQ(clipped->width(), whole->width());
        EXPECT_TRUE(
            std::equal(clipped->data(), clipped->data() + clipped->width() * clipped->height() * 4, whole->data()));
        frames();  // the next update clips again
    }
}

TEST_F(CalendarScenarioTest, FullSteeringAndTheCoastFollowTheFrameSteps) {
    writeStore(3, true, true);
    launch(Device(), {2015, 12, 10, 9, 0, 0, 0});
    toCalendar();
    host->queueKey("right", true);
    // 8.844 after 66 frames is 0.134 a frame. One more such step would give 8.978, yet frame 67 is
    // expected at exactly 9.0, so the last step lands on the top speed.
    frames(66);
    EXPECT_NEAR(number("van_speed"), 8.844, 1e-3);
    host->queueKey("right", false);
    // Brings the van to rest, so the second run counts its 67 frames from standstill again.
    seconds(4);
    EXPECT_EQ(number("van_speed"), 0.0);

    host->queueKey("right", true);
    frames(67);
    EXPECT_EQ(number("van_speed"), 9.0);
    host->queueKey("right", false);
    // Pins the length of the coast from full speed: still moving after 62 frames, stopped in the
    // 63rd.
    frames(62);
    EXPECT_GT(number("van_speed"), 0.0);
    frames();
    EXPECT_EQ(number("van_speed"), 0.0);
    EXPECT_NEAR(number("van_rotation"), 0.03, 1e-6);
}

TEST_F(CalendarScenarioTest, GiftsThrownFromTheTreeArePickedAndKept) {
    writeStore(24, true, true);
    launch(Device(), {2016, 1, 15, 9, 0, 0, 0});
    toCalendar();
    EXPECT_EQ(ask("calendar")["house_buttons_enabled"], "24");
    EXPECT_EQ(ask("calendar")["gifts_button"], "true");
    hold("right", 95);
    // The tree gives twelve gifts, one for each tap; the thirteenth tap below finds nothing to
    // press.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(tapNamed("bonus")) << i;
    EXPECT_FALSE(tapNamed("bonus"));
    EXPECT_TRUE(storedPlayer()["hasMetSanta"].get<bool>());
    EXPECT_EQ(ask("calendar")["gifts_in_play"], "12");
    seconds(1);
    host->queueKey("left", true);
    // First drives left past the gifts, then sweeps right across them. The sweep ends when none is
    // left or at 11750, so a gift that was missed shows up as a failed count below and not as an
    // endless drive.
    EXPECT_TRUE(runUntil([&] { return number("van_x") < 10850.0; }));
    host->queueKey("left", false);
    host->queueKey("right", true);
    EXPECT_TRUE(runUntil([&] { return number("van_x") > 11750.0 || ask("calendar")["gifts_left"] == "0"; }));
    host->queueKey("right", false);
    frames();
    EXPECT_EQ(ask("calendar")["gifts_left"], "0");
    EXPECT_EQ(ask("calendar")["gifts_in_play"], "0");
    // Each pick is written at once.
    nlohmann::json player = storedPlayer();
    EXPECT_TRUE(player["santaBonusClothes"].empty());
    EXPECT_TRUE(player["santaBonusFurniture"].empty());
    auto furniture = player["level"][0]["collectedFurniture"].get<std::vector<int>>();
    // Sorted because the order of picking depends on where the gifts landed.
    std::sort(furniture.begin(), furniture.end());
    EXPECT_EQ(furniture, (std::vector<int>{257, 259, 260, 261}));
    const auto list = player["furnitureList"].get<std::vector<int>>();
    EXPECT_NE(std::find(list.begin(), list.end(), 261), list.end());
    EXPECT_EQ(ask("calendar")["gifts_button"], "false");
}

}  // namespace

namespace {

class CalendarScreenTest : public CalendarScenarioTest {
protected:
    // Valid only while the calendar is the current state, since the cast gives null for another
    // one. Call it after toCalendar() and fetch it again after a change of state.
    AndroidCalendarState& calendar() { return *dynamic_cast<AndroidCalendarState*>(states().currentState()); }
};

TEST_F(CalendarScreenTest, OnlyAShownSignOfAnOpenHouseLeadsIntoIt) {
    writeStore(3, true, true);
    launch(Device(), {2015, 12, 10, 9, 0, 0, 0});
    toCalendar();
    seconds(1.5);
    // The hidden board can still be hit, so tapNamed succeeds below. The two seconds after the tap
    // leave time for a late reaction to show.
    calendar().houseInfo().hide();
    seconds(1);
    ASSERT_TRUE(tapNamed("houseInfoBoard"));
    seconds(2);
    EXPECT_FALSE(calendar().isPlayingIntro());
    EXPECT_FALSE(states().isSwitching());

    calendar().houseInfo().show();
    seconds(1.5);
    ASSERT_TRUE(tapNamed("houseInfoBoard"));
    EXPECT_TRUE(calendar().isPlayingIntro());
    ASSERT_TRUE(runUntil([&] { return onScreen("GameState"); }));
    // Levels count from 0, so 3 is the fourth house, the first one not cleared in this store.
    EXPECT_EQ(UserData::getInstance().currentLevel(), 3);
}

TEST_F(CalendarScreenTest, DuskDuringADawnGoesOnFromWhereTheNightStood) {
    writeStore(3, true, true);
    launch(Device(), {2015, 12, 10, 9, 0, 0, 0});
    toCalendar();
    calendar().setNight();
    frames();
    calendar().goodMorning();
    seconds(1);
    const double overlay = number("overlay_alpha");
    const double moon = number("moon_alpha");
    // These bounds prove that the dawn is caught halfway. A dusk that began again from full day
    // would drop the overlay to about 0 and fail the comparison with the value noted here.
    ASSERT_GT(overlay, 0.1);
    ASSERT_LT(overlay, 0.7);
    calendar().goodNight();
    frames();
    EXPECT_GE(number("overlay_alpha"), overlay);
    EXPECT_GE(number("moon_alpha"), moon - 0.01);
    seconds(5.5);
    EXPECT_EQ(number("overlay_alpha"), 0.75);
    // Half a turn may be reached from either side, so the sign is dropped.
    EXPECT_NEAR(std::fabs(number("disc_rotation")), 3.14159, 1e-3);
    EXPECT_EQ(ask("calendar")["night_time"], "true");
}

TEST_F(CalendarScreenTest, ARisenGiftCardTakesNoTouchAndIsGone) {
    writeStore(24, true, true);
    launch(Device(), {2016, 1, 15, 9, 0, 0, 0});
    toCalendar();
    hold("right", 95);
    ASSERT_TRUE(tapNamed("bonus"));
    host->queueKey("left", true);
    ASSERT_TRUE(runUntil([&] { return findNamed("giftCard") != nullptr; }, 20.0));
    EXPECT_FALSE(findNamed("giftCard")->touchable());
    seconds(1.7);
    // Looked up anew, as a pointer kept from before would outlast the card's place in the scene.
    EXPECT_EQ(findNamed("giftCard"), nullptr);
    host->queueKey("left", false);
}

TEST_F(CalendarScreenTest, LeavingDuringTheIntroKeepsOtherListenersOfTheVoiceOverEnd) {
    writeStore(0, false, true);
    launch();
    toCalendar();
    seconds(2);
    int ends = 0;
    // Declared after the counter, so the connection is dropped before the counter it writes to
    // goes away.
    platform::ScopedConnection other = SoundHandler::getInstance().onVOEnd.add([&](const std::string&) { ++ends; });
    ASSERT_TRUE(states().setState("StartState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    EXPECT_TRUE(other.connected());
    // The calendar's own one-shot went with it: the music it would start never comes, only the start screen's.
    EXPECT_EQ(SoundHandler::getInstance().currentMusicId(), StartState::MUSIC);
    // At least one, since other voice-overs may end too before the start screen is up.
    EXPECT_GE(ends, 1);
}

}  // namespace

namespace {

TEST_F(CalendarScenarioTest, LowSpecDevicesKeepTheZoomAndSteadyLights) {
    writeStore(0, true, true);
    Device device;
    device.gpu = "baseline";
    launch(device, {2016, 1, 15, 9, 0, 0, 0});
    toCalendar();
    hold("right", 40);  // weak-device throttle: full speed in 27 frames, into the night past house 0
    seconds(3);
    auto road = ask("calendar");
    EXPECT_EQ(road["day"], "false");
    EXPECT_EQ(road["zoom"], "1");
    EXPECT_EQ(road["lights_flicker"], "false");
    EXPECT_EQ(road["lights_alpha"], "1");
}

}  // namespace

namespace {

TEST_F(CalendarScenarioTest, TheVanWaitsWhereItWasLeftAndANightParkingBringsTheNightBack) {
    writeStore(0, true, true);
    launch(Device(), {2016, 1, 15, 9, 0, 0, 0});
    toCalendar();
    hold("left", 30);
    seconds(2);
    const std::string x = ask("calendar")["van_x"];
    ASSERT_TRUE(tapRoad("CaravanState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    EXPECT_FALSE(UserData::getInstance().isParkedAtNight);
    EXPECT_EQ(UserData::getInstance().busDirection, -1);
    ASSERT_TRUE(tapRoad("CalendarState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    auto road = ask("calendar");
    // The position is kept as a whole number, so a van left at 431.7 is expected back at 431.
    EXPECT_EQ(road["van_x"], std::to_string(static_cast<int>(std::stod(x))));
    EXPECT_EQ(road["van_facing"], "-1");
    EXPECT_EQ(road["day"], "true");

    // Parked by night, the road opens by night even beside an open house.
    hold("right", 150);
    seconds(2);
    ASSERT_EQ(ask("calendar")["day"], "false");
    ASSERT_TRUE(tapRoad("CaravanState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    EXPECT_TRUE(UserData::getInstance().isParkedAtNight);
    // Changed while the road is off view, because the calendar takes the position when it opens.
    // 400 lies near the first house, where it would otherwise be day.
    UserData::getInstance().busPosition = 400;
    ASSERT_TRUE(tapRoad("CalendarState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    road = ask("calendar");
    EXPECT_EQ(road["day"], "false");
    // Checked without waiting for a fade: the road has to open with the full overlay already in
    // place.
    EXPECT_EQ(road["overlay_alpha"], "0.75");
    EXPECT_EQ(road["hasBeenToTheNight"], "true");
}

// The house sign hangs from the house picture's height: at the resting zoom its whole board stays on the
// stage at every screen shape, 4:3 to 16:9.
class HouseSignOnScreen : public CalendarScenarioTest, public testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(HouseSignOnScreen, BoardIsWholeOnTheStageWhileTheVanStands) {
    Device device;
    device.width = GetParam().first;
    device.height = GetParam().second;
    writeStore(3, true, true);
    launch(device);
    toCalendar();
    seconds(3);
    // A hidden sign would make the bounds below say nothing about what the player sees.
    ASSERT_EQ(ask("calendar")["sign_showing"], "true");
    platform::DisplayObject* sign = findNamed("houseInfo");
    ASSERT_NE(sign, nullptr);
    const platform::Rectangle box = sign->getBounds(nullptr);
    EXPECT_GE(box.y, 0.0f);
    EXPECT_LE(box.y + box.height, static_cast<float>(GameConstants::getInstance().stageHeight));
}

// The shapes are 1.33, 1.5, 1.6 and about 1.78 wide for each unit of height.
INSTANTIATE_TEST_SUITE_P(Aspects, HouseSignOnScreen,
                         testing::Values(std::pair{1024, 768}, std::pair{1152, 768}, std::pair{1280, 800},
                                         std::pair{1366, 768}));

}  // namespace
