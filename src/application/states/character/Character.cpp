/*
 * Shows a dressed avatar as a stack of images: shadow, body, mood clip and one image per slot. The
 * look methods swap a slot's picture and keep its stored name and hit rectangle in step, while
 * setPart() and hidePart() also settle which pieces exclude each other. Colours are kept as float
 * channels so that they can fade. The mood clip cycles between Stopped, Running and Resting on the
 * shared clock, and a reaction plays once before the saved mood returns. Fades and delayed calls
 * must not act on a dead avatar, so their callbacks check its lifetime and destroy() ends them.
 */
#include "application/states/character/Character.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Texture.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/ClothesData.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/assets/AssetStore.h"

using platform::Image;
using platform::MovieClip;
using platform::Rectangle;
using platform::Texture;

namespace {

constexpr const char* BOTTOM_ATLAS = "clothes_bottom";

// Does no range check, and a negative slot would turn into a huge index, so callers check the slot
// first.
std::size_t at(int slot) { return static_cast<std::size_t>(slot); }

// Gives the rectangle that the stored pixels cover inside the untrimmed picture. A frame at (-12,
// -30) with a region of 40 by 50 gives (12, 30, 40, 50), so empty margins do not count as hits.
Rectangle boundsOf(const Texture& texture) {
    const Rectangle& region = texture.region();
    if (const auto& frame = texture.frame()) return {-frame->x, -frame->y, region.width, region.height};
    return {0.0f, 0.0f, region.width, region.height};
}

// Rounds down before clamping, so values just outside the range still give a valid byte: (255,
// 127.9, -0.5) becomes 0xFF7F00.
std::uint32_t rgb(const Character::Channels& c) {
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::floor(v), 0.0f, 255.0f)); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

Character::Channels channelsOf(std::uint32_t color) {
    return {static_cast<float>((color >> 16) & 0xFF), static_cast<float>((color >> 8) & 0xFF),
            static_cast<float>(color & 0xFF)};
}

std::string hairName(int style) { return Character::HAIR_PREFIX + std::to_string(style); }

}  // namespace

Character::Character(const GameServices& services) : _services(services) {
    AssetStore& store = AssetStore::getInstance();
    _assets = store.mainAssetsManager.get();
    if (!_assets) throw std::logic_error("Character: the main asset set is missing");
    setName("character");

    // Tries the clothes atlas first and then the asset set's own lookup by name.
    auto bottom = [this](const char* name) {
        std::shared_ptr<Texture> texture = partTexture(UNDERWEAR, name);
        return texture ? texture : _assets->getTexture(name);
    };
    std::shared_ptr<Texture> bodyTexture = bottom(BODY_TEXTURE);
    _shadow = std::make_shared<Image>(bottom(SHADOW_TEXTURE));
    _shadow->setName("avatar_shadow");
    _shadow->setTouchable(false);
    _body = std::make_shared<Image>(bodyTexture);
    _body->setName("avatar_body");
    // The order of adding is the drawing order. The parts follow in ascending slot order, so a
    // higher slot covers a lower one, which detectHit() relies on.
    addChild(_shadow);
    addChild(_body);

    // Every part image takes the body's size once, and keeps it when its picture changes; an empty slot holds
    // no picture.
    for (int slot = 0; slot < NUM_SLOTS; ++slot) {
        auto image = std::make_shared<Image>(bodyTexture);
        image->setTexture(nullptr);
        image->setName("avatar_" + std::string(partNames[at(slot)]));
        image->setVisible(false);
        _parts[at(slot)] = image;
        addChild(image);
    }
    _textureNames[UNDERWEAR] = UNDERWEAR_TEXTURE;
    _parts[UNDERWEAR]->setTexture(bottom(UNDERWEAR_TEXTURE));
    _parts[UNDERWEAR]->setVisible(true);
    // The hair gets a name and a picture but stays hidden. The saved look decides next whether it
    // shows.
    _textureNames[HAIR] = hairName(0);
    if (auto hair = partTexture(HAIR, _textureNames[HAIR])) _parts[HAIR]->setTexture(hair);

    // Gives the avatar a clip before anything can play it. The saved look may carry no mood, and
    // then this one stays.
    setMood(MOOD_STANDARD);
    buildFromSaved();
    // Runs once all children exist, so that the pivot lies at the centre of the whole stack.
    computePictureBounds();
    setPivot(_pictureBounds.x + _pictureBounds.width / 2.0f, _pictureBounds.y + _pictureBounds.height / 2.0f);
}

// Dropped without destroy(), the avatar's callbacks find its lifetime ended and do nothing; the services may be gone
// too.
Character::~Character() = default;

// --- look ------------------------------------------------------------------------------------------------------

std::string Character::getAtlasByType(int slot) {
    // Depends on the numeric order of the slot constants: everything below TOP shares the bottom
    // atlas, the underwear included.
    if (slot < TOP) return BOTTOM_ATLAS;
    if (slot == TOP) return "clothes_mid";
    return "clothes_top";
}

// Level 3 with id 12 gives "clothes/clothes_3_12".
std::string Character::getTextureNameFromClothesData(const ClothesData& data) {
    return "clothes/clothes_" + std::to_string(data.level) + "_" + std::to_string(data.id);
}

std::shared_ptr<Texture> Character::partTexture(int slot, const std::string& name) const {
    if (!_assets) return nullptr;
    auto atlas = _assets->getTextureAtlas(getAtlasByType(slot));
    return atlas ? atlas->getTexture(name) : nullptr;
}

// After destroy() the answer is a silent false; an index out of range is traced as well.
bool Character::validSlot(int slot, const char* caller) const {
    if (_destroyed) return false;
    if (slot >= 0 && slot < NUM_SLOTS) return true;
    platform::traceValues("Character:", caller, "ignores slot", slot);
    return false;
}

// A slot that changes stops its fade, so the fade's end cannot hide the new part.
void Character::endFades(int slot) { _services.tweens.killTweensOf(_parts[at(slot)].get()); }

// Hidden hair is left alone, because setPart() picks the right picture when hair is next shown. If
// the atlas has no such picture, the current one stays.
void Character::showHairPlain() {
    if (!_parts[HAIR]->visible()) return;
    if (auto plain = partTexture(HAIR, _textureNames[HAIR])) _parts[HAIR]->setTexture(plain);
}

// The stored name keeps its plain form, so that showHairPlain() can find the way back.
void Character::showHairCut() {
    if (!_parts[HAIR]->visible()) return;
    if (auto cut = partTexture(HAIR, _textureNames[HAIR] + CUT_SUFFIX)) _parts[HAIR]->setTexture(cut);
}

void Character::buildFromSaved() {
    if (_destroyed) return;
    UserData& user = UserData::getInstance();
    buildFromSaved(UserCharacterSettings{user.characterSettings(), user.clothesSettings()});
}

// A negative colour or mood means "leave as it is", while a negative hair style hides the hair. A
// style past the known range is traced and the present hair stays.
void Character::buildFromSaved(const UserCharacterSettings& data) {
    if (_destroyed) return;
    if (data.characterSettings) {
        const CharacterSettings& c = *data.characterSettings;
        if (c.bodycolor >= 0) setBodycolor(static_cast<std::uint32_t>(c.bodycolor));
        if (c.haircolor >= 0) setHaircolor(static_cast<std::uint32_t>(c.haircolor));
        if (c.hairstyle >= CharacterSettings::NUM_HAIRSTYLES)
            platform::traceValues("Character: unknown hair style", c.hairstyle);
        else if (c.hairstyle >= 0)
            setHair(hairName(c.hairstyle));
        else
            hideHair();
        if (c.mood >= 0) setMood(c.mood);
    } else {
        hideHair();
    }
    const ClothesSettings clothes = data.clothesSettings.value_or(ClothesSettings{});
    const GameConstants& catalogue = GameConstants::getInstance();
    // Slots are applied in ascending order, and setPart() hides what a piece excludes, so of two
    // saved pieces that exclude each other the one applied last stays.
    for (int slot = LEGS; slot < NUM_SLOTS; ++slot) {
        const int uid = clothes.uidInSlot(slot);
        if (uid < 0) {
            hidePart(slot);
            continue;
        }
        const ClothesData* row = catalogue.clothesByUid(uid);
        // A uid saved under a slot that does not match its catalogue type counts as an empty slot.
        if (!row || row->type != slot) {
            platform::traceValues("Character: no clothes item", uid, "for slot", partNames[at(slot)]);
            hidePart(slot);
            continue;
        }
        setPart(slot, getTextureNameFromClothesData(*row));
    }
}

// The picture is looked up before anything changes, so a name without a picture leaves the slot,
// its fade and the other pieces as they were.
void Character::setPart(int slot, const std::string& textureName, bool fadeIn) {
    if (!validSlot(slot, "setPart")) return;
    std::shared_ptr<Texture> texture = partTexture(slot, textureName);
    if (!texture) {
        platform::traceValues("Character: no picture", textureName, "in", getAtlasByType(slot));
        return;
    }
    endFades(slot);
    switch (slot) {
    case BOTTOM:
        // Hiding the other bottom piece brings the underwear back, so the underwear has to be
        // hidden after it.
        if (_parts[BOTTOM_OVER]->visible()) hidePart(BOTTOM_OVER);
        hidePart(UNDERWEAR);
        hidePart(LEGS);
        break;
    case BOTTOM_OVER:
        if (_parts[BOTTOM]->visible()) hidePart(BOTTOM);
        hidePart(UNDERWEAR);
        hidePart(LEGS);
        break;
    case LEGS:
        // Hiding a visible bottom piece shows the underwear again, and here it stays visible
        // together with the legs.
        hidePart(BOTTOM);
        hidePart(BOTTOM_OVER);
        break;
    case HAT: showHairCut(); break;
    default: break;
    }
    // Both values come from the plain picture. Under a hat the hair shows its cut picture, yet
    // keeps the plain name and the plain hit rectangle.
    _bounds[at(slot)] = boundsOf(*texture);
    _textureNames[at(slot)] = textureName;
    const auto& image = _parts[at(slot)];
    if (slot == HAIR && _parts[HAT]->visible()) {
        if (auto cut = partTexture(HAIR, textureName + CUT_SUFFIX)) texture = cut;
    }
    image->setTexture(texture);
    // A fade stopped above may have left the image half transparent, so a part shown without a
    // fade needs its alpha set back to 1.
    if (fadeIn)
        fadeInPart(image);
    else
        image->setAlpha(1.0f);
    image->setVisible(true);
}

void Character::setPartByLibraryUID(int uid, bool fadeIn) {
    if (_destroyed) return;
    const ClothesData* row = GameConstants::getInstance().clothesByUid(uid);
    if (!row || row->type < LEGS || row->type >= NUM_SLOTS) {
        platform::traceValues("Character: setPartByLibraryUID ignores uid", uid);
        return;
    }
    setPart(row->type, getTextureNameFromClothesData(*row), fadeIn);
}

// The hit rectangle is cleared even if the part is already hidden. The stored name is kept, so
// getPartTextureName() still names the last piece of an empty slot.
void Character::hidePart(int slot) {
    if (!validSlot(slot, "hidePart")) return;
    endFades(slot);
    _bounds[at(slot)] = {};
    const auto& image = _parts[at(slot)];
    if (!image->visible()) return;
    if (slot == HAT) showHairPlain();
    // The underwear's own image is hidden below, after it was shown here.
    if (slot == BOTTOM || slot == BOTTOM_OVER) _parts[UNDERWEAR]->setVisible(true);
    image->setVisible(false);
    // The underwear can be shown again without its alpha being set, so each hidden part is left
    // opaque.
    image->setAlpha(1.0f);
}

// Sets the end state of each slot directly, since the rules between pieces do not matter when all
// of them go. The hair is put back to its plain picture because the hat is gone too.
void Character::hideAllClothes() {
    if (_destroyed) return;
    for (int slot = LEGS; slot < NUM_SLOTS; ++slot) {
        endFades(slot);
        _parts[at(slot)]->setAlpha(1.0f);
        _parts[at(slot)]->setVisible(false);
        _bounds[at(slot)] = {};
    }
    endFades(UNDERWEAR);
    _parts[UNDERWEAR]->setAlpha(1.0f);
    _parts[UNDERWEAR]->setVisible(true);
    if (_parts[HAIR]->visible()) {
        if (auto plain = partTexture(HAIR, _textureNames[HAIR])) _parts[HAIR]->setTexture(plain);
    }
}

// What lies beneath changes at once, before the delay, so that the underwear or the plain hair is
// already there as the part fades. Until the fade ends the part stays visible and can still be
// hit.
void Character::fadeOutToHidePart(int slot, double delay) {
    if (!validSlot(slot, "fadeOutToHidePart")) return;
    const auto& image = _parts[at(slot)];
    if (!image->visible()) return;
    if (slot == BOTTOM || slot == BOTTOM_OVER) {
        // A fade still running on the underwear could hide it again when it ends.
        endFades(UNDERWEAR);
        _parts[UNDERWEAR]->setAlpha(1.0f);
        _parts[UNDERWEAR]->setVisible(true);
    }
    if (slot == HAT) showHairPlain();
    platform::TweenOptions options;
    options.delay = std::max(0.0, delay);
    options.onComplete = [this, slot, alive = lifetime().watch()] {
        if (!alive.ended()) hidePart(slot);
    };
    // The image is the target: every later change of this slot ends the fade, and destroy() ends it too.
    _services.tweens.to(image.get(), FADE_OUT_S, {platform::tweens::alpha(image, 0.0f)}, options);
}

// Does not stop an earlier fade of the image; setPart() has done that before calling.
void Character::fadeInPart(const std::shared_ptr<Image>& image) {
    if (_destroyed || !image) return;
    image->setAlpha(0.0f);
    _services.tweens.to(image.get(), FADE_IN_S, {platform::tweens::alpha(image, 1.0f)});
}

// --- colours ---------------------------------------------------------------------------------------------------

void Character::applyChannels(const Channels& channels, Image& image) { image.setColor(rgb(channels)); }

// The address of the channels identifies the fade, so stopping it leaves the hair's fade and the
// parts' fades running. Bits above the lower 24 are dropped.
void Character::setBodycolor(std::uint32_t color) {
    if (_destroyed) return;
    // A colour set at once wins over a fade still running toward an older one.
    _services.tweens.killTweensOf(&_bodyChannels);
    _bodyColor = color & 0xFFFFFF;
    _bodyChannels = channelsOf(_bodyColor);
    applyChannels(_bodyChannels, *_body);
}

void Character::setHaircolor(std::uint32_t color) {
    if (_destroyed) return;
    // A colour set at once wins over a fade still running toward an older one.
    _services.tweens.killTweensOf(&_hairChannels);
    _hairColor = color & 0xFFFFFF;
    _hairChannels = channelsOf(_hairColor);
    applyChannels(_hairChannels, *_parts[HAIR]);
}

// _bodyColor takes the final colour at once, while the channels and the tint move towards it.
// During the fade describe() can therefore report different values for the two.
void Character::bodycolor(std::uint32_t color) {
    if (_destroyed) return;
    _bodyColor = color & 0xFFFFFF;
    tweenColor(_bodyChannels, _bodyColor, _body);
}

void Character::haircolor(std::uint32_t color) {
    if (_destroyed) return;
    _hairColor = color & 0xFFFFFF;
    tweenColor(_hairChannels, _hairColor, _parts[HAIR]);
}

void Character::tweenColor(Channels& channels, std::uint32_t color, const std::shared_ptr<Image>& image) {
    const Channels end = channelsOf(color);
    platform::TweenOptions options;
    // Each colour is its own target: a tween of the avatar's own properties leaves it running, and a second
    // tween of the same colour replaces the first, so the colour set last wins. Both end with the avatar.
    Image* tinted = image.get();
    // The getters read the live channels, so a fade begun in the middle of another continues from
    // the colour reached so far. A channel at 127.5 is drawn as 127 but keeps its fraction for the
    // next step.
    Channels* fields = &channels;
    options.onUpdate = [fields, tinted] { applyChannels(*fields, *tinted); };
    const platform::Lifetime& life = lifetime();
    _services.tweens.to(platform::TweenTarget(&channels, life), COLOR_TWEEN_S,
                        {platform::TweenProperty::of(
                             life, end.r, [fields](float v) { fields->r = v; }, [fields] { return fields->r; }),
                         platform::TweenProperty::of(
                             life, end.g, [fields](float v) { fields->g = v; }, [fields] { return fields->g; }),
                         platform::TweenProperty::of(
                             life, end.b, [fields](float v) { fields->b = v; }, [fields] { return fields->b; })},
                        options);
}

// --- mood ------------------------------------------------------------------------------------------------------

void Character::setMood(int mood) {
    if (_destroyed) return;
    if (mood < 0 || mood >= NUM_MOODS) {
        platform::traceValues("Character: unknown mood", mood);
        return;
    }
    if (_moodState != MoodState::Stopped) pauseMood();
    _reacting = false;
    // Has to run before _moodClip is replaced, because it takes off the clip that the member
    // points to.
    takeClipOffClock();
    _mood = mood;
    const std::string prefix = "moods/" + std::string(moodNames[at(mood)]) + "/";
    auto atlas = _assets->getTextureAtlas(BOTTOM_ATLAS);
    std::vector<std::shared_ptr<Texture>> frames = atlas ? atlas->getTextures(prefix) : _assets->getTextures(prefix);
    auto clip = std::make_shared<MovieClip>(std::move(frames), MOOD_FPS);
    clip->setName("avatar_mood");
    clip->stop();
    // Over the body, under the parts.
    int index = getChildIndex(_body.get()) + 1;
    // The old clip's index is read before it is removed, so the new one takes the same place in
    // the stack. Its listeners are dropped so that the old clip can no longer drive the mood
    // states.
    if (_moodClip) {
        index = getChildIndex(_moodClip.get());
        _moodClip->stop();
        _moodClip->onComplete.removeAll();
        removeChild(_moodClip.get());
    }
    _moodClip = clip;
    addChildAt(clip, index);
    // The clock may hold the clip past this avatar's life.
    _moodClip->onComplete.add([this, alive = lifetime().watch()] {
        if (!alive.ended()) onMoodComplete();
    });
}

// Starts from the Stopped state alone, so a call while the clip runs or rests neither adds it to
// the clock twice nor cuts a rest short.
void Character::animateMood() {
    if (_destroyed || _moodState != MoodState::Stopped) return;
    _moodState = MoodState::Running;
    _moodClip->play();
    _services.clock.add(_moodClip);
}

// Runs when the clip has played to its end. A reaction gives way to the saved mood, while any
// other mood rests for a random part of the longest rest and then plays again; a draw of 0.5 gives
// half of it.
void Character::onMoodComplete() {
    takeClipOffClock();
    _moodClip->stop();
    if (_reacting) {
        _reacting = false;
        // animateMood(), which beNormal() calls, does nothing unless the state is Stopped.
        _moodState = MoodState::Stopped;
        beNormal();
        return;
    }
    _moodState = MoodState::Resting;
    const double rest = MOOD_REST_MAX_S * _services.random.next();
    _rest = _services.clock.delayedCall(
        rest,
        [this, alive = lifetime().watch()] {
            if (alive.ended()) return;
            // The call is already being carried out, so its handle is dropped to leave
            // cancelRest() nothing old to remove.
            _rest.reset();
            _moodState = MoodState::Stopped;
            animateMood();
        },
        this);
}

void Character::cancelRest() {
    if (_rest) _services.clock.remove(_rest.get());
    _rest.reset();
}

void Character::takeClipOffClock() {
    if (_moodClip && _services.clock.contains(_moodClip.get())) _services.clock.remove(_moodClip.get());
}

// Ends a pending rest as well, or its delayed call would start the mood again. The clip is paused
// here, whereas hide() stops it.
void Character::pauseMood() {
    if (_destroyed) return;
    cancelRest();
    takeClipOffClock();
    _moodClip->pause();
    _moodState = MoodState::Stopped;
    _reacting = false;
}

// Halts the animation and leaves the avatar's visibility unchanged. A resting clip was already
// stopped by onMoodComplete(), so just one on the clock needs stopping.
void Character::hide() {
    if (_destroyed) return;
    cancelRest();
    if (_services.clock.contains(_moodClip.get())) {
        _moodClip->stop();
        takeClipOffClock();
    }
    _moodState = MoodState::Stopped;
    _reacting = false;
}

void Character::beHappy() {
    setMood(MOOD_HAPPY);
    animateMood();
    // Set last, because setMood() clears the flag. It makes onMoodComplete() return to the saved
    // mood after one play.
    _reacting = true;
}

void Character::beSad() {
    setMood(MOOD_DISSAPOINTED);
    animateMood();
    _reacting = true;
}

void Character::beNormal() {
    setMood(UserData::getInstance().characterSettings().mood);
    animateMood();
}

// --- the rest --------------------------------------------------------------------------------------------------

void Character::showShadow() { _shadow->setVisible(true); }
void Character::hideShadow() { _shadow->setVisible(false); }
bool Character::isShadowVisible() const { return _shadow->visible(); }

// Goes from the topmost slot down, so where two parts overlap the one in front wins. It compares
// rectangles, not pixels, and gives -1 when no visible part is hit.
int Character::detectHit(platform::Point stagePoint) const {
    if (_destroyed) return -1;
    const platform::Point local = globalToLocal(stagePoint);
    for (int slot = RIGHTHAND; slot >= HAIR; --slot)
        if (_parts[at(slot)]->visible() && _bounds[at(slot)].contains(local.x, local.y)) return slot;
    return -1;
}

// An empty slot gives an empty rectangle; no value means a bad slot or a destroyed avatar.
std::optional<Rectangle> Character::getPartBounds(int slot) const {
    if (slot < 0 || slot >= NUM_SLOTS || _destroyed) return std::nullopt;
    return _bounds[at(slot)];
}

std::optional<std::string> Character::getPartTextureName(int slot) const {
    if (slot < 0 || slot >= NUM_SLOTS || _destroyed) return std::nullopt;
    return _textureNames[at(slot)];
}

std::string Character::getShownTextureName(int slot) const {
    if (slot < 0 || slot >= NUM_SLOTS || _destroyed) return {};
    const std::string& name = _textureNames[at(slot)];
    // The hair shows its cut picture under a stored plain name, so the texture on the image is
    // compared with the cut one to learn which is shown.
    if (slot == HAIR && _parts[HAIR]->texture() == partTexture(HAIR, name + CUT_SUFFIX)) return name + CUT_SUFFIX;
    return name;
}

std::shared_ptr<Image> Character::getPartImage(int slot) const {
    if (slot < 0 || slot >= NUM_SLOTS) return nullptr;
    return _parts[at(slot)];
}

// Gives a fixed order of "key=value" lines, with "-" for an empty name and colours padded to six
// digits, so 255 reads 0x0000FF. After destroy() the list is empty.
std::vector<std::string> Character::describe() const {
    std::vector<std::string> lines;
    if (_destroyed) return lines;
    auto hex = [](std::uint32_t color) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(color & 0xFFFFFF));
        return std::string(text);
    };
    using readout::number;
    for (int slot = 0; slot < NUM_SLOTS; ++slot) {
        const std::string name(partNames[at(slot)]);
        const Image& image = *_parts[at(slot)];
        const Rectangle& b = _bounds[at(slot)];
        const std::string stored = _textureNames[at(slot)];
        const std::string shownName = getShownTextureName(slot);
        lines.push_back(name + ".visible=" + (image.visible() ? "1" : "0"));
        lines.push_back(name + ".alpha=" + number(image.alpha()));
        lines.push_back(name + ".shown=" + (shownName.empty() ? "-" : shownName));
        lines.push_back(name + ".stored=" + (stored.empty() ? "-" : stored));
        lines.push_back(name + ".bounds=" + number(b.x) + " " + number(b.y) + " " + number(b.width) + " " +
                        number(b.height));
    }
    lines.push_back("bodycolor=" + hex(_bodyColor));
    lines.push_back("bodytint=" + hex(_body->color()));
    lines.push_back("haircolor=" + hex(_hairColor));
    lines.push_back("hairtint=" + hex(_parts[HAIR]->color()));
    lines.push_back("mood=" + std::to_string(_mood) + " " + std::string(moodNames[at(_mood)]));
    lines.push_back("frames=" + std::to_string(_moodClip ? _moodClip->numFrames() : 0));
    lines.push_back("frame=" + std::to_string(_moodClip ? _moodClip->currentFrame() : 0));
    lines.push_back(std::string("playing=") + (isMoodPlaying() ? "1" : "0"));
    lines.push_back(std::string("resting=") + (isMoodResting() ? "1" : "0"));
    lines.push_back(std::string("shadow=") + (_shadow->visible() ? "1" : "0"));
    return lines;
}

// Hidden children count too, so the box does not depend on which parts are visible at the moment.
void Character::computePictureBounds() {
    Rectangle box;
    for (const auto& child : children()) box = box.united(child->localBounds());
    _pictureBounds = box;
}

void Character::destroy() {
    if (_destroyed) return;
    // The clock holds a clip it plays until it is taken off.
    takeClipOffClock();
    // Set before the avatar leaves its parent, so that methods called during the teardown return
    // early.
    _destroyed = true;
    _moodState = MoodState::Stopped;
    removeFromParent();
    // The parts' and the mood clip's tweens end with them; the colours' and the rest's end with the avatar's
    // lifetime below.
    removeChildren(true);
    dispose();
    // From here on partTexture() returns null instead of reaching into the asset set.
    _assets = nullptr;
}
