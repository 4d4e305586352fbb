/*
 * Exercises a voice-over progress widget against a running host, checking that its bar follows the
 * playing sound and that the widget empties itself when the sound ends. The fixture builds the
 * widget on the host's stage, and each test registers silent clips of known length, starts one
 * through the widget and advances time. Expected progress is the sound manager's position divided
 * by the clip length, so bar and audio are compared at the same moment.
 */
#include "application/components/sound/VOProgress.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/display/Image.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundManager.h"

#include "WidgetHostFixture.h"
#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "tests/support/SilentSound.h"

namespace {

using testsupport::silence;

class VOProgressTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below already use the host's tween
        // engine and stage.
        WidgetHostTest::SetUp();
        sounds = &SoundHandler::getInstance();
        auto fill =
            std::make_shared<ScrollBackground>(host->tweenEngine(), solid(24, 13, 0x3C8CE6FF), 111, 13, true, false);
        auto bar = std::make_shared<ProgressBar>(fill, std::make_shared<platform::Image>(solid(111, 13, 0x2A3440FF)));
        widget = std::make_shared<VOProgress>(host->tweenEngine(), SoundHandler::getInstance(), bar);
        host->stage().addChild(widget);
    }
    void addVO(const std::string& id, double seconds) {
        auto data = silence(seconds, id);
        // ASSERT_TRUE returns from this helper only, which is why it is void; the calling test
        // carries on without the sound registered.
        ASSERT_TRUE(data) << "the test sound did not decode";
        sounds->addSound(id, data, SoundHandler::VO_SOUNDGROUP);
    }
    float progress() const { return widget->progressbar()->progress(); }
    platform::SoundManager& manager() { return host->soundManager(); }

    SoundHandler* sounds = nullptr;
    std::shared_ptr<VOProgress> widget;
};

TEST_F(VOProgressTest, TheBarFollowsTheVoiceOverUntilItEnds) {
    addVO("vo_intro", 1.0);
    widget->addChild(std::make_shared<platform::Image>(solid(10, 10, 0xFFFFFFFF)));  // an owner's icon
    EXPECT_FLOAT_EQ(widget->alpha(), 0.0f);
    widget->playVO("vo_intro");
    widget->progressbar()->startAnimation(0.4f);
    seconds(0.5);
    ASSERT_TRUE(manager().isPlaying("vo_intro"));
    EXPECT_NEAR(progress(), manager().position("vo_intro") / 1.0, 0.02);
    EXPECT_NEAR(progress(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(widget->alpha(), 1.0f);
    EXPECT_TRUE(widget->contains(widget->progressbar().get()));

    std::vector<std::string> ended;
    sounds->onVOEnd.add([&](const std::string& id) { ended.push_back(id); });
    // 0.5 s plus 0.6 s passes the 1.0 s clip length, so the end must have been reported exactly
    // once.
    seconds(0.6);
    EXPECT_EQ(ended, std::vector<std::string>{"vo_intro"});
    EXPECT_FALSE(widget->isTracking());
    EXPECT_EQ(widget->numChildren(), 0) << "the bar and the icon go";
    EXPECT_FALSE(widget->progressbar()->isAnimating());
    // Children go at once, but alpha is checked only after this extra time.
    seconds(0.4);
    EXPECT_FLOAT_EQ(widget->alpha(), 0.0f);
}

TEST_F(VOProgressTest, StopSkipsTheVoiceOverAndNothingWithoutOne) {
    int ends = 0;
    sounds->onVOEnd.add([&](const std::string&) { ++ends; });
    widget->stopVO();
    frames(2);
    EXPECT_EQ(ends, 0);

    addVO("vo_long", 5.0);
    widget->playVO("vo_long");
    seconds(0.5);
    widget->stopVO();
    // No frame is stepped after stopVO(), so the end callback has to fire within the call itself.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(manager().isPlaying("vo_long"));
    EXPECT_FALSE(widget->isTracking());
    EXPECT_EQ(widget->numChildren(), 0);
}

TEST_F(VOProgressTest, AVoiceOverWithoutLengthEndsWithoutProgress) {
    sounds->addSound("vo_empty", silence(0.0, "vo_empty"), SoundHandler::VO_SOUNDGROUP);
    widget->playVO("vo_empty");
    for (int i = 0; i < 5; ++i) {
        frames();
        // Dividing a position by a zero length would give NaN or infinity, so the value is tested
        // after every step, not just at the end.
        EXPECT_TRUE(std::isfinite(progress()));
    }
    EXPECT_FLOAT_EQ(progress(), 0.0f);
    EXPECT_FALSE(widget->isTracking());
    EXPECT_FALSE(sounds->isPlayingVO());
}

TEST_F(VOProgressTest, ASecondShowKeepsFollowingTheFirstVoiceOver) {
    addVO("vo_first", 1.0);
    addVO("vo_second", 2.0);
    widget->playVO("vo_first");
    seconds(0.3);
    widget->playVO("vo_second");
    seconds(0.2);
    ASSERT_TRUE(manager().isPlaying("vo_first")) << "still fading out";
    EXPECT_NEAR(progress(), manager().position("vo_first") / 1.0, 0.02);
    // The first clip is about 0.5 s into 1.0 s, giving 0.5; following the second would give 0.2 /
    // 2.0 = 0.1.
    EXPECT_GT(progress(), 0.4f);
    // The replaced one's end is not the widget's: the current voice-over's end hides it.
    seconds(1.0);
    // The second clip is now about 1.2 s into its 2.0 s; the next second takes it past its end.
    EXPECT_TRUE(widget->isTracking());
    seconds(1.0);
    EXPECT_FALSE(widget->isTracking());
}

}  // namespace
