/*
 * Drives SoundManager by hand and checks what it reports. Sound time moves only by the seconds
 * passed to update, so ends, positions and volume tweens can be checked at chosen moments without
 * waiting. The sounds come from the generated WAV and MP3 bytes, and the ids of ended sounds are
 * gathered through the onSoundEnd listener. A test therefore adds a sound, plays it, steps the
 * clock and then looks at the state and the list of ends.
 */
#include "platform/sound/SoundManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SoundFixtures.h"

using platform::SoundData;
using platform::SoundManager;

namespace {

// The WAV's length is exact, which lets the tests place an end within a hundredth of a second.
std::shared_ptr<SoundData> wav(double seconds, const char* name = "tone") {
    auto bytes = soundtest::makeWav(seconds);
    return SoundData::decode(bytes.data(), bytes.size(), name);
}

// A manager with the ends it raised.
struct Fixture {
    SoundManager sound;
    std::vector<std::string> ended;
    Fixture() {
        // The listener keeps this fixture's address, so a Fixture must stay where it was built and
        // not be copied or moved.
        sound.onSoundEnd.add([this](const std::string& id) { ended.push_back(id); });
    }
};

}  // namespace

TEST(SoundData, DecodesWavAndMp3WithTheirLengthAndRefusesGarbage) {
    auto exact = wav(0.5);
    ASSERT_TRUE(exact);
    EXPECT_NEAR(exact->lengthSeconds(), 0.5, 0.001);
    EXPECT_EQ(exact->name(), "tone");

    auto bytes = soundtest::makeMp3(0.4);
    auto mp3 = SoundData::decode(bytes.data(), bytes.size(), "click");
    ASSERT_TRUE(mp3);
    // The encoder pads by up to a few frames of 1152 samples.
    EXPECT_GE(mp3->lengthSeconds(), 0.39);
    // One frame lasts 1152 / 44100, about 0.026 s, so the limit allows roughly three frames of
    // padding.
    EXPECT_LT(mp3->lengthSeconds(), 0.48);

    const std::uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    EXPECT_FALSE(SoundData::decode(garbage, sizeof garbage, "bad"));
    EXPECT_FALSE(SoundData::decode(nullptr, 0, "none"));
}

TEST(SoundManager, EndsOnTheFrameClockAfterItsLoops) {
    // loops counts the passes after the first: 2 loops of a 0.5 s sound make three passes, 1.5 s
    // in all. A negative endedBy marks the sound that must not end.
    struct Case {
        int loops;
        double stillPlayingAt, endedBy;
    } cases[] = {
        {0, 0.49, 0.51},
        {2, 1.49, 1.51},
        {SoundManager::LOOP_FOREVER, 30.0, -1},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.sound.addSound("a", wav(0.5), SoundManager::EFFECTS_GROUP, c.loops);
        ASSERT_TRUE(f.sound.play("a"));
        double t = 0.0;
        // Small steps, as frames would give. The loop stops just short of stillPlayingAt, and t
        // keeps the time really spent so that the update below can land exactly on endedBy.
        while (t + 0.01 < c.stillPlayingAt) {
            f.sound.update(0.01);
            t += 0.01;
        }
        EXPECT_TRUE(f.sound.isPlaying("a")) << "loops " << c.loops;
        EXPECT_TRUE(f.ended.empty());
        if (c.endedBy < 0) continue;
        f.sound.update(c.endedBy - t);
        EXPECT_FALSE(f.sound.isPlaying("a")) << "loops " << c.loops;
        EXPECT_EQ(f.ended, (std::vector<std::string>{"a"}));
        // More time after the end must not raise it a second time.
        f.sound.update(1.0);
        EXPECT_EQ(f.ended.size(), 1u);
    }
}

TEST(SoundManager, PositionRunsWithinEachPassAndPlayOverridesLoops) {
    Fixture f;
    f.sound.addSound("a", wav(0.5), SoundManager::EFFECTS_GROUP, 0);
    // One extra pass replaces the sound's own count of 0, so this play lasts 1 s. After 0.7 s the
    // position is 0.7 - 0.5 = 0.2, in the second pass.
    f.sound.play("a", 1);
    f.sound.update(0.2);
    EXPECT_NEAR(f.sound.position("a"), 0.2, 1e-9);
    f.sound.update(0.5);
    EXPECT_NEAR(f.sound.position("a"), 0.2, 1e-9);
    EXPECT_TRUE(f.sound.isPlaying("a"));
    // Restarting goes back to the start and raises no end.
    f.sound.play("a");
    EXPECT_EQ(f.sound.position("a"), 0.0);
    EXPECT_TRUE(f.ended.empty());
    // The plain play went back to the sound's own 0 loops, so 0.6 s is enough to end it. Had the
    // earlier extra pass survived, it would still be playing.
    f.sound.update(0.6);
    EXPECT_EQ(f.ended, (std::vector<std::string>{"a"}));
    EXPECT_EQ(f.sound.position("a"), 0.0);
}

TEST(SoundManager, HeardVolumeIsSoundTimesGroupTimesMaster) {
    SoundManager sound;
    sound.addSound("music", wav(0.5), SoundManager::MUSIC_GROUP, -1, 0.7);
    // Naming a group that does not exist yet creates it, at the default group volume.
    sound.addSound("vo", wav(0.5), "voSoundGroup", 0, 1.0);
    EXPECT_TRUE(sound.hasGroup("voSoundGroup"));
    sound.setGroupVolume(SoundManager::MUSIC_GROUP, 0.25);
    sound.setMasterVolume(0.85);
    // 0.7 * 0.25 * 0.85 = 0.14875.
    EXPECT_NEAR(sound.heardVolume("music"), 0.7 * 0.25 * 0.85, 1e-12);
    EXPECT_NEAR(sound.heardVolume("vo"), SoundManager::DEFAULT_GROUP_VOLUME * 0.85, 1e-12);
    sound.setMuted(true);
    EXPECT_EQ(sound.heardVolume("music"), 0.0);
    sound.setMuted(false);
    // A volume above 1 is clamped to 1, while a volume passed to play replaces the stored one.
    sound.setVolume("music", 3.0);
    EXPECT_EQ(sound.volume("music"), 1.0);
    sound.play("music", {}, 0.5);
    EXPECT_EQ(sound.volume("music"), 0.5);
}

TEST(SoundManager, StopRemoveAndRemoveAllEachRaiseOneEndPerPlay) {
    Fixture f;
    f.sound.addSound("a", wav(0.5));
    f.sound.addSound("b", wav(0.5));
    f.sound.addSound("c", wav(0.5));

    f.sound.stop("a");  // not playing: nothing
    EXPECT_TRUE(f.ended.empty());
    f.sound.play("a");
    f.sound.stop("a");
    EXPECT_EQ(f.ended, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(f.sound.isPlaying("a"));

    f.sound.play("b");
    // Removing a sound while it plays counts as its end, just as stop does.
    f.sound.removeSound("b");
    EXPECT_FALSE(f.sound.hasSound("b"));
    f.sound.play("a");
    f.sound.play("c");
    f.sound.removeAll();
    // Four plays, four ends: a from stop, b from its removal, then a and c from removeAll.
    EXPECT_EQ(f.ended, (std::vector<std::string>{"a", "b", "a", "c"}));
    EXPECT_FALSE(f.sound.hasSound("a"));
    f.sound.update(1.0);
    EXPECT_EQ(f.ended.size(), 4u);
    EXPECT_FALSE(f.sound.play("a"));
}

TEST(SoundManager, ASoundThatCannotPlayEndsOnTheNextUpdateOnly) {
    Fixture f;
    f.sound.addSound("empty", nullptr);
    f.sound.onSoundEnd.add([&](const std::string& id) {
        // A listener may drop the sound that just ended.
        f.sound.removeSound(id);
    });
    // play accepts a sound without data, yet nothing runs. Its end waits for the next update
    // instead of being raised inside play, and an update of 0 seconds is enough to deliver it.
    EXPECT_TRUE(f.sound.play("empty"));
    EXPECT_FALSE(f.sound.isPlaying("empty"));
    EXPECT_TRUE(f.ended.empty());
    f.sound.update(0.0);
    EXPECT_EQ(f.ended, (std::vector<std::string>{"empty"}));
    EXPECT_FALSE(f.sound.hasSound("empty"));
    // The removal inside the listener must neither disturb the update in progress nor raise
    // another end.
    f.sound.update(0.1);
    EXPECT_EQ(f.ended.size(), 1u);
}

TEST(SoundManager, VolumeTweensInterpolateAndCompleteOnlyWhenTheyRunOut) {
    Fixture f;
    f.sound.addSound("music", wav(2.0), SoundManager::MUSIC_GROUP, -1, 0.0);
    // Tweens that may finish add 1, the two that must not add 10 and 100, so a wrong total tells
    // which callback ran.
    int done = 0;
    // Neither a sound that is not playing nor an unknown one tweens.
    f.sound.tweenVolume("music", 1.0, 0.5, [&] { ++done; });
    f.sound.tweenVolume("ghost", 1.0, 0.5, [&] { ++done; });
    f.sound.update(1.0);
    EXPECT_EQ(f.sound.volume("music"), 0.0);

    f.sound.play("music");
    f.sound.tweenVolume("music", 0.7, 1.0, [&] { ++done; });
    f.sound.update(0.5);
    EXPECT_NEAR(f.sound.volume("music"), 0.35, 1e-9);
    // Only 0.5 s of the tween is left, so this step overshoots. The volume must stop exactly at
    // the target and the callback must run once.
    f.sound.update(0.6);
    EXPECT_NEAR(f.sound.volume("music"), 0.7, 1e-12);
    EXPECT_EQ(done, 1);

    // A replaced tween and a tween of a sound that stops never complete.
    f.sound.tweenVolume("music", 0.0, 1.0, [&] { done += 10; });
    f.sound.tweenVolume("music", 0.2, 1.0, [&] { done += 100; });
    f.sound.update(0.5);
    f.sound.stop("music");
    f.sound.update(1.0);
    EXPECT_EQ(done, 1);

    // Fade out, then stop from the completion, as a cross-fade does.
    f.sound.play("music", {}, 1.0);
    // The callback runs during update and stops the very sound whose tween has just finished, so
    // the manager has to cope with that change while it is still updating.
    f.sound.tweenVolume("music", 0.0, 1.0, [&] { f.sound.stop("music"); });
    f.sound.update(1.0);
    EXPECT_FALSE(f.sound.isPlaying("music"));
    // One end comes from the direct stop, the other from the stop in the completion callback.
    EXPECT_EQ(f.ended, (std::vector<std::string>{"music", "music"}));

    // A group's volume tweens even though no sound of the group is playing. From 1.0 to 0.25, the
    // halfway value is 0.625.
    f.sound.tweenGroupVolume(SoundManager::EFFECTS_GROUP, 0.25, 0.5, [&] { ++done; });
    f.sound.update(0.25);
    EXPECT_NEAR(f.sound.groupVolume(SoundManager::EFFECTS_GROUP), 0.625, 1e-9);
    f.sound.update(0.25);
    EXPECT_NEAR(f.sound.groupVolume(SoundManager::EFFECTS_GROUP), 0.25, 1e-12);
    EXPECT_EQ(done, 2);
}

TEST(SoundManager, PauseHoldsTheClockOfEverySoundIncludingNewOnes) {
    Fixture f;
    f.sound.addSound("a", wav(0.5));
    f.sound.addSound("b", wav(0.5));
    f.sound.play("a");
    f.sound.update(0.2);
    f.sound.pauseAll();
    // A sound started during the pause is held at 0 as well, so the 5 s that follow pass for
    // neither sound.
    f.sound.play("b");
    f.sound.update(5.0);
    EXPECT_NEAR(f.sound.position("a"), 0.2, 1e-9);
    EXPECT_EQ(f.sound.position("b"), 0.0);
    EXPECT_TRUE(f.ended.empty());
    f.sound.resumeAll();
    f.sound.update(0.2);
    EXPECT_NEAR(f.sound.position("a"), 0.4, 1e-9);
    EXPECT_NEAR(f.sound.position("b"), 0.2, 1e-9);

    // Pausing one sound holds it at 0.4 while b catches up to 0.4. After the resume, 0.11 s takes
    // both past 0.5 in the same update, which must raise both ends.
    f.sound.pause("a");
    f.sound.update(0.2);
    EXPECT_EQ(f.ended, (std::vector<std::string>{}));
    EXPECT_NEAR(f.sound.position("b"), 0.4, 1e-9);
    f.sound.resume("a");
    f.sound.update(0.11);
    EXPECT_EQ(f.ended, (std::vector<std::string>{"a", "b"}));
}

TEST(SoundManager, ManySoundsAtOnceAllPlay) {
    Fixture f;
    // All forty sounds share one decoded SoundData, so each needs a playback of its own.
    auto data = wav(0.3);
    for (int i = 0; i < 40; ++i) {
        f.sound.addSound("s" + std::to_string(i), data);
        f.sound.play("s" + std::to_string(i));
    }
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(f.sound.isPlaying("s" + std::to_string(i)));
    f.sound.update(0.31);
    EXPECT_EQ(f.ended.size(), 40u);
    EXPECT_FALSE(f.sound.driverName().empty());
}

TEST(SoundManager, StartsAreReportedOnlyForPlaysThatRunAndSoundsAreListedWithTheirGroups) {
    Fixture f;
    std::vector<std::string> started;
    f.sound.onSoundStart.add([&](const std::string& id) { started.push_back(id); });
    f.sound.addSound("music", wav(0.5), SoundManager::MUSIC_GROUP);
    f.sound.addSound("click", wav(0.5));
    f.sound.addSound("broken", nullptr);
    f.sound.play("music");
    f.sound.play("click");
    f.sound.play("click");
    f.sound.play("broken");
    // Restarting click reports a second start, while the sound without data reports none although
    // it was played.
    EXPECT_EQ(started, (std::vector<std::string>{"music", "click", "click"}));
    // The ids come back in alphabetical order, not in the order they were added.
    EXPECT_EQ(f.sound.soundIds(), (std::vector<std::string>{"broken", "click", "music"}));
    EXPECT_EQ(f.sound.groupOf("music"), SoundManager::MUSIC_GROUP);
    EXPECT_EQ(f.sound.groupOf("click"), SoundManager::EFFECTS_GROUP);
    // An unknown id gives an empty group name rather than an error.
    EXPECT_EQ(f.sound.groupOf("none"), "");
}
