/*
 * Sets up a fixed scene with two dressed avatars, a progress bar that fills and empties, a
 * captured strip and two icons cut from it, and then reports a series of pages. show() runs all of
 * it in one pass, and the order counts: both avatars must exist before showIconStrip() moves them
 * into the strip and captures it. The avatars end up in that strip and not in the view, so the
 * state keeps them in _avatars and destroys them itself.
 */
#include "application/states/experiment/ExperimentState.h"

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/data/GameConstants.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/ScreenKit.h"
#include "application/states/character/Character.h"
#include "application/states/character/CharacterIconGenerator.h"
#include "application/utils/DisplayCapture.h"

namespace {
constexpr const char* NEW_MAIN = "new_main";
constexpr const char* BAR_BACKGROUND = "sound_bar_bg";
constexpr const char* BAR_STRIPES = "sound_bar_blue";
constexpr const char* BAR_FRAME = "sound_bar_frame";
constexpr int STRIPES_WIDTH = 112;
constexpr int STRIPES_HEIGHT = 13;
constexpr float FRAME_X = -3.0f;
constexpr float FRAME_Y = -2.0f;
constexpr const char* BOTTOM_PICTURE = "clothes/clothes_0_1";
constexpr const char* TOP_PICTURE = "clothes/clothes_0_0";
constexpr const char* HAT_PICTURE = "clothes/clothes_1_9";
constexpr std::uint32_t A_HAIR = 0x123456;
constexpr std::uint32_t A_BODY = 0xAD23A3;
constexpr std::uint32_t B_HAIR = 0xE2C6A4;
constexpr std::uint32_t B_BODY = 0x3F7EBB;
constexpr float A_X = 60.0f;
constexpr float B_X = 175.0f;
constexpr float AVATAR_Y = 112.0f;
}  // namespace

ExperimentState::ExperimentState(const GameServices& services) : AbstractState(services) { setName(STATENAME); }

ExperimentState::~ExperimentState() = default;

bool ExperimentState::loadAssets() {
    return screenkit::loadScreenFiles(*_assetstore, STATENAME, [](screenkit::ScreenFiles& files) {
        for (const char* file : ASSETS) files.add(file);
        // The first file in the list also keeps its bitmap data, so the order of ASSETS matters.
        files.keepBitmapData(ASSETS[0]);
    });
}

void ExperimentState::initialize() {
    AbstractState::initialize();
    // Nothing here has to be waited for, so the state reports itself ready at once.
    onInitComplete();
}

// Tells how far an avatar has to move down for its top to reach TOP_LINE; a smaller y is higher
// up. The hat's top counts if it is above zero, otherwise the hair's. A top 10 units above the
// line gives 10, and one on or below it gives 0. If both are 0 there is nothing to measure, and
// the avatar stays where it is. A negative hair top is used as it is, so -5 gives TOP_LINE + 5.
float ExperimentState::lowering(double hatTop, double hairTop) {
    double top = hatTop > 0.0 ? hatTop : hairTop;
    if (top == 0.0) top = TOP_LINE;
    return top < TOP_LINE ? static_cast<float>(TOP_LINE - top) : 0.0f;
}

void ExperimentState::show() {
    if (!services().host.isPlaying()) services().host.setPlaying(true);
    AbstractState::show();
    // The base call may end with this state destroyed, and nothing may be added to it then.
    if (isDestroyed) return;
    auto background = std::make_shared<platform::Quad>(static_cast<float>(STAGEWIDTH), static_cast<float>(STAGEHEIGHT),
                                                       BACKGROUND_COLOR);
    background->setName("experiment_bg");
    // Shown first so that it lies behind everything added later.
    show(background);

    // Avatar A wears the current player's look under the test clothes and colours.
    auto a = makeAvatar(A_X, AVATAR_Y, false);
    a->animateMood();
    a->setMood(Character::MOOD_HAPPY);
    a->animateMood();

    showProgressBar();

    // Avatar B: set at once, since the strip is captured in this same frame.
    makeAvatar(B_X, AVATAR_Y, true);
    showIconStrip();
    sendPages();
}

// Dresses an avatar and stores it in _avatars without adding it to the view; showIconStrip() gives
// it a parent later. The second one differs by its hat and its colours.
std::shared_ptr<Character> ExperimentState::makeAvatar(float x, float y, bool second) {
    auto avatar = std::make_shared<Character>(services());
    avatar->setPart(Character::BOTTOM, BOTTOM_PICTURE);
    avatar->setPart(Character::TOP, TOP_PICTURE);
    if (second) avatar->setPart(Character::HAT, HAT_PICTURE);
    avatar->setHaircolor(second ? B_HAIR : A_HAIR);
    avatar->setBodycolor(second ? B_BODY : A_BODY);
    avatar->setScale(AVATAR_SCALE);
    avatar->setPosition(x, y);
    _avatars.push_back(avatar);
    return avatar;
}

void ExperimentState::showProgressBar() {
    AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    auto atlas = main.getTextureAtlas(NEW_MAIN);
    // Takes the pictures from the atlas if it is loaded, and otherwise looks for single textures
    // of the same names.
    auto texture = [&](const char* name) { return atlas ? atlas->getTexture(name) : main.getTexture(name); };
    auto stripes =
        std::make_shared<ScrollBackground>(services().tweens, texture(BAR_STRIPES), STRIPES_WIDTH, STRIPES_HEIGHT);
    auto frame = std::make_shared<platform::Image>(texture(BAR_FRAME));
    frame->setPosition(FRAME_X, FRAME_Y);
    _bar = std::make_shared<ProgressBar>(stripes, std::make_shared<platform::Image>(texture(BAR_BACKGROUND)), frame);
    _bar->setName("progressBar");
    _bar->setPosition(BAR_X, BAR_Y);
    _bar->setProgress(0.0f);
    _bar->startAnimation(STRIPE_SPEED);
    show(_bar);

    // There and back once: 0 to 1 over 8 s, then 1 to 0 over 8 s.
    platform::TweenProperty progress = platform::TweenProperty::of(
        _bar, 1.0f, [](ProgressBar& bar, float value) { bar.setProgress(value); },
        [](const ProgressBar& bar) { return bar.progress(); });
    // One repeat adds a second pass, and yoyo runs that pass backwards. Without yoyo the bar would
    // jump back to empty and fill again.
    platform::TweenOptions options;
    options.ease = platform::Ease::Linear;
    options.yoyo = true;
    options.repeat = 1;
    services().tweens.to(_bar.get(), PROGRESS_TIME, {std::move(progress)}, std::move(options));
}

// Moves the avatars into a clipped strip that stays outside the view, draws it into a bitmap,
// shows that bitmap and cuts an icon from each of its first two cells. If the capture fails
// nothing is shown; if only the mask or the button is absent, the capture still appears without
// icons.
void ExperimentState::showIconStrip() {
    _strip = std::make_shared<platform::Sprite>();
    _strip->setName("experiment_strip");
    const platform::Rectangle clip{0.0f, 0.0f, STRIP_WIDTH, STRIP_HEIGHT};
    _strip->setClipRect(clip);
    for (const auto& avatar : _avatars) {
        // Has to happen before the capture, which fixes the pixels. The icons are cut from the top
        // of the strip, so each avatar's height in it decides what they show.
        avatar->setY(avatar->y() + lowering(avatar->hatBounds().y, avatar->hairBounds().y));
        _strip->addChild(avatar);
    }

    // Bitmaps are measured in pixels and the stage in units; this factor converts between them
    // here.
    const auto scale = static_cast<float>(_gameconstants->scaleFactor);
    std::shared_ptr<platform::Bitmap> capture =
        DisplayCapture::copyAsBitmapData(services().renderer, *_strip, scale, clip, true);
    if (!capture || capture->width() <= 0) {
        platform::trace("ExperimentState: the strip could not be captured");
        return;
    }
    // The texture gets the same scale as the capture, so a bitmap of 200 pixels at scale 2 appears
    // 100 units wide. If no texture can be made, the picture is left out.
    auto picture = [&](const platform::Bitmap& bitmap, const char* name, float x, float y) {
        auto texture = platform::Texture::fromSource(services().renderer.createTexture(bitmap), scale);
        if (!texture) return;
        auto image = std::make_shared<platform::Image>(texture);
        image->setName(name);
        image->setPosition(x, y);
        show(image);
    };
    picture(*capture, "experiment_capture", 0.0f, STRIP_Y);

    AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    std::shared_ptr<platform::Bitmap> mask = main.getBitmapData(CharacterIconGenerator::MASK_BITMAP);
    std::shared_ptr<platform::Bitmap> up = main.getBitmapData(CharacterIconGenerator::BACKGROUND_BITMAP);
    if (!mask || !up) {
        platform::trace("ExperimentState: the icon mask or background is not loaded");
        return;
    }
    const char* names[] = {"experiment_icon_0", "experiment_icon_1"};
    for (int i = 0; i < 2; ++i) {
        const float x = ICON_CELL * static_cast<float>(i);
        // The cell's pixels through the button's mask, onto a copy of the button.
        platform::Bitmap icon = *up;
        // The source rectangle is in pixels. With a cell of 100 units and a scale of 2, icon 1
        // reads 200 by 200 pixels from x 200, at the top of the strip.
        icon.copyPixels(*capture, {x * scale, 0.0f, ICON_CELL * scale, ICON_CELL * scale}, {0.0f, 0.0f}, mask.get());
        picture(icon, names[i], x, 0.0f);
    }
}

// Sends two caravan pages and then one character page for each of the four menus, in this fixed
// order. Without a tracker it does nothing.
void ExperimentState::sendPages() {
    std::shared_ptr<AbstractTracking> tracking = _gameconstants->tracking;
    if (!tracking) return;
    using T = AbstractTracking;
    tracking->trackPage(T::P_CARAVAN, {{T::HUSBILEN, std::string(T::VAL_FOTO)}});
    tracking->trackPage(T::P_CARAVAN, {{T::HUSBILEN, std::string(T::VAL_RENSA)}});
    for (const char* menu : {T::VAL_CLOTHESMENU, T::VAL_COLORMENU, T::VAL_HAIRMENU, T::VAL_MOODMENU})
        tracking->trackPage(T::P_CHARACTER, {{T::GARDEROBEN, std::string(menu)}});
}

// Adds on top of what is already in the view, so the order of the calls is the stacking order.
void ExperimentState::show(const std::shared_ptr<platform::DisplayObject>& object) { view().addChild(object); }

// Undoes the setPlaying(true) from show() before the base class hides the state.
void ExperimentState::hide() {
    services().host.setPlaying(false);
    AbstractState::hide();
}

// The avatars live in the captured strip, off the view, and their mood clips stay on the clock until they go.
void ExperimentState::onDestroy() {
    for (const auto& avatar : _avatars) avatar->destroy();
}
