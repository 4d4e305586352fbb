#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "platform/display/Texture.h"
#include "platform/tween/AnimationClock.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

class MovieClipTest : public RenderFixture {
protected:
    static std::vector<std::shared_ptr<Texture>> frames(int n) {
        std::vector<std::shared_ptr<Texture>> out;
        for (int i = 0; i < n; ++i) out.push_back(solidTexture(10, 10, 0xFF0000FF));
        return out;
    }
};

TEST_F(MovieClipTest, FramesFollowTheClockAndEveryLoopEndReportsComplete) {
    auto textures = frames(4);
    MovieClip clip(textures, 4.0f);  // 0.25 s a frame, 1 s a run
    int completes = 0;
    clip.onComplete.add([&] { ++completes; });

    struct Step {
        double advance;
        int frame;
        int completes;
    } steps[] = {
        {0.2, 0, 0},  {0.05, 1, 0}, {0.49, 2, 0}, {0.25, 3, 0},  // 0.99 s: still the last frame
        {0.01, 0, 1},                                            // the run ends: back to the first, reported
        {2.3, 1, 2},                                             // a long step reports once
    };
    for (const Step& s : steps) {
        clip.advanceTime(s.advance);
        EXPECT_EQ(clip.currentFrame(), s.frame) << "after " << clip.currentTime();
        EXPECT_EQ(completes, s.completes);
        EXPECT_EQ(clip.texture(), textures[static_cast<std::size_t>(s.frame)]);
    }

    // Sixty steps of 1/60 s are exactly one run at twelve frames a second, however the sums round.
    MovieClip twelve(frames(12), 12.0f);
    int ends = 0;
    twelve.onComplete.add([&] { ++ends; });
    for (int i = 0; i < 59; ++i) twelve.advanceTime(1.0 / 60.0);
    EXPECT_EQ(twelve.currentFrame(), 11);
    EXPECT_EQ(ends, 0);
    twelve.advanceTime(1.0 / 60.0);
    EXPECT_EQ(twelve.currentFrame(), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(MovieClipTest, WithoutLoopItStopsOnTheLastFrameOnceAndPlayRestarts) {
    MovieClip clip(frames(3), 10.0f);
    clip.setLoop(false);
    int completes = 0;
    clip.onComplete.add([&] { ++completes; });
    clip.advanceTime(0.5);
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_TRUE(clip.isComplete());
    EXPECT_FALSE(clip.isPlaying());
    clip.advanceTime(0.5);
    EXPECT_EQ(completes, 1);

    clip.play();
    EXPECT_EQ(clip.currentFrame(), 0);
    clip.advanceTime(0.15);
    EXPECT_EQ(clip.currentFrame(), 1);
}

TEST_F(MovieClipTest, PauseHoldsStopRewindsAndFrameDurationsAreOwn) {
    MovieClip clip(frames(3), 10.0f);
    clip.setFrameDuration(1, 0.5);
    EXPECT_DOUBLE_EQ(clip.totalTime(), 0.7);
    clip.advanceTime(0.15);
    EXPECT_EQ(clip.currentFrame(), 1);
    clip.advanceTime(0.4);
    EXPECT_EQ(clip.currentFrame(), 1);  // the long frame is still on
    clip.pause();
    clip.advanceTime(1.0);
    EXPECT_EQ(clip.currentFrame(), 1);
    clip.play();
    clip.advanceTime(0.1);
    EXPECT_EQ(clip.currentFrame(), 2);
    clip.stop();
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_DOUBLE_EQ(clip.currentTime(), 0.0);
    EXPECT_FALSE(clip.isPlaying());

    // A new rate scales every duration alike.
    clip.setFps(20.0f);
    EXPECT_DOUBLE_EQ(clip.frameDuration(0), 0.05);
    EXPECT_DOUBLE_EQ(clip.frameDuration(1), 0.25);
}

TEST_F(MovieClipTest, PlaysOnTheClockUntilTakenOffAtItsEnd) {
    AnimationClock clock;
    auto clip = std::make_shared<MovieClip>(frames(2), 12.0f);
    clip->stop();
    clock.add(clip);
    // As a mood does: play a run, then leave the clock and stand on the first frame.
    clip->play();
    clip->onComplete.add([&] {
        clip->stop();
        clock.remove(clip.get());
    });
    clock.advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 1);
    clock.advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(clock.contains(clip.get()));
    clock.advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 0);
}

TEST_F(MovieClipTest, TrimmedFramesKeepTheClipSizeAndFramesCanChange) {
    auto atlas = solidTexture(40, 40, 0xFFFFFFFF);
    auto full = Texture::subTexture(atlas, {0, 0, 20, 20});
    auto trimmed = Texture::subTexture(atlas, {20, 0, 10, 8}, Rectangle{-5, -6, 20, 20});
    MovieClip clip({full, trimmed}, 10.0f);
    clip.advanceTime(0.1);
    EXPECT_EQ(clip.texture(), trimmed);
    EXPECT_FLOAT_EQ(clip.width(), 20.0f);
    EXPECT_FLOAT_EQ(clip.height(), 20.0f);

    auto extra = Texture::subTexture(atlas, {0, 20, 20, 20});
    clip.addFrameAt(0, extra);  // before the shown frame: the picture stays
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_EQ(clip.texture(), trimmed);
    clip.removeFrameAt(2);
    EXPECT_EQ(clip.numFrames(), 2);
    EXPECT_THROW(clip.removeFrameAt(5), std::out_of_range);

    MovieClip empty({}, 12.0f);  // a missing sequence draws nothing rather than failing
    empty.advanceTime(1.0);
    EXPECT_EQ(empty.numFrames(), 0);
    EXPECT_FLOAT_EQ(empty.width(), 0.0f);
}

}  // namespace
