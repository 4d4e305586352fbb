/*
 * Runs the caravan screen: it loads the files, stacks the room, stash strip, buttons and overlay,
 * and moves between a zoomed-out and a full-scale view. The strip's menu signals go to the room as
 * pick, drag, drop and select, and the room's signal comes back to place the trash marker. Longer
 * actions such as showing, cleaning and taking a photo are chains of tween callbacks that switch
 * the controls off at the start and on again at the end. The room, strip, overlay and most buttons
 * may be missing, so code that uses them tests for null and the chains still run to their end. The
 * text read-outs at the end expose the state of the screen.
 */
#include "application/states/caravan/CaravanState.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TreeSearch.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"
#include "platform/tween/AnimationClock.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/sound/VOProgress.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"
#include "application/states/ScreenOnView.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/caravan/CameraSaveFailMessage.h"
#include "application/states/caravan/CaravanRoom.h"
#include "application/states/caravan/CaravanStateOverlay.h"
#include "application/states/caravan/CleanAllBtn.h"
#include "application/states/caravan/FurnitureWindowLayer.h"
#include "application/states/caravan/StashMenu.h"
#include "application/states/caravan/StashMenuItem.h"
#include "application/states/character/Character2DState.h"
#include "application/utils/AbstractPhotosave.h"

namespace {

// An untouchable picture of the screen's own set on top of the view; nothing when it is not loaded.
std::shared_ptr<platform::Image> addPicture(platform::Sprite& view, AssetManagerExtended& assets,
                                            const std::string& texture, const std::string& name) {
    // Checks first because getTexture may not be asked for a picture that was never loaded;
    // callers must accept a null result.
    if (!assets.hasTexture(texture)) return nullptr;
    auto picture = std::make_shared<platform::Image>(assets.getTexture(texture));
    picture->setTouchable(false);
    picture->setName(name);
    view.addChild(picture);
    return picture;
}

constexpr const char* MAIN_ATLAS = "new_main";
constexpr const char* REMOVE_SOUND = "husbilen_ta_bort_object";
constexpr const char* FLASH_SOUND = "husbilen_kamera_blixt";
constexpr const char* CLEAR_SOUND = "husbilen_ta_bort_allt";
constexpr const char* MUSIC = "pyssel_loop";
constexpr const char* INTRO_VO = "caravan_vo_intro";
constexpr double SHOW_DELAY_S = 0.1;
constexpr double ZOOM_S = 0.75;
constexpr double PHOTO_ZOOM_S = 0.5;
// Slightly shorter than PHOTO_ZOOM_S, so the strip is out of view when the end of the zoom takes
// the picture.
constexpr double PHOTO_STRIP_S = 0.49;
constexpr double AFTER_PHOTO_DELAY_S = 0.4;
constexpr double TILT_S = 1.5;
constexpr double FALL_S = 1.0;
constexpr float AVATAR_SIZE = 75.0f;
constexpr float CAMERA_INTO_STRIP = 5.0f;
constexpr float CLEAN_INTO_STRIP = 4.0f;
constexpr float STAR_OUTSIDE = 5.0f;
constexpr float BORDER = 9.0f;
constexpr std::uint32_t BORDER_COLOR = 0xE8E4DF;
constexpr float TRASH_FPS = 5.0f;
constexpr double DEG = 3.14159265358979323846 / 180.0;

// Uses the steady clock, so a change of the device's time cannot distort a measured duration.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// Shared between loadAssets and initialize; 0 means that no load has been timed yet.
double loadStartedMs = 0.0;
}  // namespace

CaravanState::CaravanState(const GameServices& services) : AbstractState(services) { setName(STATENAME); }

bool CaravanState::loadAssets() {
    return screenkit::loadScreenFiles(*_assetstore, STATENAME, [this](screenkit::ScreenFiles& queue) {
        loadStartedMs = nowMs();
        queueFiles(queue);
    });
}

// Lists what this visit needs from the player's data: day or night pictures, the chosen floor and
// walls, and the intro only if it has not been heard.
void CaravanState::queueFiles(screenkit::ScreenFiles& queue) const {
    const std::string dayOrNight = _userdata->isParkedAtNight ? "night" : "day";
    std::vector<std::string> files = {
        "textures/caravan/{0}x/caravanstate.png",
        "textures/caravan/{0}x/caravanstate.xml",
        "images/caravan/{0}x/caravan_frame_" + dayOrNight + ".png",
        "images/room/{0}x/sky_" + dayOrNight + ".jpg",
        "images/room/{0}x/shadow_multiply.jpg",
        "audio/caravan/sfx/husbilen_kamera_blixt.mp3",
        "audio/caravan/sfx/husbilen_ta_bort_object.mp3",
        "audio/caravan/sfx/husbilen_ta_bort_allt.mp3",
        "audio/caravan/loop/pyssel_loop.mp3",
    };
    // The list holds one material per wall, and the number at the end is the wall. Ids 4, 4 and 7
    // load wall_4_0.jpg, wall_4_1.png and wall_7_2.png.
    const std::array<int, 3> walls = _userdata->currentWallIdList();
    files.push_back("images/room/{0}x/wall_" + std::to_string(walls[0]) + "_0.jpg");
    files.push_back("images/room/{0}x/wall_" + std::to_string(walls[1]) + "_1.png");
    files.push_back("images/room/{0}x/wall_" + std::to_string(walls[2]) + "_2.png");
    files.push_back("images/room/{0}x/floor_" + std::to_string(_userdata->currentFloorId()) + ".jpg");
    if (!_userdata->hasSeenCaravanIntro()) files.push_back("audio/caravan/vo/caravan_vo_intro.mp3");
    for (const std::string& file : files) queue.add(file);
    // Weak devices (isLowSpec) take the 1x furniture whatever the scale factor.
    if (_gameconstants->isLowSpec) {
        // The explicit name and scale of 1 belong to the fixed 1x path, which has no scale
        // placeholder to follow.
        queue.add("textures/room/1x/furniture.png", "furniture", 1.0f);
        queue.add("textures/room/1x/furniture.xml");
    } else {
        queue.add("textures/room/{0}x/furniture.png");
        queue.add("textures/room/{0}x/furniture.xml");
    }
}

// Centres the unscaled room and raises it by ROOM_OFFSET_Y. A room 200 wider than the stage gets x
// -100, so both sides stick out equally.
CaravanState::Place CaravanState::fullScale() const {
    return {(STAGEWIDTH - _fullWidth) / 2.0, (STAGEHEIGHT - _fullHeight) / 2.0 - ROOM_OFFSET_Y, 1.0};
}

// Builds the screen from back to front, since the order of adding is the order of drawing: sky,
// room, frame, strip, drag layer, trash marker, buttons and overlay. The sounds are registered
// first, and the controls stay off until show() has zoomed in.
void CaravanState::initialize() {
    AbstractState::initialize();
    if (loadStartedMs > 0.0) _loadMs = nowMs() - loadStartedMs;
    // Taken now because show() marks the intro as heard; the rest of the visit relies on this
    // copy.
    _hasVO = !_userdata->hasSeenCaravanIntro();
    _night = _userdata->isParkedAtNight;
    AssetManagerExtended& state = *_assetstore->stateAssetsManager;
    screenkit::addButtonSound(*_soundHandler, *_assetstore->mainAssetsManager);
    for (const char* id : {REMOVE_SOUND, FLASH_SOUND, CLEAR_SOUND})
        _soundHandler->addSound(id, state.getSound(id), SoundHandler::FX_SOUNDGROUP);
    _soundHandler->addSound(MUSIC, state.getSound(MUSIC), SoundHandler::SEA_SOUNDGROUP, -1);
    if (_hasVO) _soundHandler->addSound(INTRO_VO, state.getSound(INTRO_VO), SoundHandler::VO_SOUNDGROUP);

    const std::string skyName = _night ? "sky_night" : "sky_day";
    _sky = addPicture(view(), state, skyName, "sky");

    try {
        _room = std::make_shared<CaravanRoom>(services());
    } catch (const std::invalid_argument& e) {
        // Without its pictures there is no room to furnish; the roads away still work.
        platform::traceValues("CaravanState: no room,", e.what());
    }
    if (_room) {
        _room->setName("caravanRoom");
        _room->editormode = -1;
        _connections += _room->showTrashIconSignal.add([this](bool visible, double x) { notifyShowTrash(visible, x); });
        _interactive = std::make_shared<platform::Sprite>();
        _interactive->setName("interactiveLayer");
        _room->setInteractiveContainer(_interactive);
        // Measured before the scale is set and before the furniture arrives, so these are the bare
        // room's full-scale sizes. Both zoom positions are worked out from them.
        _fullWidth = _room->width();
        _fullHeight = _room->height();
        _room->setScale(static_cast<float>(ZOOM_OUT_VALUE));
        _zoomOutX = (STAGEWIDTH - _fullWidth * ZOOM_OUT_VALUE) / 2.0;
        _zoomOutY = (STAGEHEIGHT - _fullHeight * ZOOM_OUT_VALUE) / 2.0;
        _room->setPosition(static_cast<float>(_zoomOutX), static_cast<float>(_zoomOutY));
        view().addChild(_room);

        const std::string frameName = _night ? "caravan_frame_night" : "caravan_frame_day";
        _frame = addPicture(view(), state, frameName, "frame");
    }

    try {
        _stash = std::make_shared<StashMenu>(services());
        // Marks the last level as cleared, so the loop below always offers its furniture. With
        // levels 0 and 1 cleared, the strip gets 0, 1 and the last one.
        _userdata->playerlevels()[UserData::NUM_LEVELS - 1].cleared = true;
        std::vector<int> levels;
        for (int i = 0; i < UserData::NUM_LEVELS; ++i)
            if (_userdata->playerlevels()[static_cast<std::size_t>(i)].cleared) levels.push_back(i);
        _stash->setUp(levels, _userdata->furnitureList());
        // Starts just below the stage; moveStrip brings it up.
        _stash->setPosition(0.0f, static_cast<float>(STAGEHEIGHT));
        view().addChild(_stash);
        _stash->getReadyToScrollToLastestItem();
        if (_room) {
            ScrollMenu& menu = *_stash->menu();
            // The slots hold the room weakly, so the menu's signals do not keep it alive.
            std::weak_ptr<CaravanRoom> room = _room;
            _connections += menu.onPick.add([room](ScrollMenu::ItemPtr item, platform::Point p) {
                if (auto r = room.lock()) r->notifyPickFromStash(item, p);
            });
            _connections += menu.onDrag.add([room](platform::Point p, bool outside) {
                if (auto r = room.lock()) r->notifyDragFromStash(p, outside);
            });
            _connections += menu.onDrop.add([room](ScrollMenu::ItemPtr item, platform::Point p, bool selects) {
                if (auto r = room.lock()) r->notifyDropItemFromStash(item, p, selects);
            });
            _connections += menu.onSelect.add([room](ScrollMenu::ItemPtr item) {
                if (auto r = room.lock()) r->notifySelectItemFromStash(item);
            });
        }
    } catch (const std::invalid_argument& e) {
        platform::traceValues("CaravanState: no stash,", e.what());
        // Later code takes a null strip to mean that there is none and places the buttons at the
        // stage's lower edge.
        _stash.reset();
    }

    // Added after the strip, so a picture dragged out of the stash is drawn above it.
    if (_interactive) view().addChild(_interactive);
    // Brings the frame and the drag layer to the zoomed-out room before any tween has run.
    onUpdateZoom();

    auto atlas = _assetstore->mainAssetsManager->getTextureAtlas(MAIN_ATLAS);
    std::vector<std::shared_ptr<platform::Texture>> arrows;
    if (atlas) arrows = atlas->getTextures("delete_arrow_");
    if (!arrows.empty()) {
        _trash = std::make_shared<platform::MovieClip>(std::move(arrows), TRASH_FPS);
        _trash->setLoop(true);
        _trash->alignPivot();
        _trash->setTouchable(false);
        _trash->setVisible(false);
        // The marker waits outside the stage, hidden and stopped, until the room reports an item
        // over the trash band.
        _trash->setPosition(-1000.0f, -1000.0f);
        _trash->setName("trash");
        _trash->stop();
        view().addChild(_trash);
        // The clock drives the frames; onDestroy has to take the clip off again.
        services().clock.add(_trash);
    }

    if (_room) {
        _room->reCreateScene(_userdata->caravanList());
        // On the first visit the room gets its default window, added after the saved scene so that
        // the scene does not replace it.
        if (_hasVO) _room->addAndSaveDefaultWindow();
    }
    buildButtons();
    if (_hasVO) buildVOProgress();
    try {
        _overlay = std::make_shared<CaravanStateOverlay>(services());
        view().addChild(_overlay);
    } catch (const std::invalid_argument& e) {
        platform::traceValues("CaravanState: no overlay,", e.what());
    }
    enabledEverything(false, false);
    onInitComplete();
}

// Makes a button and adds it on top of the view, or returns null if either picture is missing.
// Callers must test the result before placing or connecting it.
std::shared_ptr<platform::Button> CaravanState::makeButton(const std::string& name,
                                                           std::shared_ptr<platform::Texture> up,
                                                           std::shared_ptr<platform::Texture> down) {
    if (!up || !down) {
        platform::traceValues("CaravanState: no pictures for", name);
        return nullptr;
    }
    auto button = screenkit::button(up, down, name);
    // Disabled buttons keep their look.
    button->setDisabledTexture(up);
    button->setAlphaWhenDisabled(1.0f);
    view().addChild(button);
    return button;
}

void CaravanState::buildButtons() {
    auto atlas = _assetstore->mainAssetsManager->getTextureAtlas(MAIN_ATLAS);
    auto main = [&atlas](const std::string& n) { return atlas ? atlas->getTexture(n) : nullptr; };
    // The strip's resting top, not its present y, which is still below the stage. With a stage 640
    // high and a strip of 100 this is 540, so a camera button 80 high gets y 540 + 5 - 80 = 465.
    const float stripTop =
        _stash ? static_cast<float>(STAGEHEIGHT) - _stash->stripHeight() : static_cast<float>(STAGEHEIGHT);

    _btnTimeline = makeButton("btnTimeline", main("timelineUp"), main("timelineDown"));
    if (_btnTimeline) {
        _btnTimeline->setPosition(static_cast<float>(STAGEWIDTH) - _btnTimeline->width(), 0.0f);
        _connections += _btnTimeline->onTriggered.add(
            [this](platform::DisplayObject*) { leaveTo(AndroidCalendarState::STATENAME); });
    }

    // The icon pair the generator drew for the current player, while this run has drawn one.
    std::shared_ptr<platform::Texture> iconUp, iconDown;
    const int player = _userdata->currentUser();
    // The current user may lie outside the icon arrays, for instance when negative; the default
    // pictures are used then.
    if (player >= 0 && player < UserData::NUM_PLAYER_ICONS) {
        iconUp = _userdata->player_icons_up[static_cast<std::size_t>(player)];
        iconDown = _userdata->player_icons_down[static_cast<std::size_t>(player)];
    }
    // Needs both icons, since a button with only one of them would be refused by makeButton.
    _btnAvatar = iconUp && iconDown
                     ? makeButton("btnAvatar", iconUp, iconDown)
                     : makeButton("btnAvatar", main("btn_player_default_up"), main("btn_player_default_down"));
    if (_btnAvatar) {
        // Brings an icon of whatever size to 75 by 75. One of 150 by 100 gets the scales 0.5 and
        // 0.75; an empty one is left alone to avoid dividing by 0.
        const float w = _btnAvatar->width(), h = _btnAvatar->height();
        if (w > 0.0f && h > 0.0f) {
            _btnAvatar->setScaleX(AVATAR_SIZE / w);
            _btnAvatar->setScaleY(AVATAR_SIZE / h);
        }
        if (!_userdata->newClothes().empty()) {
            auto stateAtlas = _assetstore->stateAssetsManager->getTextureAtlas(StashMenu::ATLAS);
            if (auto starTexture = stateAtlas ? stateAtlas->getTexture("star_new") : nullptr) {
                auto star = std::make_shared<platform::Image>(starTexture);
                // Its top-left corner 5 units outside the button's, so the star stays on the screen.
                star->setTouchable(false);
                star->setName("avatarStar");
                // Undoes the button's scale, so the star keeps its own size. At a scale of 0.5 the
                // star gets 2, and its offset of -10 inside the button shows as -5 on the screen.
                star->setScaleX(1.0f / _btnAvatar->scaleX());
                star->setScaleY(1.0f / _btnAvatar->scaleY());
                star->setPosition(-STAR_OUTSIDE / _btnAvatar->scaleX(), -STAR_OUTSIDE / _btnAvatar->scaleY());
                // As a child of the button's contents, the star moves and fades with the button.
                _btnAvatar->contents().addChild(star);
            }
        }
        _connections +=
            _btnAvatar->onTriggered.add([this](platform::DisplayObject*) { leaveTo(Character2DState::STATENAME); });
    }

    _btnCamera = makeButton("btnCamera", main("cameraUp"), main("cameraDown"));
    if (_btnCamera) {
        _btnCamera->setPosition(0.0f, stripTop + CAMERA_INTO_STRIP - _btnCamera->height());
        _connections += _btnCamera->onTriggered.add([this](platform::DisplayObject*) { cameraClicked(); });
    }

    try {
        _cleanAll = std::make_shared<CleanAllBtn>(services());
        _cleanAll->setPosition(static_cast<float>(STAGEWIDTH) - _cleanAll->width(),
                               stripTop + CLEAN_INTO_STRIP - _cleanAll->height());
        _connections += _cleanAll->cleanAllCountDownSignal.add(
            [this](const std::string& s, double progress) { notifyClickedCleanAllBtn(s, progress); });
        view().addChild(_cleanAll);
    } catch (const std::invalid_argument& e) {
        platform::traceValues("CaravanState: no clean-all button,", e.what());
    }
}

void CaravanState::buildVOProgress() {
    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    _voProgress = screenkit::voBar(services().tweens, *_soundHandler, main, {111, {-2.0f, -3.0f}, false});
    _voProgress->progressbar()->setPosition(35.0f, 2.0f);
    auto icon = screenkit::picture(main, "sound_icon_small");
    icon->setTouchable(false);
    icon->setPosition(0.0f, -1.0f);
    _voProgress->addChild(icon);
    // Comes after the icon is added, so the pivot takes the whole group into account.
    _voProgress->alignPivot();
    // Adding the pivot back makes the numbers refer to the top-left corner: 20 from the left, with
    // the lower edge 145 above the stage's bottom.
    _voProgress->setPosition(20.0f + _voProgress->pivotX(),
                             static_cast<float>(STAGEHEIGHT) - _voProgress->height() - 145.0f + _voProgress->pivotY());
    view().addChild(_voProgress);
}

// Keeps the frame and the drag layer on the room during a zoom. The drag layer follows in position
// only, so its units match the room's just at full scale, where dragging takes place.
void CaravanState::onUpdateZoom() {
    if (!_room) return;
    if (_frame) {
        _frame->setScale(_room->scaleX());
        _frame->setPosition(_room->x(), _room->y());
    }
    if (_interactive) _interactive->setPosition(_room->x(), _room->y());
}

// Tweens the room to a place and runs the callbacks at the start and the end.
void CaravanState::zoomRoom(const Place& to, double delay, double seconds, std::function<void()> onStart,
                            std::function<void()> onComplete) {
    // Without a room both callbacks run at once, in order, so a chain that switches the controls
    // off and on again still completes.
    if (!_room) {
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Ease::CubicOut;
    options.onStart = std::move(onStart);
    // The room's tweens end with the room, which the screen's view disposes.
    options.onUpdate = [this] { onUpdateZoom(); };
    options.onComplete = [this, to, onComplete = std::move(onComplete)] {
        // The exact comparison works because fullScale() passes the literal 1.0.
        _zoomState = to.scale == 1.0 ? "in" : "out";
        onUpdateZoom();
        if (onComplete) onComplete();
    };
    // Set right away, so the delay before the tween already counts as moving.
    _zoomState = "moving";
    services().tweens.to(_room.get(), seconds,
                         {platform::tweens::x(_room, static_cast<float>(to.x)),
                          platform::tweens::y(_room, static_cast<float>(to.y)),
                          platform::tweens::scale(_room, static_cast<float>(to.scale))},
                         std::move(options));
}

// Slides the strip up into view or down below the stage. As in zoomRoom, the callbacks run at once
// if there is nothing to move.
void CaravanState::moveStrip(bool intoView, double delay, double seconds, std::function<void()> onStart,
                             std::function<void()> onComplete) {
    if (!_stash) {
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    platform::TweenOptions options;
    options.delay = delay;
    options.ease = platform::Ease::CubicOut;
    options.onStart = std::move(onStart);
    options.onComplete = std::move(onComplete);
    // With a stage 640 high and a strip of 100, the strip rests at 540 in view and at 640 when
    // hidden.
    const double y = intoView ? STAGEHEIGHT - _stash->stripHeight() : STAGEHEIGHT;
    services().tweens.to(_stash.get(), seconds, {platform::tweens::y(_stash, static_cast<float>(y))},
                         std::move(options));
}

// Switches the controls together. The camera has its own flag because it must stay off while a
// postcard is still falling, even when the rest is usable. Switching the room off also puts a
// lifted item back.
void CaravanState::enabledEverything(bool on, bool cameraOn) {
    if (_cleanAll) {
        if (on)
            _cleanAll->setUpEventListener();
        else
            _cleanAll->disableEventListener();
    }
    if (_stash) _stash->menu()->enable(on);
    if (_btnCamera) _btnCamera->setEnabled(cameraOn);
    if (_room) _room->setEnabled(on);
    if (_btnTimeline) _btnTimeline->setEnabled(on);
    if (_btnAvatar) _btnAvatar->setEnabled(on);
}

void CaravanState::show() {
    AbstractState::show();
    services().host.setPlaying(true);
    _soundHandler->playBackgroundMusic(MUSIC);
    if (_hasVO) {
        // The camera and clean-all buttons stay hidden while the intro plays.
        if (_btnCamera) _btnCamera->setVisible(false);
        if (_cleanAll) _cleanAll->setVisible(false);
        // One slot of this screen's own, dropped by destroy(): a finished intro shows the two buttons.
        _voEnd = _soundHandler->onVOEnd.add([this](const std::string&) {
            if (_btnCamera) _btnCamera->setVisible(true);
            if (_cleanAll) _cleanAll->setVisible(true);
            // The slot lets go of itself, so later voice-overs do not come here; readOut also
            // takes a live connection to mean that the intro is playing.
            _voEnd.disconnect();
        });
        if (_voProgress) {
            _voProgress->playVO(INTRO_VO);
            _voProgress->progressbar()->startAnimation();
        } else {
            _soundHandler->playVO(INTRO_VO);
        }
        // Marked when the intro starts, not when it ends, so a player who leaves early does not
        // hear it again.
        _userdata->setHasSeenCaravanIntro(true);
    }
    zoomInOnShowHandler();
}

// Zooms the room in while the strip rises, with the same delay and duration. The controls come on
// when the strip's tween ends, which is the same moment the room reaches full scale.
void CaravanState::zoomInOnShowHandler() {
    zoomRoom(fullScale(), SHOW_DELAY_S, ZOOM_S, {}, {});
    moveStrip(
        true, SHOW_DELAY_S, ZOOM_S,
        [this] {
            if (_stash) _stash->scrollToLastestItem();
        },
        [this] {
            if (_room) _room->setEnabled(true);
            if (_cleanAll) _cleanAll->setUpEventListener();
            for (const auto& button : {_btnTimeline, _btnAvatar, _btnCamera})
                if (button) button->setEnabled(true);
        });
}

void CaravanState::hide() {
    // Nothing on this screen acts once the switch away has begun, and no zoom that ends later switches it on.
    _leaving = true;
    // Killing the tweens also stops the chains of callbacks that hang on them, such as the second
    // half of a cleaning.
    if (_room) services().tweens.killTweensOf(_room.get());
    if (_stash) services().tweens.killTweensOf(_stash.get());
    enabledEverything(false, false);
    if (_btnCamera) _btnCamera->setEnabled(false);
    services().host.setPlaying(false);
    AbstractState::hide();
}

// The way out for the timeline and avatar buttons. The new-furniture marks are reset before the
// switch, so they are gone once the player has left this way.
void CaravanState::leaveTo(const std::string& state) {
    if (isDestroyed) return;
    screenkit::playButtonSound(*_soundHandler);
    _userdata->resetNewFurniture();
    _statehandler->setState(state);
}

void CaravanState::notifyShowTrash(bool visible, double x) {
    if (!_trash) return;
    if (visible) {
        // The x comes from the room in stage units, and the y is the strip's upper edge, wherever
        // the strip is at that moment.
        _trash->setPosition(static_cast<float>(x), _stash ? _stash->y() : static_cast<float>(STAGEHEIGHT));
        _trash->setVisible(true);
        _trash->play();
    } else {
        _trash->setVisible(false);
        _trash->stop();
    }
}

// Shows the countdown of the clean-all button on the overlay. STARTED, RUNNING and STOPPED change
// only the overlay; COMPLETED also hides it and begins the cleaning. Without an overlay no state
// has an effect, COMPLETED included.
void CaravanState::notifyClickedCleanAllBtn(const std::string& state, double progress) {
    if (!_overlay) return;
    if (state == "STARTED") {
        _overlay->showCleanAllIcon();
    } else if (state == "RUNNING") {
        _overlay->showCleanAllProgress(progress);
    } else if (state == "STOPPED") {
        _overlay->hideCleanAllIcon();
    } else if (state == "COMPLETED") {
        if (_gameconstants->tracking)
            _gameconstants->tracking->trackPage(AbstractTracking::P_CARAVAN,
                                                {{AbstractTracking::HUSBILEN, std::string("rensa")}});
        _overlay->hideCleanAllIcon();
        zoomOutToClean();
    }
}

// Zooms out with the strip sliding away, empties the room while it is small, and zooms back in.
// The controls go off when the first zoom starts and come back, camera included, when the second
// ends.
void CaravanState::zoomOutToClean() {
    zoomRoom(
        zoomedOut(), 0.0, ZOOM_S, [this] { enabledEverything(false, false); },
        [this] {
            _soundHandler->playSound(CLEAR_SOUND);
            // removeAll saves the emptied room itself, so no save is needed here.
            if (_room) _room->removeAll();
            zoomRoom(fullScale(), SHOW_DELAY_S, ZOOM_S, {}, [this] { enabledEverything(true, true); });
            moveStrip(true, SHOW_DELAY_S, ZOOM_S);
        });
    moveStrip(false, 0.0, ZOOM_S);
}

// Zooms out, hides the buttons, takes the picture and zooms back in. The capture waits for the end
// of the zoom, so that the whole caravan is in the picture.
void CaravanState::cameraClicked() {
    if (isDestroyed) return;
    if (_gameconstants->tracking)
        _gameconstants->tracking->trackPage(AbstractTracking::P_CARAVAN,
                                            {{AbstractTracking::HUSBILEN, std::string("foto")}});
    screenkit::playButtonSound(*_soundHandler);
    zoomRoom(
        zoomedOut(), 0.0, PHOTO_ZOOM_S, [this] { enabledEverything(false, false); },
        [this] {
            // Done in the same callback as the capture and before it, so the buttons do not appear
            // on the postcard.
            for (const auto& button :
                 std::initializer_list<platform::DisplayObjectPtr>{_btnTimeline, _btnAvatar, _btnCamera, _cleanAll}) {
                if (!button) continue;
                button->setVisible(false);
                button->setAlpha(0.0f);
            }
            takePicture();
            zoomInAfterPicture();
        });
    moveStrip(false, 0.0, PHOTO_STRIP_S);
}

// Adds a border and a stamp to the view, captures the stage, passes the picture on for saving and
// lets a copy of it fall off the screen. The marks must be in the view before the capture and are
// gone directly after it.
void CaravanState::takePicture() {
    const float width = static_cast<float>(STAGEWIDTH), height = static_cast<float>(STAGEHEIGHT);
    std::vector<platform::DisplayObjectPtr> marks = {
        std::make_shared<platform::Quad>(width, BORDER, BORDER_COLOR),
        std::make_shared<platform::Quad>(width, BORDER, BORDER_COLOR),
        std::make_shared<platform::Quad>(BORDER, height, BORDER_COLOR),
        std::make_shared<platform::Quad>(BORDER, height, BORDER_COLOR),
    };
    for (const auto& mark : marks) mark->setName("postcardBorder");
    // The first and third strips stay at the origin as the top and left edges; these two move to
    // the bottom and right.
    marks[1]->setY(height - BORDER);
    marks[3]->setX(width - BORDER);
    // Turns a draw from 0 up to 1 into a stamp number from 1 to 4: 0.6 gives floor(2.4) + 1 = 3.
    const int stampNumber = static_cast<int>(std::floor(services().random.next() * 4.0)) + 1;
    auto atlas = _assetstore->stateAssetsManager->getTextureAtlas(StashMenu::ATLAS);
    if (auto stampTexture = atlas ? atlas->getTexture("stamps/stamp_" + std::to_string(stampNumber)) : nullptr) {
        auto stamp = std::make_shared<platform::Image>(stampTexture);
        stamp->setPosition(width - stamp->width(), 0.0f);
        stamp->setName("postcardStamp");
        marks.push_back(stamp);
    }
    for (const auto& mark : marks) view().addChild(mark);
    _soundHandler->playSound(FLASH_SOUND);

    platform::Stage& stage = services().stage;
    std::shared_ptr<platform::Bitmap> bitmap = services().renderer.captureStage(stage.contentScaleX());
    // The border and the stamp exist only in the saved picture.
    for (const auto& mark : marks) mark->removeFromParent(true);
    // There is nothing to save or show without a bitmap. The caller still zooms back in.
    if (!bitmap) {
        platform::trace("CaravanState: no picture of the stage");
        return;
    }
    if (_gameconstants->photoSave) {
        // Connected once and before the save, so a second photo does not add a second slot and a
        // failure reported at once is still heard.
        if (!_saveFail.connected())
            _saveFail = _gameconstants->photoSave->onSaveFail.add([this] { showSaveFailMessage(); });
        _gameconstants->photoSave->saveBitmapdata(bitmap);
    }

    // The earlier postcard goes, but the camera stays off until this one has fallen.
    dropPostcard();
    // The scale factor turns pixels into stage units: a bitmap 2048 pixels wide at a factor of 2
    // is 1024 units wide.
    _postcard = std::make_shared<platform::Image>(
        platform::Texture::fromBitmap(*bitmap, static_cast<float>(_gameconstants->scaleFactor)));
    _postcard->setTouchable(false);
    _postcard->setName("postcard");
    _postcard->alignPivot();
    // Makes the postcard exactly as wide as the stage, so it first covers the same view it shows.
    const float scale = width / _postcard->width();
    _postcard->setScale(scale);
    _postcard->setPosition(width / 2.0f, height / 2.0f);
    view().addChild(_postcard);
    if (_overlay) {
        // The postcard was just added on top; raising the overlay above it lets the flash cover
        // both.
        view().setChildIndex(_overlay.get(), view().numChildren() - 1);
        _overlay->showBlink();
    }
    // The postcard hangs by its middle, so going a full height and 10 units past the lower edge
    // leaves room for its tilt. On a stage 640 high with a card of 640, the middle ends at 1290.
    const float fallTo = height + _postcard->height() + 10.0f;
    platform::TweenOptions fall;
    fall.ease = platform::Ease::CubicIn;
    platform::SequenceOptions done;
    done.onComplete = [this] { removeTakenPicture(); };
    // First the card shrinks to 70 percent and tilts by 10 degrees, then it drops while turning on
    // to 55. Together this takes 1.5 + 1.0 = 2.5 seconds, after which removeTakenPicture runs.
    services().tweens.sequence(
        _postcard.get(),
        {platform::Tween(nullptr, TILT_S,
                         {platform::tweens::scale(_postcard, scale * 0.7f),
                          platform::tweens::rotation(_postcard, static_cast<float>(-10.0 * DEG))}),
         platform::Tween(nullptr, FALL_S,
                         {platform::tweens::y(_postcard, fallTo),
                          platform::tweens::rotation(_postcard, static_cast<float>(-55.0 * DEG))},
                         std::move(fall))},
        std::move(done));
}

void CaravanState::zoomInAfterPicture() {
    // The postcard is tested when the zoom ends, not when it is ordered. That is after 0.4 + 0.75
    // = 1.15 seconds, while a card falls for 2.5, so the camera normally stays off here and
    // removeTakenPicture turns it on. If no picture was made, the camera comes on here.
    zoomRoom(fullScale(), AFTER_PHOTO_DELAY_S, ZOOM_S, {}, [this] { enabledEverything(true, _postcard == nullptr); });
    moveStrip(true, AFTER_PHOTO_DELAY_S, ZOOM_S);
    // Fades the buttons in along with the zoom, undoing the alpha of 0 set before the capture.
    for (const auto& button :
         std::initializer_list<platform::DisplayObjectPtr>{_btnTimeline, _btnAvatar, _btnCamera, _cleanAll}) {
        if (!button) continue;
        platform::TweenOptions options;
        options.delay = AFTER_PHOTO_DELAY_S;
        options.ease = platform::Ease::CubicOut;
        services().tweens.to(button.get(), ZOOM_S, {platform::tweens::alpha(button, 1.0f)}, std::move(options));
    }
}

void CaravanState::removeTakenPicture() {
    // The fall is not stopped by hide(), so it may end while the screen is leaving; the camera
    // must not come on again then.
    if (_btnCamera && !_leaving) _btnCamera->setEnabled(true);
    dropPostcard();
}

// Used both at the end of a fall and before a new postcard is made; without a postcard it does
// nothing.
void CaravanState::dropPostcard() {
    if (!_postcard) return;
    // Disposed, it ends its fall too.
    _postcard->removeFromParent(true);
    _postcard.reset();
}

void CaravanState::showSaveFailMessage() {
    // A failure the child and the parent must see: they would believe the postcard exists.
    platform::trace("CaravanState: the postcard was not saved");
    // A closed message has left its parent but is still held here, so the parent tells whether one
    // is on the screen. This keeps a second failure from stacking another message on top.
    if (isDestroyed || (_saveFailMessage && _saveFailMessage->parent())) return;
    try {
        _saveFailMessage = std::make_shared<CameraSaveFailMessage>(services());
        view().addChild(_saveFailMessage);
    } catch (const std::invalid_argument& e) {
        platform::traceValues("CaravanState: no save failure message,", e.what());
    }
}

void CaravanState::onDestroy() {
    _soundHandler->fadeOutAndRemoveAllSounds(1.0);
    // The clock holds the clip until it is taken off.
    if (_trash) services().clock.remove(_trash.get());
    // Its avatar's mood clip is on the clock until the avatar goes.
    if (_room) _room->destroy();
}

using readout::numbers;

// Describes the screen as lines of the form name=value. Parts that do not exist leave their lines
// out, except for the postcard, which reads "none".
std::vector<std::string> CaravanState::readOut() const {
    std::vector<std::string> lines;
    if (_room) {
        lines.push_back("zoom=" + numbers({_room->scaleX()}));
        lines.push_back("room=" + numbers({_room->x(), _room->y()}));
        lines.push_back(std::string("enabled=") + (_room->enabled() ? "1" : "0"));
        const platform::Rectangle& band = _room->trashBand();
        lines.push_back("trash_band=" + numbers({band.x, band.y, band.width, band.height}));
        const auto& lifted = _room->liftedImage();
        lines.push_back("lifted=" + (lifted ? lifted->name() : std::string("none")));
        const auto& pending = _room->stashImage();
        // A stash picture reads "drag" while the finger holds it and "select" once it is dropped
        // and waits for the menu's select.
        lines.push_back("pending=" +
                        (pending ? pending->name() + (_room->isPending() ? " select" : " drag") : std::string("none")));
        lines.push_back("saves=" + std::to_string(_room->saves()));
    }
    if (_stash) {
        lines.push_back("strip=" + numbers({_stash->y()}));
        lines.push_back(std::string("menu=") + (_stash->menu()->enabled() ? "1" : "0"));
    }
    if (_trash)
        lines.push_back("trash=" + std::string(_trash->visible() ? "1 " : "0 ") + numbers({_trash->x(), _trash->y()}));
    // "none" means that this visit has no intro. Otherwise the live connection made in show()
    // decides between "playing" and "done".
    lines.push_back(std::string("vo=") + (_hasVO ? (_voEnd.connected() ? "playing" : "done") : "none"));
    // Writes visibility, alpha and whether the button is enabled, as in "btn.btnCamera=1 1 0" for
    // one that is shown but off.
    auto button = [&lines](const std::string& name, const platform::DisplayObjectPtr& object, bool enabled) {
        if (!object) return;
        lines.push_back("btn." + name + "=" + (object->visible() ? "1 " : "0 ") + numbers({object->alpha()}) +
                        (enabled ? " 1" : " 0"));
    };
    // The argument is worked out before the lambda can test for null, so the pointer has to be
    // checked here as well.
    button("btnTimeline", _btnTimeline, _btnTimeline && _btnTimeline->enabled());
    button("btnAvatar", _btnAvatar, _btnAvatar && _btnAvatar->enabled());
    button("btnCamera", _btnCamera, _btnCamera && _btnCamera->enabled());
    button("btnCleanAll", _cleanAll, _cleanAll && _cleanAll->isArmed());
    if (_overlay) {
        std::string overlay = "hidden";
        // A visible overlay is either blinking for a photo or showing the clean-all progress, and
        // the number that follows differs: the backdrop's alpha or the bar's progress.
        if (_overlay->visible() && _overlay->isBlinking())
            overlay = "blink " + numbers({_overlay->backdrop()->alpha()});
        else if (_overlay->visible())
            overlay = "hold " + numbers({_overlay->bar()->progress()});
        lines.push_back("overlay=" + overlay);
    }
    lines.push_back("postcard=" +
                    (_postcard ? numbers({_postcard->y(), _postcard->rotation() / DEG}) : std::string("none")));
    lines.push_back("load_ms=" + numbers({_loadMs}));
    return lines;
}

std::vector<std::string> CaravanState::stashReadOut() const {
    std::vector<std::string> lines;
    if (!_stash) return lines;
    const ScrollMenu& menu = *_stash->menu();
    lines.push_back("items=" + std::to_string(menu.items().size()));
    lines.push_back("position=" + numbers({menu.position()}));
    lines.push_back(std::string("scrollable=") + (menu.isScrollable() ? "1" : "0"));
    lines.push_back(std::string("enabled=") + (menu.enabled() ? "1" : "0"));
    const auto& latest = _stash->latestItem();
    lines.push_back("latest=" + (latest ? std::get<std::string>(latest->type) + ":" + std::to_string(latest->id)
                                        : std::string("none")));
    for (std::size_t i = 0; i < menu.items().size(); ++i) {
        const auto& item = menu.items()[i];
        // Entries of the menu that are not stash items are listed as dividers, with only their
        // position.
        const auto* entry = dynamic_cast<const StashMenuItem*>(item.get());
        std::ostringstream line;
        line << "item." << i << "=";
        if (!entry) {
            line << "DIVIDER";
        } else {
            // Type, id, star and tilt come first and the position follows, so an entry may read
            // "item.3=WINDOW 5 1 0 200 40".
            line << std::get<std::string>(entry->type) << ' ' << entry->id << ' ' << (entry->hasStar() ? 1 : 0) << ' '
                 << entry->tilt();
        }
        line << ' ' << item->position.x << ' ' << item->y();
        lines.push_back(line.str());
    }
    return lines;
}

// Registers three read-outs that answer for the screen on view. "room" accepts any screen that
// contains a Room, while "caravan" and "stash" ask for this screen.
void CaravanState::addReadOuts(ReadOuts& readOuts) {
    // The first room in the screen on view: the caravan's, or the game's.
    readOuts.add("room", "the room on view", whileOnView([](AbstractState& screen, const auto&) -> ReadOuts::Answer {
                     Room* room = platform::findOfType<Room>(*screen.displayObject());
                     if (!room) return std::nullopt;
                     return std::vector<std::string>{"records=" + room->records().dump(),
                                                     "size=" + numbers({room->width(), room->height()})};
                 }));
    readOuts.add("caravan", "the caravan screen",
                 whileOnView<CaravanState>(
                     [](CaravanState& screen, const auto&) -> ReadOuts::Answer { return screen.readOut(); }));
    readOuts.add("stash", "the caravan's stash strip",
                 whileOnView<CaravanState>([](CaravanState& screen, const auto&) -> ReadOuts::Answer {
                     // Without a strip there is no answer at all, which differs from the empty
                     // list that stashReadOut would give.
                     if (!screen.stash()) return std::nullopt;
                     return screen.stashReadOut();
                 }));
}
