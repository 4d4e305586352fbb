#include "CharacterFixture.h"

#include "application/data/UserData.h"

#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include <string>

using charactertest::CharacterTest;

namespace {

std::string clothesName(const ClothesData& row) { return Character::getTextureNameFromClothesData(row); }

bool shown(const Character& avatar, int slot) { return avatar.getPartImage(slot)->visible(); }

} // namespace

TEST_F(CharacterTest, NewPlayerWearsTheDefaultLookStandingStill) {
    auto avatar = makeAvatar();
    EXPECT_EQ(avatar->bodycolor(), 0xD0B6A3u);
    EXPECT_EQ(avatar->body()->color(), 0xD0B6A3u);
    EXPECT_EQ(avatar->haircolor(), 0x64524Cu);
    EXPECT_EQ(avatar->getPartImage(Character::HAIR)->color(), 0x64524Cu);
    EXPECT_TRUE(shown(*avatar, Character::HAIR));
    EXPECT_EQ(avatar->getShownTextureName(Character::HAIR), "hair/hair_0");
    EXPECT_TRUE(shown(*avatar, Character::UNDERWEAR));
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
    avatar->setPart(Character::BOTTOM, clothesName(firstOfType(Character::BOTTOM)));
    EXPECT_TRUE(shown(*avatar, Character::BOTTOM));
    EXPECT_FALSE(shown(*avatar, Character::UNDERWEAR));

    avatar->setPart(Character::LEGS, clothesName(firstOfType(Character::LEGS)));
    EXPECT_FALSE(shown(*avatar, Character::BOTTOM));
    EXPECT_TRUE(shown(*avatar, Character::UNDERWEAR));
    EXPECT_TRUE(shown(*avatar, Character::LEGS));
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
    EXPECT_FLOAT_EQ(avatar->getPartImage(Character::HAT)->alpha(), 1.0f);
}
