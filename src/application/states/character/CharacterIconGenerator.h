#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "application/framework/GameServices.h"

class Character;
namespace platform {
class Bitmap;
class Sprite;
}  // namespace platform

// Draws players' icons: their avatars side by side in 115-unit cells of a strip, captured once and cut through the
// button's mask onto its background. Writes an up and a darker, smaller down picture per player into UserData's
// player_icons_up and player_icons_down. Made for one drawing, then destroyed.
class CharacterIconGenerator final {
public:
    static constexpr float CELL = 115.0f;
    static constexpr float AVATAR_SCALE = 0.65f;
    // The avatar's pivot lands at (CELL_PIVOT_X + CELL * index, CELL).
    static constexpr float CELL_PIVOT_X = 60.0f;
    // Scaled tops above this line lower the avatar by the difference.
    static constexpr int TOP_LINE = 38;
    static constexpr double NO_TOP = 60.0;
    static constexpr float DOWN_SCALE = 0.8f;
    static constexpr float DOWN_SHADE = 0.5f;
    static constexpr const char* MASK_BITMAP = "btn_avatar_alpha";
    static constexpr const char* BACKGROUND_BITMAP = "btn_avatar_up";

    explicit CharacterIconGenerator(const GameServices& services);
    ~CharacterIconGenerator();
    CharacterIconGenerator(const CharacterIconGenerator&) = delete;
    CharacterIconGenerator& operator=(const CharacterIconGenerator&) = delete;

    // A new avatar wearing that player's stored look (a part missing from the store: that player's defaults).
    // The generator releases it in destroy().
    std::shared_ptr<Character> createCharacter(int playerIndex);
    // Places the avatar in the player's cell, taking it out of any parent. An avatar the caller made stays the
    // caller's. Indexes outside 0-3 and null avatars are traced and ignored.
    void addCharacter(int playerIndex, const std::shared_ptr<Character>& avatar);
    void drawIcons();
    // Releases the avatars made here; a lent avatar leaves the strip and belongs to no container. Runs once.
    void destroy();

    // Icons drawn for a player slot in this run, and a digest of the last up picture's pixels (FNV-1a).
    struct Drawing {
        int count = 0;
        std::uint64_t digest = 0;
    };
    static const Drawing& lastDrawing(int playerIndex);
    // "drawsU=N digestU=HEX" for every player slot, for the driver.
    static std::vector<std::string> drawingLines();

    // How far addCharacter lowers an avatar whose hat or hair top (canvas units) is hatOrHairTop.
    static float lowering(double hatOrHairTop);

    const std::shared_ptr<platform::Sprite>& strip() const { return _strip; }

private:
    struct Entry {
        int player;
        std::shared_ptr<Character> avatar;
        bool owned;
    };

    GameServices _services;
    std::shared_ptr<platform::Sprite> _strip;
    std::vector<Entry> _added;
    std::vector<std::shared_ptr<Character>> _made;
    std::shared_ptr<platform::Bitmap> _mask;
    std::shared_ptr<platform::Bitmap> _background;
    bool _destroyed = false;
};
