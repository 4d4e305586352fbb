/*
 * Plays the memory game in the real launched game: the way in, a full win with replay, the time
 * running out, leaving during play, and the level that has no game. The fixture collects the trace
 * lines, from which count() and phasesSince() tell what happened, while answer() looks up the
 * right card in the deck and taps it. Calls follow the screen's own order: launch, enter(),
 * closeVoiceOver(), waitForCards(), then answer(). LeaveAtPhaseTest repeats the visit for each
 * listed phase, leaves there and compares the counts of tweens, clock entries and listeners with
 * those taken before.
 */
#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "GameScenarioFixture.h"
#include "application/data/LevelScore.h"
#include "application/data/UserData.h"
#include "application/framework/GameServices.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"
#include "application/states/game/GameRoom.h"
#include "application/states/game/GameState.h"
#include "application/states/game/GameTimeCountDown.h"
#include "application/states/game/MemoryGame.h"
#include "application/states/game/ScoreBoard.h"

namespace {

using scenario::Device;
using scenario::GameScenarioTest;

// The stage of 1024 x 768 at a quarter of its pixels: the same logical stage, drawn faster.
Device smallScreen() {
    Device device;
    device.width = 512;
    device.height = 384;
    return device;
}

class GamePlayScenarioTest : public GameScenarioTest {
protected:
    // Installed before any launch, so the lines of the whole run are kept; the old sink is
    // remembered for TearDown.
    void SetUp() override {
        GameScenarioTest::SetUp();
        previous = platform::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override {
        // The game stops first, while the sink can still take its last lines; the sink goes back
        // before this fixture, which its lambda points to, is destroyed.
        GameScenarioTest::TearDown();
        platform::setTraceSink(previous);
    }
    // Null whenever another screen is current. The name hides the fixture's launcher member, which
    // has to be written GameScenarioTest::game in this class.
    GameState* game() { return dynamic_cast<GameState*>(states().currentState()); }
    void enter(int level) {
        UserData& user = UserData::getInstance();
        user.isParkedAtNight = false;
        // The level has to be set before the switch, because the game screen opens for the user's
        // current level.
        user.setCurrentLevel(level);
        states().setState(GameState::STATENAME);
        ASSERT_TRUE(runUntil([&] { return onScreen(GameState::STATENAME); }));
    }
    void closeVoiceOver() { ASSERT_TRUE(tapNamed("btnClose")); }
    bool waitForCards(double maxSeconds = 10.0) {
        // Checks game() first, since the condition may run while another screen is current.
        return runUntil([&] { return game() && !game()->memoryGame()->touchLocked(); }, maxSeconds);
    }
    // Taps the current question's correct card, or its first wrong one.
    void answer(bool right) {
        const MemoryGame& play = *game()->memoryGame();
        const MemoryCardTripletData& question = game()->memoryCardTripletDataList().at(play.currentTripletIndex());
        unsigned slot = question.correctSlot();
        // With the right card in slot 2 the wrong tap goes to slot 0; with it in slot 0, to slot
        // 1. Call this only while the game screen is current and its cards take touches.
        if (!right) slot = slot == 0 ? 1 : 0;
        tapAt(play.cardPositionX(slot), play.cardPositionY(slot));
    }
    std::size_t count(const std::string& line) const {
        return static_cast<std::size_t>(std::count(traces.begin(), traces.end(), line));
    }
    bool traced(const std::string& line) const { return count(line) > 0; }
    // The phases in trace order, from the given index into traces on. The prefix has 12
    // characters, so "gameNexus = GAME_STARTED" gives "GAME_STARTED"; other lines are skipped.
    std::vector<std::string> phasesSince(std::size_t first) const {
        std::vector<std::string> phases;
        for (std::size_t i = first; i < traces.size(); ++i)
            if (traces[i].rfind("gameNexus = ", 0) == 0) phases.push_back(traces[i].substr(12));
        return phases;
    }

    platform::TraceSink previous;
    std::vector<std::string> traces;
};

TEST_F(GamePlayScenarioTest, TheCalendarRoadOpensTodaysRoomZoomedOutByDay) {
    launch(smallScreen(), {2015, 12, 3, 9, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    ASSERT_TRUE(tapRoad("CalendarState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    // Set to true on purpose: the check for false below then shows that the way through the
    // calendar reset it.
    UserData::getInstance().isParkedAtNight = true;
    ASSERT_TRUE(tapRoad(GameState::STATENAME));
    ASSERT_TRUE(runUntil([&] { return onScreen(GameState::STATENAME); }));
    seconds(3);
    ASSERT_TRUE(game());
    EXPECT_EQ(game()->level(), 0);
    // The voice-over is still open, so no phase has been entered and the room stands zoomed out.
    EXPECT_TRUE(game()->lastPhase().empty());
    EXPECT_NEAR(game()->gameRoom()->scaleX(), 0.856, 1e-6);
    EXPECT_FALSE(UserData::getInstance().isParkedAtNight);
    EXPECT_TRUE(game()->gameRoom()->getChildByName("sky_day"));
    // Every right card of the deck is on show in the room or on the avatar before the play.
    EXPECT_EQ(game()->gameRoom()->itemsToRemember().size(), 8u);
}

TEST_F(GamePlayScenarioTest, TwelveRightAnswersWinEverythingOnceAndAReplayAsksTheSameDeck) {
    launch(smallScreen(), {2015, 12, 3, 9, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    enter(0);
    // Described before play begins, to be compared with the deck after the replay.
    const std::vector<std::string> deck =
        BuildTodayMemoryCardTripletDataList::describe(game()->memoryCardTripletDataList());
    // The driver's answer taps nothing outside a question: the tap would land on whatever is there instead.
    auto driverAnswer = [&] { return *GameScenarioTest::game->readOuts().ask("answer", {"right"}); };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(driverAnswer(), Lines{"error=no cards on view"});
    closeVoiceOver();
    // Cleared and saved as soon as the play begins.
    EXPECT_TRUE(UserData::getInstance().playerlevels()[0].cleared);
    // One right answer for each of the twelve questions; waiting each time matters, as a tap on
    // locked cards would not count.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(waitForCards()) << "question " << i;
        answer(true);
    }
    EXPECT_EQ(driverAnswer(), Lines{"error=no question"});
    // Gives the end of the game time to run through to the scoreboard, the bonus and the hidden
    // cards.
    seconds(12);
    EXPECT_EQ(driverAnswer(), Lines{"error=no cards on view"});
    ScoreBoard& board = *game()->scoreBoard();
    EXPECT_EQ(board.score(), 12);
    EXPECT_EQ(board.scoreText(), "12 / 12");
    EXPECT_TRUE(board.bonusHandedOut());
    EXPECT_EQ(count("ADDING BONUS!!!!!"), 1u);
    const UserData& user = UserData::getInstance();
    const LevelScore& record = user.playerlevels()[0];
    EXPECT_TRUE(record.cleared);
    // The first terms, 8 and 4, add up to the twelve questions answered; the 5 and the 8 come on
    // top of them.
    EXPECT_EQ(record.collectedFurniture.size(), 8u + 5u);
    EXPECT_EQ(record.collectedClothes.size(), 4u + 8u);
    EXPECT_FALSE(game()->memoryGame()->visible());

    ASSERT_TRUE(tapNamed("btnReplay"));
    ASSERT_TRUE(waitForCards());
    // The replay goes straight to the cards without another voice-over to close.
    EXPECT_EQ(game()->lastPhase(), "GAME_STARTED");
    EXPECT_EQ(game()->scoreBoard()->score(), 0);
    EXPECT_EQ(BuildTodayMemoryCardTripletDataList::describe(game()->memoryCardTripletDataList()), deck);
}

TEST_F(GamePlayScenarioTest, AFingerHeldOverTheTimeOutAnswersNothing) {
    launch(smallScreen(), {2015, 12, 3, 9, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    enter(2);
    closeVoiceOver();
    ASSERT_TRUE(waitForCards());
    // Taken once the cards are open, so the phases of the start are left out of the comparison
    // below.
    const std::size_t from = traces.size();
    // Copies, not references, so that they keep the state from before the touch.
    const std::vector<int> furniture = UserData::getInstance().furnitureList();
    const std::vector<int> clothes = UserData::getInstance().clothesList();
    const MemoryGame& play = *game()->memoryGame();
    const unsigned slot = game()->memoryCardTripletDataList().at(0).correctSlot();
    // Only the press is queued; the finger stays on the right card of the first question until the
    // time is out.
    host->queueTouch(platform::Host::TouchKind::Press, play.cardPositionX(slot), play.cardPositionY(slot));
    ASSERT_TRUE(runUntil([&] { return game()->lastPhase() == "COUNT_DOWN_TIME_IS_OUT"; }, 25.0));
    // The release would complete a tap on the right card, had the time-out not closed the
    // question.
    host->queueTouch(platform::Host::TouchKind::Release, play.cardPositionX(slot), play.cardPositionY(slot));
    seconds(1);
    EXPECT_EQ(game()->lastPhase(), "SHOW_SCOREBOARD_PARTICLES");
    // The exact list matters: an answer that was still taken would add a phase of its own.
    EXPECT_EQ(phasesSince(from), (std::vector<std::string>{"COUNT_DOWN_TIME_IS_OUT", "SHOW_SCOREBOARD_PARTICLES"}));
    EXPECT_EQ(game()->scoreBoard()->score(), 0);
    EXPECT_EQ(UserData::getInstance().furnitureList(), furniture);
    EXPECT_EQ(UserData::getInstance().clothesList(), clothes);
    platform::SoundManager& sound = SoundHandler::getInstance().sound();
    EXPECT_TRUE(sound.isPlaying(GameState::TIME_OUT_SOUND));
    EXPECT_FALSE(sound.isPlaying(GameTimeCountDown::WARNING_SOUND));
    EXPECT_EQ(game()->timeBar()->alpha(), 0.0f);
}

TEST_F(GamePlayScenarioTest, AnAnswerDuringTheFadeOutSavesNothing) {
    launch(smallScreen(), {2015, 12, 3, 9, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    enter(0);
    closeVoiceOver();
    ASSERT_TRUE(waitForCards());
    const std::vector<int> furniture = UserData::getInstance().furnitureList();
    const std::vector<int> clothes = UserData::getInstance().clothesList();
    // The result buttons lie over the cards: hidden, they take no touch.
    platform::DisplayObject* buttons = findNamed("btnContainer");
    // Found with findNamed() because the search for shown objects would pass over a hidden
    // container.
    ASSERT_TRUE(buttons);
    EXPECT_FALSE(buttons->visible());
    EXPECT_FALSE(buttons->touchable());
    ASSERT_TRUE(tapNamed("btnBack"));
    // The two frames of the tap have started the switch but not finished it; answer() needs the
    // game screen to be current still.
    ASSERT_TRUE(game());
    answer(true);
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    EXPECT_EQ(UserData::getInstance().furnitureList(), furniture);
    EXPECT_EQ(UserData::getInstance().clothesList(), clothes);
    // Left before any right answer, the level still counts as cleared.
    EXPECT_TRUE(UserData::getInstance().playerlevels()[0].cleared);
}

TEST_F(GamePlayScenarioTest, TheBonusLevelHasNoGameAndGoesOnToTheCalendar) {
    launch(smallScreen(), {2015, 12, 3, 9, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    // Does not use enter(), which waits for the game screen to be current at rest, while this
    // level ends up on the calendar.
    UserData::getInstance().setCurrentLevel(24);
    states().setState(GameState::STATENAME);
    ASSERT_TRUE(runUntil([&] { return onScreen("CalendarState"); }));
    EXPECT_TRUE(traced("GameState: no game for level 24"));
}

// Leaving the screen just after each phase leaves nothing on the tween engine or the animation clock and no
// listener on the shared voice-over signal.
class LeaveAtPhaseTest : public GamePlayScenarioTest, public testing::WithParamInterface<const char*> {};

TEST_P(LeaveAtPhaseTest, LeavesNothingRunning) {
    const std::string phase = GetParam();
    launch(smallScreen(), {2015, 12, 3, 9, 0, 0, 0});
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    // The start screen at rest: its cover has faded.
    seconds(3);
    const GameServices& services = GameServices::installed();
    // The baseline is taken with the start screen at rest, and the counts at the end are read
    // after the same 3 s of rest, so the two are comparable.
    const std::size_t tweens = services.tweens.size(), clock = services.clock.size();
    const std::size_t voListeners = SoundHandler::getInstance().onVOEnd.numListeners();
    enter(0);
    // These two phases come only when the countdown runs out, so for them the loop gives no
    // answers.
    const bool timeOut = phase == "COUNT_DOWN_TIME_IS_OUT" || phase == "SHOW_SCOREBOARD_PARTICLES";
    int answers = 0;
    bool replayed = false;
    const bool reached = runUntil(
        [&] {
            GameState* screen = game();
            if (!screen) return false;
            // "none" stands for the time before the first phase. Nothing may change once this
            // holds, because runUntil() calls the condition a second time for its result.
            if (screen->lastPhase() == phase || (phase == "none" && screen->lastPhase().empty())) return true;
            if (screen->lastPhase().empty())
                closeVoiceOver();
            else if (!timeOut && !screen->memoryGame()->touchLocked())
                answer(answers++ != 1);
            else if (!replayed && screen->lastPhase() == "SHOW_WON_ITEMS_PARTICLES" && tapNamed("btnReplay"))
                replayed = true;
            return false;
        },
        60.0);
    ASSERT_TRUE(reached) << "last phase " << game()->lastPhase();
    // Switches directly, without the screen's back button, so leaving works the same in phases
    // where that button cannot be tapped.
    states().setState("StartState");
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    seconds(3);
    EXPECT_EQ(services.tweens.size(), tweens);
    EXPECT_EQ(services.clock.size(), clock);
    EXPECT_EQ(SoundHandler::getInstance().onVOEnd.numListeners(), voListeners);
}

// Each value is a launch of its own. A new phase belongs in this list, and in timeOut above if
// answering would keep it from coming.
INSTANTIATE_TEST_SUITE_P(Phases, LeaveAtPhaseTest,
                         testing::Values("none", "PLAY_GAME", "FIRST_RUN_ZOOM_IN_COMPLETE", "COUNT_UP_TIME_IS_OUT",
                                         "GAME_STARTED", "CORRECT_ANSWER", "WRONG_ANSWER",
                                         "GAME_OVER_PART_1_JUST_STOP_COUNT_DOWN", "GAME_OVER_PART_2_SHOW_SCOREBOARD",
                                         "SHOW_OVERLAY", "SHOW_WON_ITEMS_PARTICLES", "REPLAY_GAME", "ZOOM_IN_COMPLETE",
                                         "COUNT_DOWN_TIME_IS_OUT", "SHOW_SCOREBOARD_PARTICLES"));

}  // namespace
