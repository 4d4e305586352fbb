#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/DisplayObjectContainer.h"

#include "application/data/ClothesSettings.h"
#include "application/framework/GameServices.h"

struct ClothesData;
struct UserCharacterSettings;
class AssetManagerExtended;
namespace platform {
class Image;
class MovieClip;
class Texture;
class Tween;
}  // namespace platform

// The avatar: a shadow, a tinted body, an animated mood face and fifteen part slots drawn in slot order, all on
// one canvas whose origin is the body picture's top-left corner. A new avatar wears the current player's look
// and stands still until animateMood(). Make it with std::make_shared; call destroy() when done.
class Character final : public platform::Sprite {
public:
    static constexpr int UNDERWEAR = 0;
    static constexpr int HAIR = 1;
    static constexpr int LEGS = 2;
    static constexpr int BOTTOM = 3;
    static constexpr int GLOVES = 4;
    static constexpr int TOP = 5;
    static constexpr int BOTTOM_OVER = 6;
    static constexpr int WAIST = 7;
    static constexpr int NECK = 8;
    static constexpr int FACE = 9;
    static constexpr int EYES = 10;
    static constexpr int HAT = 11;
    static constexpr int DECORATION = 12;
    static constexpr int LEFTHAND = 13;
    static constexpr int RIGHTHAND = 14;
    static constexpr int NUM_SLOTS = ClothesSettings::NUM_SLOTS;

    static constexpr int MOOD_FLIRTY = 0;
    static constexpr int MOOD_HAPPY = 1;
    static constexpr int MOOD_LOVE = 2;
    static constexpr int MOOD_DISSAPOINTED = 3;
    static constexpr int MOOD_STANDARD = 4;
    static constexpr int MOOD_WORRIED = 5;
    static constexpr int MOOD_BLUSH = 6;
    static constexpr int MOOD_CAT = 7;
    static constexpr int MOOD_CLOWN = 8;
    static constexpr int MOOD_CRAZY = 9;
    static constexpr int MOOD_DEAD = 10;
    static constexpr int MOOD_REDLIPS = 11;
    static constexpr int MOOD_ROBOTEYES = 12;
    static constexpr int MOOD_SUPERSAD = 13;
    static constexpr int MOOD_SURPRISED = 14;
    static constexpr int NUM_MOODS = 15;

    // Constant, shared by every avatar: the slot names are the keys of the clothes settings record.
    static constexpr const std::array<std::string_view, NUM_SLOTS>& partNames = ClothesSettings::SLOT_NAMES;
    static constexpr std::array<std::string_view, NUM_MOODS> moodNames = {
        "flirty", "happy", "love", "dissapointed", "standard",  "worried",  "blush",    "cat",
        "clown",  "crazy", "dead", "redlips",      "roboteyes", "supersad", "surprised"};

    static constexpr float MOOD_FPS = 12.0f;
    static constexpr double MOOD_REST_MAX_S = 8.0;
    static constexpr double COLOR_TWEEN_S = 0.3;
    static constexpr double FADE_IN_S = 1.0;
    static constexpr double FADE_OUT_S = 0.3;

    static constexpr const char* SHADOW_TEXTURE = "base/avatar_shadow";
    static constexpr const char* BODY_TEXTURE = "base/avatar_body";
    static constexpr const char* UNDERWEAR_TEXTURE = "base/avatar_pants";
    static constexpr const char* HAIR_PREFIX = "hair/hair_";
    static constexpr const char* CUT_SUFFIX = "_cut";

    // Reads the main asset set, the catalogue and the player store; builds the current player's look.
    explicit Character(const GameServices& services);
    ~Character() override;

    // Look. Slots outside 0-14, unknown uids and pictures missing from the slot's atlas are traced and ignored.
    void buildFromSaved();
    void buildFromSaved(const UserCharacterSettings& data);
    void setPart(int slot, const std::string& textureName, bool fadeIn = false);
    void setPartByLibraryUID(int uid, bool fadeIn = false);
    void hidePart(int slot);
    void hideAllClothes();
    void fadeOutToHidePart(int slot, double delay);
    // Alpha 0, then to 1 over a second, replacing the image's own tweens.
    void fadeInPart(const std::shared_ptr<platform::Image>& image);
    void setHair(const std::string& textureName) { setPart(HAIR, textureName); }
    void hideHair() { hidePart(HAIR); }

    // Colours are 0xRRGGBB. setBodycolor/setHaircolor tint at once; bodycolor(c)/haircolor(c) tween the channels
    // over 0.3 s. The getters give the colour set last (a running tween's target).
    void setBodycolor(std::uint32_t color);
    void setHaircolor(std::uint32_t color);
    void bodycolor(std::uint32_t color);
    void haircolor(std::uint32_t color);
    std::uint32_t bodycolor() const { return _bodyColor; }
    std::uint32_t haircolor() const { return _hairColor; }
    struct Channels {
        float r = 255.0f, g = 255.0f, b = 255.0f;
    };
    const Channels& bodyChannels() const { return _bodyChannels; }
    const Channels& hairChannels() const { return _hairChannels; }

    // Mood 0-14; anything else is traced and ignored. The new clip waits for animateMood().
    void setMood(int mood);
    // Starts the play-and-rest cycle; does nothing while it is already running or resting.
    void animateMood();
    void pauseMood();
    // Stops the cycle, back on the first frame.
    void hide();
    void beHappy();
    void beSad();
    void beNormal();
    int mood() const { return _mood; }
    // Running a pass or resting before the next one.
    bool isMoodPlaying() const { return _moodState != MoodState::Stopped; }
    bool isMoodResting() const { return _moodState == MoodState::Resting; }
    const std::shared_ptr<platform::MovieClip>& moodClip() const { return _moodClip; }

    void showShadow();
    void hideShadow();
    bool isShadowVisible() const;

    // The slot hit at a stage point (14 down to 1, by rectangle), or -1.
    int detectHit(platform::Point stagePoint) const;
    std::optional<platform::Rectangle> getPartBounds(int slot) const;
    std::optional<std::string> getPartTextureName(int slot) const;
    // The picture a slot's image shows now (the "_cut" hair under a hat); empty outside 0-14.
    std::string getShownTextureName(int slot) const;
    std::shared_ptr<platform::Image> getPartImage(int slot) const;
    platform::Rectangle hatBounds() const { return _bounds[HAT]; }
    platform::Rectangle hairBounds() const { return _bounds[HAIR]; }
    platform::Rectangle topBounds() const { return _bounds[TOP]; }
    platform::Rectangle bottomBounds() const { return _bounds[BOTTOM]; }
    const std::string& hatTextureName() const { return _textureNames[HAT]; }
    const std::string& hairTextureName() const { return _textureNames[HAIR]; }
    const std::string& topTextureName() const { return _textureNames[TOP]; }
    const std::string& bottomTextureName() const { return _textureNames[BOTTOM]; }
    const std::shared_ptr<platform::Image>& underwear() const { return _parts[UNDERWEAR]; }
    const std::shared_ptr<platform::Image>& body() const { return _body; }
    const std::shared_ptr<platform::Image>& shadow() const { return _shadow; }

    // The box around all the avatar's pictures, hidden ones included, in its own units. The pivot starts at its
    // centre; a room stands the avatar on its feet with setPivot(box centre x, box bottom).
    platform::Rectangle pictureBounds() const { return _pictureBounds; }

    // name=value lines of the whole look, for the driver: per slot (by name) visible, alpha, shown and stored
    // picture, bounds; colours and tints; mood, frames, playing; shadow.
    std::vector<std::string> describe() const;

    // "clothes_bottom" below slot 5, "clothes_mid" at 5, "clothes_top" above.
    static std::string getAtlasByType(int slot);
    static std::string getTextureNameFromClothesData(const ClothesData& data);

    // Ends every tween, delayed call and the clip's place on the clock, and releases the pictures. Runs once.
    void destroy();
    bool isDestroyed() const { return _destroyed; }

private:
    enum class MoodState { Stopped, Running, Resting };

    std::shared_ptr<platform::Texture> partTexture(int slot, const std::string& name) const;
    bool validSlot(int slot, const char* caller) const;
    void endFades(int slot);
    void showHairPlain();
    void showHairCut();
    void tweenColor(Channels& channels, std::uint32_t color, const std::shared_ptr<platform::Image>& image);
    static void applyChannels(const Channels& channels, platform::Image& image);
    void onMoodComplete();
    void cancelRest();
    void takeClipOffClock();
    void computePictureBounds();

    GameServices _services;
    AssetManagerExtended* _assets;
    std::shared_ptr<platform::Image> _shadow;
    std::shared_ptr<platform::Image> _body;
    std::shared_ptr<platform::MovieClip> _moodClip;
    std::array<std::shared_ptr<platform::Image>, NUM_SLOTS> _parts;
    std::array<std::string, NUM_SLOTS> _textureNames;
    std::array<platform::Rectangle, NUM_SLOTS> _bounds;
    std::uint32_t _bodyColor = 0xFFFFFF;
    std::uint32_t _hairColor = 0xFFFFFF;
    Channels _bodyChannels;
    Channels _hairChannels;
    int _mood = MOOD_STANDARD;
    MoodState _moodState = MoodState::Stopped;
    bool _reacting = false;
    std::shared_ptr<platform::Tween> _rest;
    platform::Rectangle _pictureBounds;
    bool _destroyed = false;
};
