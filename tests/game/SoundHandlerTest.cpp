#include "application/framework/sound/SoundHandler.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "platform/sound/SoundData.h"
#include "platform/sound/SoundManager.h"
#include "platform/tween/TweenEngine.h"

#include "tests/support/SilentSound.h"

namespace {

using testsupport::silence;

// The service on a sound manager and tween engine of its own; the "state asset manager" is a map.
class SoundHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        library["vo_a"] = silence(2.0, "vo_a");
        library["vo_b"] = silence(3.0, "vo_b");
        library["loop_a"] = silence(1.5, "loop_a");
        library["loop_b"] = silence(1.5, "loop_b");
        handler = std::make_unique<SoundHandler>(SingletonEnforcer{}, manager, tweens, [this](const std::string& id) {
            auto it = library.find(id);
            return it == library.end() ? nullptr : it->second;
        });
        handler->onVOEnd.add([this](const std::string& id) { ended.push_back(id); });
    }
    void TearDown() override { handler.reset(); }

    // Frames of 1/60 s, in the host's order: tweens, then sound bookkeeping.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) {
            tweens.update(1.0 / 60.0);
            manager.update(1.0 / 60.0);
        }
    }
    double group(const std::string& id) const { return manager.groupVolume(id); }

    platform::SoundManager manager;
    platform::TweenEngine tweens;
    std::map<std::string, std::shared_ptr<platform::SoundData>> library;
    std::unique_ptr<SoundHandler> handler;
    std::vector<std::string> ended;
};

TEST_F(SoundHandlerTest, VoiceOverDucksTheOtherGroupsUntilItEnds) {
    EXPECT_DOUBLE_EQ(manager.masterVolume(), 0.85);
    EXPECT_FALSE(handler->isPlayingVO());
    EXPECT_EQ(handler->currentVOSound(), nullptr);
    handler->playBackgroundMusic("loop_a");
    seconds(1.0);
    EXPECT_NEAR(manager.heardVolume("loop_a"), 0.7 * 1.0 * 0.85, 1e-6);

    handler->playVO("vo_a");
    EXPECT_TRUE(handler->isPlayingVO());
    EXPECT_EQ(handler->currentVOSound(), library["vo_a"]);
    seconds(0.5);
    for (const std::string* g :
         {&SoundHandler::SEA_SOUNDGROUP, &SoundHandler::FX_SOUNDGROUP, &SoundHandler::PROXIMITY_SOUNDGROUP})
        EXPECT_NEAR(group(*g), 0.25, 1e-6) << *g;
    EXPECT_NEAR(manager.heardVolume("loop_a"), 0.7 * 0.25 * 0.85, 1e-6);
    EXPECT_NEAR(manager.volume("vo_a"), 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(group(SoundHandler::VO_SOUNDGROUP), platform::SoundManager::DEFAULT_GROUP_VOLUME);

    seconds(1.6);  // the voice-over's 2 s are over
    EXPECT_EQ(ended, std::vector<std::string>{"vo_a"});
    EXPECT_FALSE(handler->isPlayingVO());
    seconds(0.5);
    EXPECT_NEAR(group(SoundHandler::SEA_SOUNDGROUP), 0.7, 1e-6);
    EXPECT_NEAR(group(SoundHandler::FX_SOUNDGROUP), 1.0, 1e-6);
    EXPECT_NEAR(group(SoundHandler::PROXIMITY_SOUNDGROUP), 0.7, 1e-6);
    EXPECT_NEAR(manager.heardVolume("loop_a"), 0.7 * 0.7 * 0.85, 1e-6);
}

TEST_F(SoundHandlerTest, ASecondVoiceOverReplacesTheFirstAndOnlyItsEndCounts) {
    handler->playVO("vo_a");
    seconds(0.2);
    handler->playVO("vo_b");
    seconds(0.9);
    EXPECT_TRUE(manager.isPlaying("vo_a"));
    seconds(0.2);
    // Faded out over 1 s, then stopped; its end is not the current one's.
    EXPECT_FALSE(manager.isPlaying("vo_a"));
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(handler->isPlayingVO());
    seconds(2.0);
    EXPECT_EQ(ended, std::vector<std::string>{"vo_b"});
}

TEST_F(SoundHandlerTest, VoiceOverThatCannotPlayOrIsRemovedStillEnds) {
    // Not in the asset manager: an empty sound, which ends on the next frame and never inside the call.
    handler->playVO("vo_missing");
    EXPECT_TRUE(ended.empty());
    seconds(1.0 / 60.0);
    EXPECT_EQ(ended, std::vector<std::string>{"vo_missing"});
    EXPECT_FALSE(handler->isPlayingVO());

    // Removed at a switch while it plays: no ducking is left behind.
    ended.clear();
    handler->playVO("vo_a");
    seconds(0.5);
    ASSERT_NEAR(group(SoundHandler::SEA_SOUNDGROUP), 0.25, 1e-6);
    handler->removeAllSounds();
    EXPECT_EQ(ended, std::vector<std::string>{"vo_a"});
    EXPECT_FALSE(handler->isPlayingVO());
    seconds(0.5);
    EXPECT_NEAR(group(SoundHandler::SEA_SOUNDGROUP), 0.7, 1e-6);
    EXPECT_NEAR(group(SoundHandler::FX_SOUNDGROUP), 1.0, 1e-6);

    // Removed on its own before its play could even start.
    ended.clear();
    handler->playVO("vo_missing");
    handler->removeSound("vo_missing");
    EXPECT_EQ(ended, std::vector<std::string>{"vo_missing"});
    seconds(0.1);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(SoundHandlerTest, EffectsDoNotRestartWhilePlayingUnlessAsked) {
    handler->addSound("click", silence(0.4, "click"));
    handler->playSound("unknown");  // nothing registered: nothing happens
    handler->playSound("click");
    seconds(0.2);
    handler->playSound("click");
    EXPECT_NEAR(manager.position("click"), 0.2, 0.02);
    handler->playSound("click", true);
    EXPECT_NEAR(manager.position("click"), 0.0, 1e-9);
}

TEST_F(SoundHandlerTest, MusicCrossFadesAndComesBackWhenStopped) {
    handler->playBackgroundMusic("loop_a");
    seconds(1.0);
    handler->playBackgroundMusic("loop_a");
    EXPECT_NEAR(manager.volume("loop_a"), 0.7, 1e-6);  // not restarted while it plays

    handler->playBackgroundMusic("loop_b");
    seconds(0.5);
    EXPECT_GT(manager.volume("loop_a"), 0.0);
    EXPECT_GT(manager.volume("loop_b"), 0.0);
    seconds(0.6);
    EXPECT_FALSE(manager.isPlaying("loop_a"));
    EXPECT_NEAR(manager.volume("loop_b"), 0.7, 1e-6);
    EXPECT_EQ(handler->currentMusicId(), "loop_b");

    handler->stopSound("loop_b");
    handler->playBackgroundMusic("loop_b");
    EXPECT_TRUE(manager.isPlaying("loop_b"));
    seconds(1.0);
    EXPECT_NEAR(manager.volume("loop_b"), 0.7, 1e-6);

    // After a switch removed everything, the same track registers again and plays.
    handler->removeAllSounds();
    handler->playBackgroundMusic("loop_b");
    EXPECT_TRUE(manager.isPlaying("loop_b"));
}

TEST_F(SoundHandlerTest, RemovingAllSoundsCutsAFadeOutShort) {
    handler->addSound("click", silence(0.4, "click"));
    handler->fadeOutAndRemoveAllSounds(1.0);
    seconds(0.5);
    EXPECT_LT(manager.masterVolume(), 0.85);
    handler->removeAllSounds();
    EXPECT_DOUBLE_EQ(manager.masterVolume(), 0.85);
    EXPECT_FALSE(manager.hasSound("click"));
    handler->addSound("click", silence(0.4, "click"));
    seconds(1.0);
    // The cut fade neither lowers the volume again nor removes the new sound.
    EXPECT_DOUBLE_EQ(manager.masterVolume(), 0.85);
    EXPECT_TRUE(manager.hasSound("click"));

    handler->fadeOutAndRemoveAllSounds(0.5);
    seconds(0.6);
    EXPECT_FALSE(manager.hasSound("click"));
    EXPECT_DOUBLE_EQ(manager.masterVolume(), 0.85);
}

}  // namespace
