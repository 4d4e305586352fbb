/*
 * Runs the time bar on a real host, with its atlas and warning sound loaded, and steps the clock
 * to known moments. The bar fills in 3 s, then empties over 21.6 s, and turns red with a sound for
 * the last 5 s; a right answer's bonus gives back 2.5 s and shows a yellow flash. The tests read
 * progress, colours, clip widths, pixels and the two time-is-out signals. The sound handler and
 * the asset store are shared instances, so the bar is destroyed before the base fixture shuts
 * down.
 */
#include "application/states/game/GameTimeCountDown.h"

#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/image/Bitmap.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "CoreFixture.h"
#include "WidgetHostFixture.h"
#include "application/MobileAssetPathHelper.h"
#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/framework/GameServices.h"
#include "application/framework/sound/SoundHandler.h"

namespace {

using Bar = GameTimeCountDown;

class GameTimeCountDownTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        startHost(640, 480, 1.0);
        AssetStore& store = AssetStore::getInstance();
        store.setFinishLoadsInFrame(true);
        // The path helper has to be in place before the lines below, which use it to turn {0} into
        // the scale.
        store.assetPathHelper = std::make_unique<MobileAssetPathHelper>(1.0, DUVA_SHARE_DIR);
        store.stateAssetsManager->enqueue(store.assetPathHelper->addPath("textures/game/{0}x/gamestate.png"));
        store.stateAssetsManager->enqueue(store.assetPathHelper->addPath("textures/game/{0}x/gamestate.xml"));
        store.stateAssetsManager->enqueue(
            store.assetPathHelper->addPath("audio/game/sfx/husen_spela_timer_sista_5sek.mp3"));
        bool loaded = false;
        store.whenLoaded(store.loadStateAssets("GameState"), [&] { loaded = true; });
        // The load finishes over frames, so they are pumped until the callback has run. The limit
        // of 600 turns a load that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 600 && !loaded; ++i) frames();
        ASSERT_TRUE(loaded);
        // The sound can be fetched only now that the load is done, and it is registered under the
        // name that warningPlays() asks about.
        sounds().addSound(Bar::WARNING_SOUND, store.stateAssetsManager->getSound(Bar::WARNING_SOUND));
        bar = std::make_shared<Bar>(GameServices::of(*host), *store.stateAssetsManager, sounds());
        bar->setPosition(320, 240 - 135);
        host->stage().addChild(bar);
        // Both signals are counted rather than flagged, so a signal sent twice is caught too.
        bar->countUpTimeIsOutSignal.add([this] { ++countUpsOut; });
        bar->countDownTimeIsOutSignal.add([this] { ++countDownsOut; });
    }
    void TearDown() override {
        // The bar is null when the load failed, since the assertion in SetUp() returns before it
        // is made.
        if (bar) {
            bar->destroy();
            bar->removeFromParent(true);
            bar.reset();
        }
        CoreTest::TearDown();
    }

    static SoundHandler& sounds() { return SoundHandler::getInstance(); }
    bool warningPlays() const { return sounds().sound().isPlaying(Bar::WARNING_SOUND); }
    // The count-down started from full and run for s seconds.
    void countDownFor(double s) {
        // Going back to full first lets one test call this several times, whatever the last run
        // left behind.
        bar->resetCountDown();
        bar->startCountDown();
        seconds(s);
    }
    // The flash is cut to size by its clip rectangle, so its width is read there and not from the
    // image.
    float yellowWidth() const { return bar->yellowBar()->clipRect()->width; }

    std::shared_ptr<Bar> bar;
    int countUpsOut = 0;
    int countDownsOut = 0;
};

TEST_F(GameTimeCountDownTest, FillsInThreeSecondsThenEmptiesOverTheCountDown) {
    EXPECT_FALSE(bar->visible());
    bar->fadeIn(true);
    bar->startCountUp();
    EXPECT_TRUE(bar->visible());
    seconds(1.5);
    // 1.5 s of 3 s is half.
    EXPECT_NEAR(bar->progress(), 0.5, 0.01);
    EXPECT_TRUE(bar->progressbar()->isAnimating());
    // 3.05 s in all, just past the end, so the signal must have come exactly once.
    seconds(1.55);
    EXPECT_EQ(countUpsOut, 1);
    EXPECT_FLOAT_EQ(bar->progress(), 1.0f);
    EXPECT_FALSE(bar->progressbar()->isAnimating());

    bar->startCountDown();
    seconds(10.8);
    // 10.8 s of 21.6 s is half.
    EXPECT_NEAR(bar->progress(), 0.5, 0.01);
    EXPECT_TRUE(bar->progressbar()->isAnimating());
    seconds(21.6 - 10.8 + 0.05);
    EXPECT_EQ(countDownsOut, 1);
    EXPECT_FLOAT_EQ(bar->progress(), 0.0f);
    EXPECT_EQ(countUpsOut, 1);
}

TEST_F(GameTimeCountDownTest, RedWithTheWarningForTheLastFiveSeconds) {
    // Red begins at 21.6 - 5 = 16.6 s. The checks stand on both sides of it, at 16.55 s and 16.65
    // s.
    countDownFor(16.55);
    EXPECT_FALSE(bar->isRed());
    EXPECT_FALSE(warningPlays());
    EXPECT_EQ(bar->strip()->color(), Bar::GREEN_COLOR);
    seconds(0.1);
    EXPECT_TRUE(bar->isRed());
    EXPECT_TRUE(warningPlays());
    EXPECT_EQ(bar->strip()->color(), Bar::RED_COLOR);
    // The pulse takes half a second down to alpha 0.25 and half a second back up to 1.
    seconds(0.5);
    EXPECT_NEAR(bar->strip()->alpha(), 0.25f, 0.05f);  // the pulse
    seconds(0.5);
    EXPECT_NEAR(bar->strip()->alpha(), 1.0f, 0.05f);

    // A bonus that brings back more than five seconds turns it green and silent; the red comes back later.
    bar->addTimeBonus();
    // 17.65 s have run, so 3.95 s were left; with the bonus of 2.5 s it is 6.45 s, which is more
    // than 5. The alpha must be back at 1 too, wherever the pulse stood.
    EXPECT_FALSE(bar->isRed());
    EXPECT_FALSE(warningPlays());
    EXPECT_EQ(bar->strip()->color(), Bar::GREEN_COLOR);
    EXPECT_FLOAT_EQ(bar->strip()->alpha(), 1.0f);
    // 6.45 - 2.5 = 3.95 s left, so the bar has gone red a second time.
    seconds(2.5);
    EXPECT_TRUE(bar->isRed());
    EXPECT_TRUE(warningPlays());

    // Time running out leaves the bar red but silences it as the screen hides the bar.
    seconds(5.1);
    EXPECT_EQ(countDownsOut, 1);
    bar->stopAndHide();
    EXPECT_FALSE(warningPlays());
    EXPECT_TRUE(bar->isRed());
    seconds(0.55);
    EXPECT_FLOAT_EQ(bar->alpha(), 0.0f);
}

// The bonus is 2.5 s, cut off at full. After 1 s there are 20.6 s left and the sum of 23.1 is held
// to 21.6; after 2.5 s it lands exactly on full; after 10 s, 11.6 s become 14.1. The tolerance of
// 0.002 is about 0.04 s of play.
TEST_F(GameTimeCountDownTest, BonusGivesBackTimeButNeverMoreThanFull) {
    struct Case {
        double elapsed;
        double remainingAfter;  // seconds
    };
    for (const Case& c : {Case{1.0, 21.6}, Case{2.5, 21.6}, Case{10.0, 21.6 - 7.5}, Case{20.0, 21.6 - 17.5}}) {
        SCOPED_TRACE("bonus at " + std::to_string(c.elapsed));
        countDownFor(c.elapsed);
        bar->addTimeBonus();
        EXPECT_NEAR(bar->progress(), c.remainingAfter / 21.6, 0.002);
        EXPECT_LE(bar->progress(), 1.0f);
        // The count-down goes on from its new time.
        seconds(1.0);
        EXPECT_NEAR(bar->progress(), (c.remainingAfter - 1.0) / 21.6, 0.002);
    }
}

// The flash must follow the bar while it runs: the width is compared with the progress at four
// moments 0.4 s apart, not just once when the bonus comes.
TEST_F(GameTimeCountDownTest, YellowFlashCoversOnlyWhatIsLeft) {
    countDownFor(12.0);
    bar->addTimeBonus();
    EXPECT_TRUE(bar->yellowBar()->visible());
    EXPECT_FLOAT_EQ(bar->yellowBar()->alpha(), 1.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(yellowWidth(), bar->progress() * Bar::WIDTH, 0.5f);
        seconds(0.4);
    }
    // Frozen by the last answer: the bar keeps its time and the flash its width.
    bar->stopCountDown();
    const float frozen = bar->progress();
    EXPECT_NEAR(yellowWidth(), frozen * Bar::WIDTH, 0.5f);
    seconds(1.0);
    EXPECT_FLOAT_EQ(bar->progress(), frozen);
    EXPECT_FALSE(bar->progressbar()->isAnimating());
    EXPECT_EQ(countDownsOut, 0);

    // A reset also ends the flash at once, so a replay does not begin with yellow left over from
    // the last round.
    bar->resetCountDown();
    EXPECT_FLOAT_EQ(bar->progress(), 1.0f);
    EXPECT_FALSE(bar->yellowBar()->visible());
    EXPECT_FLOAT_EQ(bar->yellowBar()->alpha(), 0.0f);
}

TEST_F(GameTimeCountDownTest, DrawsTheStripUnderItsFrameWithTheFlashOverTheRest) {
    // The bar's x is its middle, so the strip begins 117 units to the left of it; y runs through
    // the middle of its height. The stage is captured at scale 1, so these units are also pixels.
    const int left = 320 - 117;
    const int y = 240 - 135;
    // Runs a frame first, so that the latest changes are drawn before the capture. The picture is
    // saved only when DUVA_SHOTS names a folder.
    const auto shot = [this](const char* name) {
        frames();
        std::shared_ptr<platform::Bitmap> bitmap = host->renderer().captureStage(1.0f);
        if (bitmap && std::getenv("DUVA_SHOTS"))
            bitmap->savePng(std::filesystem::path(std::getenv("DUVA_SHOTS")) / name);
        return bitmap;
    };
    bar->fadeIn(true);
    // Lets the fade-in finish, as a half-transparent bar would give other colours.
    seconds(0.8);
    countDownFor(10.8);
    const std::shared_ptr<platform::Bitmap> green = shot("timebar-green.png");
    ASSERT_TRUE(green);
    // At half time the strip ends near x 320. The point 20 units in lies on it and the one 200
    // units in lies on the bare background. Pixels are read as RGBA with red in the top byte.
    const std::uint32_t strip = green->getPixel(left + 20, y);
    EXPECT_GT((strip >> 16) & 0xFF, (strip >> 24) & 0xFF);  // more green than red
    EXPECT_TRUE(widgettest::pixelIs(*green, left + 200, y, 0x30343AFF, 8));
    // The frame lies 2 units around the strip.
    EXPECT_GT((green->getPixel(320, y - 10) >> 8) & 0xFF, 0x70u);

    bar->addTimeBonus();
    // Stopping at once freezes the width, so the frame run before the capture does not move the
    // edge measured below.
    bar->stopCountDown();
    const std::shared_ptr<platform::Bitmap> flashed = shot("timebar-bonus.png");
    ASSERT_TRUE(flashed);
    // The yellow flash covers the strip up to what is left, and no further.
    const int end = left + int(bar->progress() * Bar::WIDTH);
    EXPECT_TRUE(widgettest::pixelIs(*flashed, left + 20, y, 0xFFE040FF, 24));
    // Points 4 pixels inside and 6 pixels outside the edge leave little room for a wrong width.
    EXPECT_TRUE(widgettest::pixelIs(*flashed, end - 4, y, 0xFFE040FF, 24));
    EXPECT_TRUE(widgettest::pixelIs(*flashed, end + 6, y, 0x30343AFF, 8));
}

TEST_F(GameTimeCountDownTest, DestroyLeavesNothingOnEitherClock) {
    bar->fadeIn(true);
    bar->startCountUp();
    seconds(3.1);
    bar->startCountDown();
    seconds(17.0);
    bar->addTimeBonus();
    // The addresses are taken before destroy() and serve only as keys for the two clocks; they are
    // never followed.
    const void* owners[] = {bar.get(), bar->progressbar().get(), bar->strip().get(), bar->yellowBar().get()};
    bar->destroy();
    for (const void* owner : owners) {
        // The bar's parts may run on the animation clock or on the tween engine, so both are asked
        // about each of them.
        EXPECT_FALSE(host->animationClock().containsTweens(owner));
        EXPECT_FALSE(host->tweenEngine().isTweening(owner));
    }
    frames(360);
    EXPECT_EQ(countDownsOut, 0);
}

}  // namespace
