/*
 * Exercises an avatar through its public calls: slots, hair, colours, moods, hit tests, rejected
 * calls and teardown. Some changes take effect at once, others through tweens and clips that move
 * only as frames() and seconds() step the host, so tests check state right after a call and again
 * after time has passed. Slots depend on each other: a hat switches the hair picture, and
 * lower-body clothes decide whether the underwear shows. The fixture's fixed random value makes
 * the rest between mood runs predictable.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "CharacterFixture.h"
#include "application/data/UserData.h"

using charactertest::CharacterTest;

namespace {

std::string clothesName(const ClothesData& row) { return Character::getTextureNameFromClothesData(row); }

// Reads the slot's visibility flag alone, so a part waiting to fade out still counts as shown. The
// image is dereferenced, so slot must be a valid one.
bool shown(const Character& avatar, int slot) { return avatar.getPartImage(slot)->visible(); }

}  // namespace

TEST_F(CharacterTest, NewPlayerWearsTheDefaultLookStandingStill) {
    auto avatar = makeAvatar();
    EXPECT_EQ(avatar->bodycolor(), 0xD0B6A3u);
    EXPECT_EQ(avatar->body()->color(), 0xD0B6A3u);
    EXPECT_EQ(avatar->haircolor(), 0x64524Cu);
    EXPECT_EQ(avatar->getPartImage(Character::HAIR)->color(), 0x64524Cu);
    EXPECT_TRUE(shown(*avatar, Character::HAIR));
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_0");
    EXPECT_TRUE(shown(*avatar, Character::UNDERWEAR));
    // The slots from LEGS up are the clothes; hair and underwear lie outside this range.
    for (int slot = Character::LEGS; slot < Character::NUM_SLOTS; ++slot) EXPECT_FALSE(shown(*avatar, slot)) << slot;
    EXPECT_EQ(avatar->mood(), Character::MOOD_STANDARD);
    EXPECT_GT(avatar->moodClip()->numFrames(), 1);
    EXPECT_FALSE(avatar->isMoodPlaying());
    frames(30);
    EXPECT_EQ(avatar->moodClip()->currentFrame(), 0);
    // The pivot is the centre of the canvas every picture lies on.
    const platform::Rectangle box = avatar->pictureBounds();
    EXPECT_FLOAT_EQ(box.width, 220.0f);
    EXPECT_FLOAT_EQ(box.height, 354.0f);
    EXPECT_FLOAT_EQ(avatar->pivotX(), 110.0f);
    EXPECT_FLOAT_EQ(avatar->pivotY(), 177.0f);
}

TEST_F(CharacterTest, LegsAndBottomsExcludeEachOther) {
    auto avatar = makeAvatar();
    // The underwear gives way to BOTTOM and BOTTOM_OVER but not to LEGS, and setting one of these
    // three slots takes off whichever of the others is worn.
    avatar->setPart(Character::BOTTOM, clothesName(firstOfType(Character::BOTTOM)));
    EXPECT_TRUE(shown(*avatar, Character::BOTTOM));
    EXPECT_FALSE(shown(*avatar, Character::UNDERWEAR));

    avatar->setPart(Character::LEGS, clothesName(firstOfType(Character::LEGS)));
    EXPECT_FALSE(shown(*avatar, Character::BOTTOM));
    EXPECT_TRUE(shown(*avatar, Character::UNDERWEAR));
    EXPECT_TRUE(shown(*avatar, Character::LEGS));
    // A hidden slot still has bounds, but empty ones; a slot number out of range gives no
    // rectangle at all.
    EXPECT_TRUE(avatar->getPartBounds(Character::BOTTOM)->isEmpty());

    avatar->setPart(Character::BOTTOM_OVER, clothesName(firstOfType(Character::BOTTOM_OVER)));
    EXPECT_FALSE(shown(*avatar, Character::LEGS));
    EXPECT_FALSE(shown(*avatar, Character::UNDERWEAR));

    avatar->setPart(Character::BOTTOM, clothesName(firstOfType(Character::BOTTOM)));
    EXPECT_FALSE(shown(*avatar, Character::BOTTOM_OVER));
    EXPECT_FALSE(shown(*avatar, Character::UNDERWEAR));
    avatar->hidePart(Character::BOTTOM);
    EXPECT_TRUE(shown(*avatar, Character::UNDERWEAR));
}

TEST_F(CharacterTest, HatCutsTheHairWhileItsNameAndBoundsStayPlain) {
    auto avatar = makeAvatar();
    const platform::Rectangle plainBounds = *avatar->getPartBounds(Character::HAIR);
    avatar->setPart(Character::HAT, clothesName(firstOfType(Character::HAT)));
    // Two names are kept: the shown one ends in _cut under a hat, while the part's own name stays
    // plain so that the full style can return.
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_0_cut");
    EXPECT_EQ(*avatar->getPartTextureName(Character::HAIR), "hair/hair_0");

    // A style set under the hat shows cut at once, bounded by its plain picture.
    avatar->setHair("hair/hair_3");
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_3_cut");
    EXPECT_EQ(avatar->hairTextureName(), "hair/hair_3");
    EXPECT_GT(avatar->hairBounds().height, plainBounds.height);

    avatar->hidePart(Character::HAT);
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_3");

    avatar->setPart(Character::HAT, clothesName(firstOfType(Character::HAT)));
    avatar->fadeOutToHidePart(Character::HAT, 0.2);
    // The hair goes back at the call, the hat after its delay and fade.
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_3");
    EXPECT_TRUE(shown(*avatar, Character::HAT));
    seconds(0.6);
    EXPECT_FALSE(shown(*avatar, Character::HAT));
    // The fade leaves alpha at 1 on the hidden image; otherwise the next part set in this slot
    // could stay transparent.
    EXPECT_FLOAT_EQ(avatar->getPartImage(Character::HAT)->alpha(), 1.0f);
}

TEST_F(CharacterTest, AnotherRecordGivesExactlyItsLook) {
    auto avatar = makeAvatar();
    const ClothesData& legs = firstOfType(Character::LEGS);
    const ClothesData& hat = firstOfType(Character::HAT);
    // Legs and hat are put on first so that the record below, which names neither, has something
    // to clear.
    avatar->setPartByLibraryUID(legs.libraryUID);
    avatar->setPartByLibraryUID(hat.libraryUID);

    UserCharacterSettings other;
    other.characterSettings = CharacterSettings{};
    other.characterSettings->hairstyle = CharacterSettings::NO_HAIR;
    other.characterSettings->bodycolor = 0x112233;
    other.characterSettings->haircolor = -1;
    other.characterSettings->mood = Character::MOOD_CAT;
    other.clothesSettings = ClothesSettings{};
    const ClothesData& top = firstOfType(Character::TOP);
    other.clothesSettings->setUid(Character::TOP, top.libraryUID);
    avatar->buildFromSaved(other);

    EXPECT_FALSE(shown(*avatar, Character::HAIR));
    EXPECT_FALSE(shown(*avatar, Character::LEGS));
    EXPECT_FALSE(shown(*avatar, Character::HAT));
    EXPECT_TRUE(shown(*avatar, Character::TOP));
    EXPECT_EQ(avatar->topTextureName(), clothesName(top));
    EXPECT_EQ(avatar->bodycolor(), 0x112233u);
    EXPECT_EQ(avatar->haircolor(), 0x64524Cu) << "a negative colour keeps the current one";
    EXPECT_EQ(avatar->mood(), Character::MOOD_CAT);
    EXPECT_FALSE(avatar->isMoodPlaying());

    // A saved legs item comes back on a rebuild; taking all clothes off removes it like the rest.
    UserData::getInstance().saveClothesSettingsParam("legs", legs.libraryUID);
    // Without an argument the current player's record is used, so the hair hidden by the other
    // record returns along with the legs.
    avatar->buildFromSaved();
    EXPECT_TRUE(shown(*avatar, Character::LEGS));
    EXPECT_TRUE(shown(*avatar, Character::HAIR));
    avatar->hideAllClothes();
    for (int slot = Character::LEGS; slot < Character::NUM_SLOTS; ++slot) EXPECT_FALSE(shown(*avatar, slot)) << slot;
    EXPECT_TRUE(shown(*avatar, Character::UNDERWEAR));
    EXPECT_TRUE(shown(*avatar, Character::HAIR));
}

TEST_F(CharacterTest, ColourTweensRunSideBySideAndEndAtTheColourSetLast) {
    auto avatar = makeAvatar();
    // bodycolor(value) and haircolor(value) start a tween from the present colour; setBodycolor
    // further down changes it at once.
    avatar->bodycolor(0x000000);
    avatar->haircolor(0xFFFFFF);
    EXPECT_EQ(avatar->bodycolor(), 0x000000u) << "the getter gives the target during the tween";
    // A tween of the avatar itself leaves the colour tweens running.
    services->tweens.to(avatar.get(), 0.5, {platform::tweens::x(avatar, 100.0f)});
    frames(1);
    // The first step starts from the saved colour, not from white.
    const float red = avatar->bodyChannels().r;
    // One frame into the fall from 0xD0 (208) to 0, red must lie between 104 and 208: it has
    // moved, but by less than half.
    EXPECT_LT(red, static_cast<float>(0xD0));
    EXPECT_GT(red, 0xD0 * 0.5f);
    // The channels are floats and the picture takes their whole part: a red of 200.7 would be
    // drawn as 200, or 0xC8.
    EXPECT_EQ(avatar->body()->color(), (static_cast<std::uint32_t>(red) << 16) |
                                           (static_cast<std::uint32_t>(avatar->bodyChannels().g) << 8) |
                                           static_cast<std::uint32_t>(avatar->bodyChannels().b));
    // A new target during a tween takes over from the old one, and the 0.4 s below outlast both
    // the body and the hair tween.
    avatar->bodycolor(0x2040FF);
    seconds(0.4);
    EXPECT_EQ(avatar->body()->color(), 0x2040FFu);
    EXPECT_EQ(avatar->getPartImage(Character::HAIR)->color(), 0xFFFFFFu);
    EXPECT_EQ(avatar->bodycolor(), 0x2040FFu);

    // Set at once during a tween: the tween stops and the colour stays.
    avatar->bodycolor(0x000000);
    frames(2);
    avatar->setBodycolor(0x123456);
    // Time passes after the direct change so that a tween left running would show by overwriting
    // 0x123456.
    seconds(0.4);
    EXPECT_EQ(avatar->body()->color(), 0x123456u);
}

TEST_F(CharacterTest, MoodPlaysOnceThenRestsAndNeverRunsTwoCycles) {
    auto avatar = makeAvatar();
    const auto clip = avatar->moodClip();
    const double run = clip->totalTime();
    ASSERT_GT(run, 0.0);
    avatar->animateMood();
    EXPECT_TRUE(services->clock.contains(clip.get()));
    frames(6);
    EXPECT_GT(clip->currentFrame(), 0);
    // The 6 frames took 0.1 s, so run - 0.1 more brings the clip to its end. Had this second call
    // restarted it, 0.1 s would still be left and the avatar would not be resting.
    avatar->animateMood();
    seconds(run - 0.1);
    // Rests 8 x 0.5 s on its first frame, off the clock; a call while resting starts nothing.
    EXPECT_TRUE(avatar->isMoodResting());
    EXPECT_FALSE(services->clock.contains(clip.get()));
    EXPECT_EQ(clip->currentFrame(), 0);
    avatar->animateMood();
    EXPECT_FALSE(services->clock.contains(clip.get()));
    // 8 x 0.5 s is a rest of 4 s: still resting after 3.9 s, running again after 4.1 s.
    seconds(3.9);
    EXPECT_TRUE(avatar->isMoodResting());
    seconds(0.2);
    EXPECT_TRUE(services->clock.contains(clip.get()));

    frames(2);
    // pauseMood holds the current frame and cancels the repeat; 10 s is well past a rest of 4 s,
    // so a pending restart would show.
    avatar->pauseMood();
    const int held = clip->currentFrame();
    seconds(10);
    EXPECT_EQ(clip->currentFrame(), held);
    EXPECT_FALSE(avatar->isMoodPlaying());

    avatar->animateMood();
    frames(2);
    // Unlike pauseMood, hide() rewinds the clip to its first frame as it stops it.
    avatar->hide();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(services->clock.contains(clip.get()));
    seconds(10);
    EXPECT_FALSE(avatar->isMoodPlaying());
}

TEST_F(CharacterTest, ReactionRestartsAndEndsInTheSavedMoodWithoutRest) {
    auto avatar = makeAvatar();
    avatar->beHappy();
    frames(3);
    // A second beHappy during a reaction rewinds it, whereas animateMood during a run leaves the
    // run alone.
    avatar->beHappy();
    const auto happy = avatar->moodClip();
    EXPECT_EQ(avatar->mood(), Character::MOOD_HAPPY);
    EXPECT_EQ(happy->currentFrame(), 0) << "the second reaction starts its run again";
    // Two frames of slack after the run let the clip end and the saved mood take its place.
    seconds(happy->totalTime() + 2.0 / 60.0);
    EXPECT_EQ(avatar->mood(), Character::MOOD_STANDARD);
    EXPECT_NE(avatar->moodClip(), happy);
    // The saved mood's clip is a different object and goes straight onto the clock, without the
    // rest that follows an ordinary run.
    EXPECT_TRUE(services->clock.contains(avatar->moodClip().get()));
    EXPECT_FALSE(avatar->isMoodResting());
}

TEST_F(CharacterTest, HitTestTakesTheHighestVisibleSlotByRectangle) {
    auto avatar = makeAvatar();
    avatar->setPosition(300.0f, 200.0f);
    avatar->setScale(0.5f);
    auto stagePoint = [&](const platform::Rectangle& r) {
        return avatar->localToGlobal({r.x + r.width / 2.0f, r.y + r.height / 2.0f});
    };
    // The texture holds just the cut-out part of a larger canvas. Its frame places the canvas
    // relative to that part, so negating x and y gives where the part lies: a frame x of -40 would
    // mean that the pixels begin at 40. Without a frame the rectangle is empty and the assertion
    // below stops the test.
    const platform::Rectangle pants = avatar->underwear()->texture()->frame()
                                          ? platform::Rectangle{-avatar->underwear()->texture()->frame()->x,
                                                                -avatar->underwear()->texture()->frame()->y,
                                                                avatar->underwear()->texture()->region().width,
                                                                avatar->underwear()->texture()->region().height}
                                          : platform::Rectangle{};
    ASSERT_FALSE(pants.isEmpty());
    EXPECT_EQ(avatar->detectHit(stagePoint(pants)), -1) << "the underwear is never hit";

    const platform::Rectangle hair = avatar->hairBounds();
    EXPECT_EQ(avatar->detectHit(stagePoint(hair)), Character::HAIR);
    avatar->setPart(Character::HAT, clothesName(firstOfType(Character::HAT)));
    const platform::Rectangle hat = avatar->hatBounds();
    // The point one unit below the hair's top edge must lie in both rectangles, or the next checks
    // would not show which slot wins.
    ASSERT_TRUE(hat.contains(hair.x + hair.width / 2.0f, hair.y + 1.0f));
    EXPECT_EQ(avatar->detectHit(avatar->localToGlobal({hair.x + hair.width / 2.0f, hair.y + 1.0f})), Character::HAT);
    avatar->hidePart(Character::HAT);
    EXPECT_EQ(avatar->detectHit(avatar->localToGlobal({hair.x + hair.width / 2.0f, hair.y + 1.0f})), Character::HAIR);
    avatar->hideHair();
    EXPECT_EQ(avatar->detectHit(stagePoint(hair)), -1);
    EXPECT_EQ(avatar->detectHit({-1000.0f, -1000.0f}), -1);
}

TEST_F(CharacterTest, EachSlotChangeEndsThatSlotsFades) {
    auto avatar = makeAvatar();
    const std::string top = clothesName(firstOfType(Character::TOP));
    const std::string otherTop = clothesName(firstOfType(Character::TOP, 1));
    avatar->setPart(Character::TOP, top);
    avatar->fadeOutToHidePart(Character::TOP, 0.1);
    // This comes before the 0.1 s delay has run out. The fade must be cancelled, since it would
    // otherwise hide whatever the slot holds by then.
    avatar->setPart(Character::TOP, otherTop);
    seconds(1.0);
    EXPECT_TRUE(shown(*avatar, Character::TOP)) << "a pending fade-out hid a part put on meanwhile";
    EXPECT_FLOAT_EQ(avatar->getPartImage(Character::TOP)->alpha(), 1.0f);
    EXPECT_EQ(avatar->topTextureName(), otherTop);

    avatar->setPart(Character::TOP, top, true);
    // Five frames leave the fade-in partly done, so hidePart has to both stop it and put alpha
    // back to 1.
    frames(5);
    avatar->hidePart(Character::TOP);
    seconds(1.2);
    EXPECT_FALSE(shown(*avatar, Character::TOP)) << "a fade-in re-showed a slot hidden meanwhile";
    EXPECT_FLOAT_EQ(avatar->getPartImage(Character::TOP)->alpha(), 1.0f);

    // Fading out a hidden slot changes nothing, not even the underwear or the hair.
    avatar->setPart(Character::BOTTOM, clothesName(firstOfType(Character::BOTTOM)));
    avatar->setPart(Character::HAT, clothesName(firstOfType(Character::HAT)));
    // BOTTOM_OVER and TOP are not worn here. Treating this call as a real removal would show the
    // underwear while BOTTOM is still on.
    avatar->fadeOutToHidePart(Character::BOTTOM_OVER, 0.0);
    avatar->fadeOutToHidePart(Character::TOP, 0.0);
    EXPECT_FALSE(shown(*avatar, Character::UNDERWEAR));
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_0_cut");
}

TEST_F(CharacterTest, BadCallsAreTracedAndIgnored) {
    auto avatar = makeAvatar();
    std::vector<std::string> lines;
    // setTraceSink returns the sink it replaces. The new one writes to a local list, so the old
    // sink is put back before that list goes out of scope.
    auto previous = platform::setTraceSink([&lines](std::string_view line) { lines.emplace_back(line); });
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"slot 15", [&] { avatar->setPart(15, clothesName(firstOfType(Character::TOP))); }},
        {"slot -1", [&] { avatar->setPart(-1, "hair/hair_1"); }},
        {"hide slot 40", [&] { avatar->hidePart(40); }},
        {"fade slot -3", [&] { avatar->fadeOutToHidePart(-3, 0.0); }},
        {"unknown uid", [&] { avatar->setPartByLibraryUID(100000); }},
        {"negative uid", [&] { avatar->setPartByLibraryUID(-5); }},
        {"unknown style", [&] { avatar->setHair("hair/hair_12"); }},
        {"picture of another atlas", [&] { avatar->setPart(Character::TOP, "hair/hair_1"); }},
        {"mood 15", [&] { avatar->setMood(15); }},
        {"mood -1", [&] { avatar->setMood(-1); }},
    };
    // The list is emptied before each call, so the one expected line must come from that call
    // alone. The look is checked after every case because they share one avatar, and a change made
    // by one would carry over.
    for (const auto& c : cases) {
        lines.clear();
        c.call();
        EXPECT_EQ(lines.size(), 1u) << c.what;
        EXPECT_FALSE(shown(*avatar, Character::TOP)) << c.what;
        EXPECT_EQ(avatar->hairTextureName(), "hair/hair_0") << c.what;
        EXPECT_EQ(avatar->mood(), Character::MOOD_STANDARD) << c.what;
    }
    platform::setTraceSink(previous);
    EXPECT_FALSE(avatar->getPartBounds(15));
    EXPECT_FALSE(avatar->getPartTextureName(-1));
    EXPECT_EQ(Character::getAtlasByType(4), "clothes_bottom");
    EXPECT_EQ(Character::getAtlasByType(5), "clothes_mid");
    EXPECT_EQ(Character::getAtlasByType(6), "clothes_top");
}

TEST_F(CharacterTest, DestroyLeavesNothingRunningAndTheNamesIntact) {
    auto avatar = makeAvatar();
    const auto clip = avatar->moodClip();
    avatar->animateMood();
    seconds(clip->totalTime() + 0.1);
    ASSERT_TRUE(avatar->isMoodResting());
    // Together with the mood's rest, this leaves hat fades and a colour tween pending, so
    // destroy() has each kind to stop.
    avatar->setPart(Character::HAT, clothesName(firstOfType(Character::HAT)), true);
    avatar->fadeOutToHidePart(Character::HAT, 0.5);
    avatar->bodycolor(0x000000);
    // Held here because destroy() removes the children, and the image is still needed to ask for
    // its tweens.
    const auto hat = avatar->getPartImage(Character::HAT);
    avatar->destroy();
    avatar->destroy();
    EXPECT_FALSE(services->clock.contains(clip.get()));
    // The rest between runs is kept on the clock under the avatar itself, not under the clip.
    EXPECT_FALSE(services->clock.containsTweens(avatar.get())) << "the rest before the next run is still pending";
    EXPECT_FALSE(services->tweens.isTweening(hat.get()));
    EXPECT_EQ(avatar->parent(), nullptr);
    EXPECT_EQ(avatar->numChildren(), 0);
    seconds(2);
    // Later calls do nothing; the shared name lists stay whole for every other avatar.
    avatar->setPart(Character::TOP, clothesName(firstOfType(Character::TOP)));
    avatar->animateMood();
    EXPECT_EQ(Character::partNames[Character::HAT], "hat");
    auto next = makeAvatar();
    EXPECT_EQ(next->numChildren(), 18);
    next->setPartByLibraryUID(firstOfType(Character::HAT).libraryUID);
    EXPECT_TRUE(shown(*next, Character::HAT));

    // An avatar dropped without destroy() leaves callbacks that do nothing.
    next->animateMood();
    next->bodycolor(0x000000);
    next->fadeOutToHidePart(Character::HAT, 0.0);
    // The stage, the made list and next each hold a reference; all three must go for the avatar to
    // end while its callbacks are still waiting. The 10 s then let them come due.
    next->removeFromParent();
    made.pop_back();
    next.reset();
    seconds(10);
}
