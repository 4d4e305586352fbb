/*
 * Places avatars on one strip, a cell per player, then captures the strip a single time and cuts
 * an up and a down icon per player out of the capture. Avatars come from createCharacter or from
 * the caller; addCharacter scales and positions them and widens the strip's clip, and drawIcons
 * stores the finished textures in UserData. _made holds the avatars built here and _added those
 * placed on the strip, and destroy uses both to tell what to release from what to let go. Draw
 * counts and digests live in a static record that all generators share.
 */
#include "application/states/character/CharacterIconGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/core/Trace.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/character/Character.h"
#include "application/utils/DisplayCapture.h"

CharacterIconGenerator::CharacterIconGenerator(const GameServices& services)
    : _services(services), _strip(std::make_shared<platform::Sprite>()) {
    _strip->setName("icon_strip");
    // One cell to begin with; addCharacter widens the clip, and drawIcons captures exactly this
    // rectangle.
    _strip->setClipRect(platform::Rectangle{0.0f, 0.0f, CELL, CELL});
}

// An owner that never called destroy() still gets the avatars released; after an explicit call
// this does nothing.
CharacterIconGenerator::~CharacterIconGenerator() { destroy(); }

std::shared_ptr<Character> CharacterIconGenerator::createCharacter(int playerIndex) {
    auto avatar = std::make_shared<Character>(_services);
    // Registered before the lookup, so that even the unbuilt avatar returned for an unknown player
    // is released in destroy().
    _made.push_back(avatar);
    std::optional<UserCharacterSettings> settings = UserData::getInstance().getUserCharacterSettings(playerIndex);
    if (!settings) {
        platform::traceValues("CharacterIconGenerator: no player", playerIndex);
        return avatar;
    }
    // A record without a look part gives that player's defaults, never the current player's look.
    if (!settings->characterSettings) settings->characterSettings = CharacterSettings{};
    if (!settings->clothesSettings) settings->clothesSettings = ClothesSettings{};
    avatar->buildFromSaved(*settings);
    return avatar;
}

namespace {

// A record of what was drawn, for read-outs only: the pictures themselves live in UserData.
std::array<CharacterIconGenerator::Drawing, UserData::NUM_PLAYER_ICONS>& drawings() {
    // Static, so the counts carry on from one generator to the next.
    static std::array<CharacterIconGenerator::Drawing, UserData::NUM_PLAYER_ICONS> record;
    return record;
}

// Covers width * height * 4 bytes, row padding not considered. The multiplication is meant to
// wrap: unsigned overflow is well defined and part of the hash.
std::uint64_t digestOf(const platform::Bitmap& bitmap) {
    std::uint64_t hash = 14695981039346656037ull;
    const std::uint8_t* bytes = bitmap.data();
    const std::size_t size = static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height()) * 4;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

}  // namespace

// An index out of range gets a shared empty record with count 0. Otherwise the reference points
// into the live record, so a later drawIcons changes what it shows.
const CharacterIconGenerator::Drawing& CharacterIconGenerator::lastDrawing(int playerIndex) {
    static const Drawing none;
    if (playerIndex < 0 || playerIndex >= UserData::NUM_PLAYER_ICONS) return none;
    return drawings()[static_cast<std::size_t>(playerIndex)];
}

std::vector<std::string> CharacterIconGenerator::drawingLines() {
    std::vector<std::string> lines;
    for (int u = 0; u < UserData::NUM_PLAYER_ICONS; ++u) {
        const Drawing& drawing = lastDrawing(u);
        // Room for 16 hex digits and the terminator.
        char digest[24];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(drawing.digest));
        lines.push_back("draws" + std::to_string(u) + "=" + std::to_string(drawing.count));
        lines.push_back("digest" + std::to_string(u) + "=" + (drawing.count ? digest : "none"));
    }
    return lines;
}

// The top is cut to a whole number, scaled and floored before it is compared with TOP_LINE. A top
// of 30.5 becomes 30, then 19.5, then 19, so the avatar goes down 38 - 19 = 19 units. A top that
// cuts to 0 counts as no top and becomes 60, which scales to 38 and lowers nothing.
float CharacterIconGenerator::lowering(double hatOrHairTop) {
    double top = std::trunc(hatOrHairTop);
    if (top == 0.0) top = NO_TOP;
    const int scaled = static_cast<int>(std::floor(top * static_cast<double>(AVATAR_SCALE)));
    return scaled < TOP_LINE ? static_cast<float>(TOP_LINE - scaled) : 0.0f;
}

void CharacterIconGenerator::addCharacter(int playerIndex, const std::shared_ptr<Character>& avatar) {
    if (_destroyed) return;
    if (playerIndex < 0 || playerIndex >= UserData::NUM_PLAYER_ICONS || !avatar || avatar->isDestroyed()) {
        platform::traceValues("CharacterIconGenerator: addCharacter ignores player", playerIndex);
        return;
    }
    // Decides in destroy() whether the avatar is released or merely taken off the strip.
    const bool owned = std::find(_made.begin(), _made.end(), avatar) != _made.end();
    _added.push_back({playerIndex, avatar, owned});
    avatar->setScale(AVATAR_SCALE);
    const platform::Rectangle box = avatar->pictureBounds();
    // The pivot is the middle of the picture and lands on the cell's bottom edge or below it, so
    // the clip leaves only the upper part of the avatar in the icon.
    avatar->setPivot(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
    const double hatTop = avatar->hatBounds().y;
    // The hat decides when it has a top above 0; otherwise the hair does.
    const float down = lowering(hatTop > 0.0 ? hatTop : avatar->hairBounds().y);
    avatar->setPosition(CELL_PIVOT_X + CELL * static_cast<float>(playerIndex), CELL + down);
    _strip->addChild(avatar);
    // The width follows the highest player index, not the number of avatars: player 3 alone still
    // needs 4 * 115 = 460 units, because the cell sits at its index.
    int last = 0;
    for (const Entry& entry : _added) last = std::max(last, entry.player);
    _strip->setClipRect(platform::Rectangle{0.0f, 0.0f, CELL * static_cast<float>(last + 1), CELL});
}

void CharacterIconGenerator::drawIcons() {
    if (_destroyed || _added.empty()) return;
    // Fetched on the first draw and kept until destroy(). Without both bitmaps nothing is drawn
    // and the stored icons stay as they are.
    if (!_mask || !_background) {
        AssetManagerExtended& assets = *AssetStore::getInstance().mainAssetsManager;
        _mask = assets.getBitmapData(MASK_BITMAP);
        _background = assets.getBitmapData(BACKGROUND_BITMAP);
        if (!_mask || !_background) {
            platform::trace("CharacterIconGenerator: the icon mask or background is not loaded");
            return;
        }
    }
    const float scale = static_cast<float>(GameConstants::getInstance().scaleFactor);
    std::shared_ptr<platform::Bitmap> capture =
        DisplayCapture::copyAsBitmapData(_services.renderer, *_strip, scale, _strip->clipRect(), true);
    if (!capture) {
        platform::trace("CharacterIconGenerator: the strip could not be captured");
        return;
    }
    // The capture is in pixels, so cells are cut at CELL * scale: at scale 2, player 1's cell
    // starts at x = 230.
    const float crop = CELL * scale;
    UserData& user = UserData::getInstance();
    for (const Entry& entry : _added) {
        const platform::Rectangle cell{static_cast<float>(entry.player) * crop, 0.0f, crop, crop};
        // A copy, because copyPixels writes into it and the next player needs the plain background
        // again.
        platform::Bitmap up = *_background;
        up.copyPixels(*capture, cell, {0.0f, 0.0f}, _mask.get());
        platform::Bitmap down(up.width(), up.height(), 0);
        platform::Matrix shrink;
        shrink.a = shrink.d = DOWN_SCALE;
        // At 0.8 of the size a fifth of the width and height is left over; a tenth on each side
        // keeps the smaller picture centred.
        shrink.tx = static_cast<float>(up.width()) / 10.0f;
        shrink.ty = static_cast<float>(up.height()) / 10.0f;
        down.draw(up, shrink, platform::ColorTransform{DOWN_SHADE, DOWN_SHADE, DOWN_SHADE, 1.0f}, true);
        auto upSource = _services.renderer.createTexture(up);
        auto downSource = _services.renderer.createTexture(down);
        // The pair is replaced together or not at all: if either texture fails, the player keeps
        // the old icons and the count does not move.
        if (!upSource || !downSource) {
            platform::traceValues("CharacterIconGenerator: no texture for the icons of player", entry.player);
            continue;
        }
        const auto at = static_cast<std::size_t>(entry.player);
        // The old pictures go when nothing shows them any more: a button holding one keeps it alive.
        user.player_icons_up[at] = platform::Texture::fromSource(std::move(upSource), scale);
        user.player_icons_down[at] = platform::Texture::fromSource(std::move(downSource), scale);
        Drawing& drawing = drawings()[at];
        ++drawing.count;
        drawing.digest = digestOf(up);
    }
}

// The flag is set first and makes a second call return at once; addCharacter and drawIcons do
// nothing from then on.
void CharacterIconGenerator::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    // A lent avatar may have been moved to another container since it was added, so it is detached
    // only while the strip is still its parent.
    for (const Entry& entry : _added)
        if (!entry.owned && entry.avatar->parent() == _strip.get()) entry.avatar->removeFromParent();
    for (const auto& avatar : _made) {
        if (avatar->parent() == _strip.get()) avatar->removeFromParent();
        avatar->destroy();
    }
    _added.clear();
    _made.clear();
    // Has to come after the lent avatars have left, so that clearing the strip cannot reach them.
    _strip->removeChildren(true);
    _mask.reset();
    _background.reset();
}
