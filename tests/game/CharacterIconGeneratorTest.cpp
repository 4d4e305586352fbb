/*
 * Checks how player pictures are made: avatars are built from stored records, set side by side in
 * the cells of a strip, drawn, and saved as an up and a down texture per player in UserData. Tests
 * that need given records write the store before they take UserData or build a generator. Results
 * are read back as pixels, since the textures must stay drawable after the generator is destroyed.
 * An avatar lent by the caller survives destroy(), while one from createCharacter() ends with it.
 */
#include "application/states/character/CharacterIconGenerator.h"

#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "CharacterFixture.h"
#include "WidgetHostFixture.h"
#include "application/data/UserData.h"
#include "application/utils/DisplayCapture.h"
#include "tests/support/NewPlayerRecord.h"

using charactertest::CharacterTest;
using widgettest::pixelIs;

namespace {

class IconTest : public CharacterTest {
protected:
    // The picture drawn on its own, at scale 1.
    std::shared_ptr<platform::Bitmap> pixels(const std::shared_ptr<platform::Texture>& texture) {
        // No bounds are passed, so the bitmap takes the picture's own size, and the transparent
        // fill leaves alpha 0 wherever nothing was drawn.
        platform::Image image(texture);
        return DisplayCapture::copyAsBitmapData(services->renderer, image, 1.0f, std::nullopt, true);
    }
    // Two players: B wears no hair and a red body; the current player is A.
    void twoPlayers(nlohmann::json b = testsupport::newPlayerRecord("B")) {
        // Player 0 is current, so index 1 stands for a record other than the current look.
        // writeStore also resets UserData, so a reference taken earlier must be fetched again.
        writeStore({{"version", UserData::DATA_VERSION},
                    {"current", 0},
                    {"users", {testsupport::newPlayerRecord("A"), std::move(b)}}});
    }
};

// Pixels are 0xRRGGBBAA. Each colour byte is halved before it is shifted back, so no bit spills
// into its neighbour, and alpha is kept: 0xF6C85FFF becomes 0x7B642FFF.
std::uint32_t shaded(std::uint32_t rgba) {
    auto half = [rgba](int shift) { return ((rgba >> shift) & 0xFFu) / 2u << shift; };
    return half(24) | half(16) | half(8) | (rgba & 0xFFu);
}

}  // namespace

TEST(IconLowering, HighHatsAndHairLowerTheAvatar) {
    // The values follow from cutting the top to a whole number, scaling by 0.65, cutting again and
    // taking the distance to 38: 50 gives 32.5, then 32, so 6. 58.9 must be cut to 58 first, since
    // 38.285 would give 0 instead of 1. A top of 0 is the exception and lowers nothing.
    const struct {
        double top;
        float down;
    } cases[] = {{50, 6}, {58, 1}, {58.9, 1}, {0, 0}, {59, 0}, {60, 0}, {10, 32}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CharacterIconGenerator::lowering(c.top), c.down) << c.top;
}

TEST_F(IconTest, OnlyPlayersAddedGetPicturesCutFromTheirCell) {
    twoPlayers();
    UserData& user = UserData::getInstance();
    user.addUser();
    ASSERT_EQ(user.numberOfUsers(), 3);
    CharacterIconGenerator generator(*services);
    generator.addCharacter(2, generator.createCharacter(2));
    // Three cells of 115 units, one for each stored player, although just one avatar was added.
    EXPECT_FLOAT_EQ(generator.strip()->clipRect()->width, 345.0f);
    generator.drawIcons();
    generator.destroy();

    EXPECT_FALSE(user.player_icons_up[0]);
    EXPECT_FALSE(user.player_icons_up[1]);
    ASSERT_TRUE(user.player_icons_up[2]);
    ASSERT_TRUE(user.player_icons_down[2]);
    EXPECT_FLOAT_EQ(user.player_icons_up[2]->width(), 115.0f);
    EXPECT_FLOAT_EQ(user.player_icons_down[2]->height(), 115.0f);

    auto up = pixels(user.player_icons_up[2]);
    // (60, 100) lies 2.5 and 42.5 from the centre at 57.5; times 0.8 that is 2 and 34, so the same
    // spot of the down picture is at (59.5, 91.5).
    auto down = pixels(user.player_icons_down[2]);
    ASSERT_TRUE(up && down);
    // The torso under the face, masked onto the background; outside the mask's circle nothing.
    const std::uint32_t torso = up->getPixel(60, 100);
    EXPECT_EQ(torso & 0xFFu, 0xFFu);
    EXPECT_FALSE(pixelIs(*up, 60, 100, 0xF6C85FFF, 8)) << "the avatar is missing from its cell";
    EXPECT_EQ(up->getPixel(1, 1) & 0xFFu, 0u);
    // Down: shrunk to 0.8 about the centre, half as bright.
    EXPECT_TRUE(pixelIs(*down, 59, 91, shaded(up->getPixel(60, 100)), 12));
    // At 0.8 the picture reaches 46 units from the centre, so it starts at x 11.5 and x 5 stays
    // clear.
    EXPECT_EQ(down->getPixel(5, 57) & 0xFFu, 0u);
}

TEST_F(IconTest, StoredLookOnlyAndDefaultsForMissingParts) {
    nlohmann::json b = testsupport::newPlayerRecord("B");
    b["character"]["hairstyle"] = -1;
    b["character"]["bodycolor"] = 0xFF0000;
    twoPlayers(b);
    UserData::getInstance().saveCharacterSettingsParam("haircolor", 0x00FF00);
    CharacterIconGenerator generator(*services);
    auto stored = generator.createCharacter(1);
    EXPECT_FALSE(stored->getPartImage(Character::HAIR)->visible());
    EXPECT_EQ(stored->bodycolor(), 0xFF0000u);

    // A record without "character" or "clothes" wears that player's defaults, not the current player's look.
    nlohmann::json bare = testsupport::newPlayerRecord("B");
    bare.erase("character");
    bare.erase("clothes");
    twoPlayers(bare);
    UserData& user = UserData::getInstance();
    user.saveCharacterSettingsParam("haircolor", 0x00FF00);
    // A hat on the current player shows up a leak: the bare record must come out without it.
    user.saveClothesSettingsParam("hat", firstOfType(Character::HAT).libraryUID);
    CharacterIconGenerator second(*services);
    auto defaults = second.createCharacter(1);
    EXPECT_EQ(defaults->haircolor(), static_cast<std::uint32_t>(CharacterSettings::DEFAULT_HAIRCOLOR));
    EXPECT_FALSE(defaults->getPartImage(Character::HAT)->visible());
    EXPECT_TRUE(defaults->getPartImage(Character::HAIR)->visible());

    // No such player: the current player's look stays.
    auto nobody = second.createCharacter(3);
    EXPECT_TRUE(nobody->getPartImage(Character::HAT)->visible());
}

TEST_F(IconTest, LentAvatarStaysTheCallersAndMadeOnesAreReleased) {
    auto screen = std::make_shared<platform::Sprite>();
    host->stage().addChild(screen);
    auto lent = makeAvatar();
    screen->addChild(lent);
    lent->setPart(Character::HAT, Character::getTextureNameFromClothesData(firstOfType(Character::HAT)));

    std::shared_ptr<Character> made;
    // A button still showing the first drawing keeps a picture it can draw after the redraw replaced it.
    std::shared_ptr<platform::Image> button;
    // The second visit shows that a lent avatar can be added again after destroy() detached it,
    // and that a redraw puts new textures in UserData.
    for (int visit = 0; visit < 2; ++visit) {
        CharacterIconGenerator generator(*services);
        generator.addCharacter(0, lent);
        EXPECT_EQ(lent->parent(), generator.strip().get());
        EXPECT_FLOAT_EQ(lent->scaleX(), 0.65f);
        EXPECT_FLOAT_EQ(lent->x(), 60.0f);
        const float hatTop = std::trunc(lent->hatBounds().y);
        EXPECT_FLOAT_EQ(lent->y(), 115.0f + CharacterIconGenerator::lowering(hatTop));
        made = generator.createCharacter(1);
        generator.addCharacter(1, made);
        EXPECT_FLOAT_EQ(made->x(), 175.0f);
        EXPECT_FLOAT_EQ(made->y(), 116.0f) << "plain hair at 58 scales to 37, one unit above the line";
        generator.drawIcons();
        generator.destroy();
        EXPECT_EQ(lent->parent(), nullptr);
        EXPECT_FALSE(lent->isDestroyed());
        EXPECT_TRUE(made->isDestroyed());
        if (!button) button = std::make_shared<platform::Image>(UserData::getInstance().player_icons_up[0]);
    }
    EXPECT_NE(UserData::getInstance().player_icons_up[0], button->texture());
    auto kept = pixels(button->texture());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getPixel(57, 30) & 0xFFu, 0xFFu);

    // Bad indexes and null avatars are traced and ignored.
    CharacterIconGenerator generator(*services);
    for (int index : {-1, 4, 99}) generator.addCharacter(index, lent);
    generator.addCharacter(0, nullptr);
    EXPECT_EQ(generator.strip()->numChildren(), 0);
    EXPECT_EQ(lent->parent(), nullptr);
}
