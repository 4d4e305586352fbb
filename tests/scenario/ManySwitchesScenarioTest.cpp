/*
 * Drives the game along a fixed list of roads between its screens. Each switch must free the
 * display objects of the screen it leaves and those textures the new screen does not take over,
 * and a second lap must end with no more live things than the first, give or take a small margin.
 * The roads are walked in list order, because each one starts on the screen where the one before
 * ended. A single survivor is caught by name through weak pointers taken before the switch, slow
 * growth by counters read after each lap.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "GameScenarioFixture.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/game/GameState.h"
#include "application/states/game/MemoryGame.h"

namespace {

using scenario::GameScenarioTest;

// What the game holds between switches.
struct Held {
    // Filled by position in held(), so a field added or moved here must be added or moved there
    // too. Signed, so container sizes are cast on the way in.
    std::int64_t gpuTextures = 0, textures = 0, objects = 0, decodedSounds = 0, sounds = 0, slots = 0;
    std::int64_t tweens = 0, clock = 0;
};

// Lets the trace at the end of the test print every figure of both laps beside a failed check.
std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << "gpu textures " << h.gpuTextures << ", textures " << h.textures << ", display objects " << h.objects
               << ", decoded sounds " << h.decodedSounds << ", sounds " << h.sounds << ", slots " << h.slots
               << ", tweens " << h.tweens << ", clock " << h.clock;
}

// One road between two screens and the way the game takes it.
struct Road {
    // Checked before the road is taken, so a row out of order fails at once and not on a missing
    // button.
    const char* from;
    const char* to;
    const char* way;
    // Triggers the switch and tells whether that worked. Waiting for the new screen is left to the
    // caller.
    std::function<bool()> take;
    // Slow: taken on the first lap only. The rows so marked make a loop of their own.
    bool firstLapOnly = false;
};

class ManySwitchesScenarioTest : public GameScenarioTest {
protected:
    // The live counts come from static and free functions, not from the host; only the sounds,
    // tweens and clock entries are read from the host's own managers.
    Held held() {
        return {platform::TextureSource::liveCount(),
                platform::Texture::liveCount(),
                platform::DisplayObject::liveCount(),
                platform::SoundData::liveCount(),
                static_cast<std::int64_t>(host->soundManager().soundCount()),
                platform::liveSignalSlots(),
                static_cast<std::int64_t>(host->tweenEngine().size()),
                static_cast<std::int64_t>(host->animationClock().size())};
    }

    // Every object of the tree, held weakly with its name.
    static void collect(const platform::DisplayObjectPtr& object,
                        std::vector<std::pair<std::string, std::weak_ptr<platform::DisplayObject>>>& into) {
        // Parent first, then its children, depth first. The name is stored beside the weak
        // pointer, so the list keeps nothing alive and can still say what survived.
        into.emplace_back(object->name(), object);
        if (platform::DisplayObjectContainer* container = object->asContainer())
            for (const auto& child : container->children()) collect(child, into);
    }

    // Answers every question right as soon as the cards take a tap, up to the score board's buttons.
    bool winGame() {
        // Any other screen gives null from the cast and fails the road here, as does a btnClose
        // that does not show within 3 seconds, instead of waiting out the 90 seconds of play.
        auto* game = dynamic_cast<GameState*>(states().currentState());
        if (!game || !runUntil([&] { return findShown(host->stage(), "btnClose"); }, 3.0) || !tapNamed("btnClose"))
            return false;
        // The condition does the playing. Each call taps one card at most and returns false, so
        // the game runs on between answers until btnCaravan shows or the time is up.
        return runUntil(
            [&] {
                if (findShown(host->stage(), "btnCaravan")) return true;
                const MemoryGame& play = *game->memoryGame();
                // The index may reach the size of the list once the last question is answered.
                // With 5 triplets, 0 to 4 are played and 5 only waits for the score board.
                if (play.touchLocked() || play.currentTripletIndex() >= game->memoryCardTripletDataList().size())
                    return false;
                const unsigned slot = game->memoryCardTripletDataList().at(play.currentTripletIndex()).correctSlot();
                tapAt(play.cardPositionX(slot), play.cardPositionY(slot));
                return false;
            },
            90.0);
    }

    // The calendar as a player sees it before the first intro: skipped, it offers the first dress-up.
    bool firstRunFromCalendar() {
        return runUntil([&] { return findShown(host->stage(), "close"); }, 10.0) && tapNamed("close") &&
               runUntil(
                   [&] {
                       // Finding the button is not enough, it must also be enabled before the tap.
                       // The cast gives null for a button not there yet, which keeps the wait
                       // going.
                       auto* button = dynamic_cast<platform::Button*>(findNamed("firstRunPlayer"));
                       return button && button->enabled();
                   },
                   8.0) &&
               tapNamed("firstRunPlayer");
    }

    // Every screen to each screen it leads to, the way the game goes there; the screens no button reaches by goto.
    std::vector<Road> roads() {
        // These helpers return callbacks that run only when their road is taken, so the whole list
        // can be built before the screens in it exist. They capture the fixture, so the list must
        // not outlive it.
        auto road = [this](const char* to) { return [this, to] { return tapRoad(to); }; };
        auto button = [this](const char* name) { return [this, name] { return tapNamed(name); }; };
        auto go = [this](const char* to) { return [this, to] { return states().setState(to); }; };
        // The flags are cleared when the road is taken, not when the list is built, so the
        // calendar roads earlier in the lap are not affected.
        auto unseenIntro = [this] {
            UserData& user = UserData::getInstance();
            user.setHasSeenIntro(false);
            user.setHasSeenAvatarIntro(false);
            return pressPlay();
        };
        // Each row must start where the row above ends, and the last must end on StartState, where
        // the first begins, so that the list can be walked again. The slow rows go from
        // CalendarState through GameState and CaravanState back to CalendarState, so the chain
        // holds without them.
        return {
            {"StartState", "ExperimentState", "goto", go("ExperimentState")},
            {"ExperimentState", "StartState", "goto", go("StartState")},
            {"StartState", "ParentsState", "parents", road("ParentsState")},
            {"ParentsState", "StartState", "close", road("StartState")},
            {"StartState", "CalendarState", "play", road("CalendarState")},
            {"CalendarState", "GameState", "a house", road("GameState")},
            {"GameState", "CalendarState", "btnBack", button("btnBack")},
            {"CalendarState", "CaravanState", "caravan", road("CaravanState")},
            {"CaravanState", "Character2DState", "btnAvatar", road("Character2DState")},
            {"Character2DState", "CaravanState", "btnExit", button("btnExit")},
            {"CaravanState", "CalendarState", "btnTimeline", road("CalendarState")},
            {"CalendarState", "GameState", "a house", road("GameState"), true},
            {"GameState", "CaravanState", "a won game's btnCaravan",
             [this] { return winGame() && tapNamed("btnCaravan"); }, true},
            {"CaravanState", "CalendarState", "btnTimeline", road("CalendarState"), true},
            {"CalendarState", "StartState", "home", road("StartState")},
            {"StartState", "CalendarState", "play before the first intro", unseenIntro},
            {"CalendarState", "Character2DState", "firstRunPlayer", [this] { return firstRunFromCalendar(); }},
            {"Character2DState", "CaravanState", "btnExit", button("btnExit")},
            {"CaravanState", "Character2DState", "btnAvatar", road("Character2DState")},
            {"Character2DState", "ExperimentState", "goto", go("ExperimentState")},
            {"ExperimentState", "CalendarState", "goto",
             [this] {
                 // The first-run rows above cleared the intro flags, so the call made before each
                 // lap is repeated before this calendar opens.
                 openCalendarOnItsRoad();
                 return states().setState("CalendarState");
             }},
            {"CalendarState", "StartState", "home", road("StartState")},
        };
    }

    // Takes the road and checks that nothing of the screen left lives on once the switch has ended.
    void take(const Road& road) {
        SCOPED_TRACE(std::string(road.from) + " to " + road.to + " by " + road.way);
        ASSERT_TRUE(onScreen(road.from));
        std::vector<std::pair<std::string, std::weak_ptr<platform::DisplayObject>>> left;
        // Both lists are taken before the switch, while the old screen is still whole.
        collect(host->activeScreen()->displayObject(), left);
        // Used on both sides of the switch: the names come from the old screen's files, while
        // getTexture further down asks what the manager holds for the new one.
        const AssetManagerExtended& files = *AssetStore::getInstance().stateAssetsManager;
        std::vector<std::pair<std::string, std::weak_ptr<platform::Texture>>> leftTextures;
        for (const std::string& name : files.manager().getTextureNames())
            leftTextures.emplace_back(name, files.getTexture(name));
        ASSERT_TRUE(road.take());
        // A switch covers the stage before it destroys the old screen, so straight after the tap
        // the old objects would still be alive.
        ASSERT_TRUE(runUntil([&] { return onScreen(road.to); }));
        std::string living;
        for (const auto& [name, object] : left)
            if (!object.expired()) living += " \"" + name + "\"";
        EXPECT_TRUE(living.empty()) << left.size() << " objects of the screen left, living on:" << living;
        // Only the files the new screen took over from it.
        std::string livingTextures;
        // A living texture passes only if the manager now gives the very same object under that
        // name. A new object of the same name beside the old one is reported.
        for (const auto& [name, texture] : leftTextures)
            if (!texture.expired() && files.getTexture(name) != texture.lock()) livingTextures += " \"" + name + "\"";
        EXPECT_TRUE(livingTextures.empty()) << "textures of the screen left, living on:" << livingTextures;
    }
};

TEST_F(ManySwitchesScenarioTest, EveryRoadLeavesNothingOfTheScreenLeftAndTwoLapsHoldNoMoreThanOne) {
    // Room for a lazily made cache, far below one screen's worth.
    constexpr std::int64_t MARGIN = 2;
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    openCalendarOnItsRoad();
    const std::vector<Road> lap = roads();
    // A fatal check inside take() leaves only take(), so the wrapper is needed to end the test;
    // the next road would start from the wrong screen.
    for (const Road& road : lap) ASSERT_NO_FATAL_FAILURE(take(road));
    // Read after a whole lap and not after launch, so what a screen makes once and keeps is
    // already counted. Both readings are taken on StartState, which makes them comparable.
    const Held first = held();
    openCalendarOnItsRoad();
    for (const Road& road : lap) {
        if (road.firstLapOnly) continue;
        ASSERT_NO_FATAL_FAILURE(take(road));
    }
    const Held second = held();
    SCOPED_TRACE(testing::Message() << "after one lap: " << first << "\nafter two: " << second);
    // Only growth fails, a lower count is fine. With 40 textures after the first lap, 42 after the
    // second pass and 43 do not.
    EXPECT_LE(second.gpuTextures, first.gpuTextures + MARGIN);
    EXPECT_LE(second.textures, first.textures + MARGIN);
    EXPECT_LE(second.objects, first.objects + MARGIN);
    EXPECT_LE(second.decodedSounds, first.decodedSounds + MARGIN);
    EXPECT_LE(second.sounds, first.sounds + MARGIN);
    EXPECT_LE(second.slots, first.slots + MARGIN);
    EXPECT_LE(second.tweens, first.tweens + MARGIN);
    EXPECT_LE(second.clock, first.clock + MARGIN);
}

}  // namespace
