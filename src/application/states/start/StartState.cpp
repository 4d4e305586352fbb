/*
 * Builds and runs the start screen: a scrolling scene, a layer of buttons over it, and a black
 * cover that hides both at first. initialize() stacks the display objects, and show() starts a
 * chain of fades, first the startup image if there is one and then the cover. The end of that
 * chain makes the players menu and sets _ready. Opening the menu and leaving for another screen
 * both check _ready, so hide() clears it and kills the fades that could set it again. The player's
 * picture and the intro button follow UserData and are refreshed after a choice in the menu.
 */
#include "application/states/start/StartState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"
#include "application/states/ScreenOnView.h"
#include "application/states/calendar/AndroidCalendarState.h"
#include "application/states/character/CharacterIconGenerator.h"
#include "application/states/parents/ParentsState.h"
#include "application/states/start/PlayerSelectMenu.h"
#include "application/states/start/StartVan.h"

namespace {
// Stem shared by the atlas's two files; queueFiles appends the extensions.
constexpr const char* ATLAS = "textures/start/{0}x/startstate";
constexpr const char* BACKGROUND = "images/start/{0}x/background.jpg";
// The names of the two sound files, without folder and extension, match the keys MUSIC and
// START_SOUND in the header, so a renamed file needs its key changed with it.
constexpr const char* MUSIC_FILE = "audio/start/Mix_Juldur_01.mp3";
constexpr const char* START_SOUND_FILE = "audio/start/startskarm_startknapp.mp3";
// The scene's strips, top edges in scene units (the scene is drawn for 640 x 480).
constexpr float HILLS_Y = 140.0f;
constexpr float HOUSES_Y = 230.0f;
// A bottom edge, unlike the two values above: the foreground's top is worked out from its height
// in buildScene.
constexpr float FOREGROUND_BOTTOM = 480.0f;
// The height of the van's middle; buildScene subtracts half the picture's height to get its top
// edge.
constexpr float VAN_Y = 371.0f;
// Measured from the stage's middle up to the logo's top edge, not to the logo's own middle.
constexpr float LOGO_ABOVE_CENTRE = 168.0f;
constexpr float START_GROUP_BELOW_CENTRE = 50.0f;
// The play button overlaps the current player's picture at its lower right.
constexpr float PLAYER_X = -40.0f, PLAYER_Y = -10.0f;
constexpr float PLAY_X = 45.0f, PLAY_Y = 25.0f;

using readout::number;
}  // namespace

StartState::StartState(const GameServices& services) : AbstractState(services) { setName(STATENAME); }

// destroy() is called here because virtual calls still reach this class's onDestroy while this
// destructor runs; in the base destructor they would not, and the members would be gone.
StartState::~StartState() { destroy(); }

namespace {
// The one list behind both loadAssets and loadFilesAhead. Both pass it with the same STATENAME, so
// a file added here is part of the early load as well as the normal one.
void queueFiles(screenkit::ScreenFiles& files) {
    files.add(std::string(ATLAS) + ".png");
    files.add(std::string(ATLAS) + ".xml");
    files.add(BACKGROUND);
    files.add(MUSIC_FILE);
    files.add(START_SOUND_FILE);
}
}  // namespace

bool StartState::loadAssets() { return screenkit::loadScreenFiles(*_assetstore, STATENAME, queueFiles); }

void StartState::loadFilesAhead(AssetStore& store) { screenkit::loadScreenFiles(store, STATENAME, queueFiles); }

std::shared_ptr<platform::Texture> StartState::mainTexture(const std::string& name) const {
    return _assetstore->mainAssetsManager->getTexture(name);
}

// Looks in the assets loaded for this screen, while mainTexture looks in the shared main assets. A
// picture asked of the wrong one is not found under its name.
std::shared_ptr<platform::Texture> StartState::ownTexture(const std::string& name) const {
    return _assetstore->stateAssetsManager->getTexture(name);
}

// Expects a pair of main-asset pictures: "btn_play_splash" becomes "btn_play_splash_up" and
// "btn_play_splash_down". The first argument is only the display object's name.
std::shared_ptr<platform::Button> StartState::makeButton(const std::string& name, const std::string& picture) {
    return screenkit::button(*_assetstore->mainAssetsManager, picture + "_up", picture + "_down", name);
}

// The order of the steps sets the stacking in the view: scene, buttons, cover, startup image.
// takePlayerPictures has to follow buildUi, which makes the button it changes.
void StartState::initialize() {
    AbstractState::initialize();
    _soundHandler->addSound(START_SOUND, _assetstore->stateAssetsManager->getSound(START_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    screenkit::addButtonSound(*_soundHandler, *_assetstore->mainAssetsManager);
    buildScene();
    buildUi();
    takePlayerPictures();

    // Lets touches through to what lies under it; the buttons wait for its fade anyway.
    _cover =
        std::make_shared<platform::Quad>(static_cast<float>(STAGEWIDTH), static_cast<float>(STAGEHEIGHT), 0x000000);
    _cover->setName("cover");
    _cover->setTouchable(false);
    view().addChild(_cover);
    showStartupImage();
    onInitComplete();
}

// Centres the 640 x 480 scene on the stage and rounds down to whole units: on a stage 711 wide,
// (711 - 640) / 2 = 35.5 gives x = 35. On a stage smaller than the scene the offset turns negative
// and the scene's edges are cut off evenly.
void StartState::buildScene() {
    const float width = static_cast<float>(STAGEWIDTH);
    _scene = std::make_shared<platform::Sprite>();
    _scene->setName("scene");
    _scene->setPosition(std::floor((width - SCENE_WIDTH) / 2.0f),
                        std::floor((static_cast<float>(STAGEHEIGHT) - SCENE_HEIGHT) / 2.0f));
    // Takes touches only while the players menu is open: a touch behind the menu closes it.
    _scene->setTouchable(false);
    // closeMenu clears _menuOpen and makes the scene untouchable again, so the touch that closes
    // the menu cannot close it twice.
    _connections += _scene->onTouch.add([this](platform::TouchEvent& event) {
        if (_menuOpen && event.getTouch(_scene.get(), platform::TouchPhase::Began)) closeMenu();
    });

    auto background = std::make_shared<platform::Image>(ownTexture("background"));
    background->setName("background");
    _scene->addChild(background);

    const int sceneWidth = static_cast<int>(SCENE_WIDTH);
    auto strip = [&](const char* region, float y, const char* name) {
        auto made =
            std::make_shared<ScrollBackground>(services().tweens, ownTexture(region), sceneWidth, 0, true, false);
        made->setName(name);
        made->setY(y);
        return made;
    };
    _hills = strip("bg", HILLS_Y, "hills");
    _houses = strip("splash_houses", HOUSES_Y, "houses");
    _foreground = strip("fg", 0.0f, "foreground");
    // Set in a second step because the height is known only once the strip exists. A strip 100
    // high gets y = 480 - 100 = 380, so its lower edge meets the scene's.
    _foreground->setY(FOREGROUND_BOTTOM - static_cast<float>(_foreground->height()));
    _van = std::make_shared<StartVan>(ownTexture("splash_van"), ownTexture("splash_van_lights"));
    _van->setName("van");
    auto vanTexture = ownTexture("splash_van");
    // Without a texture the size counts as zero, so the position is still defined. With a picture
    // 200 x 101, x is (640 - 200) / 2 = 220 and y is 371 - 50.5 = 320.5, rounded down to 320.
    const float vanWidth = vanTexture ? vanTexture->width() : 0.0f;
    const float vanHeight = vanTexture ? vanTexture->height() : 0.0f;
    _van->setPosition(std::floor((SCENE_WIDTH - vanWidth) / 2.0f), std::floor(VAN_Y - vanHeight / 2.0f));

    // Added from far to near: the van stands before the houses, and the foreground passes in front
    // of the van.
    _scene->addChild(_hills);
    _scene->addChild(_houses);
    _scene->addChild(_van);
    _scene->addChild(_foreground);
    view().addChild(_scene);

    // The lights hang on the view and keep to the stage's edges, not the scene's. They take no
    // touches, so a touch on them can still reach the scene and close the players menu.
    auto left = std::make_shared<platform::Image>(ownTexture("splash_lights_left"));
    left->setName("lightsLeft");
    left->setTouchable(false);
    auto right = std::make_shared<platform::Image>(ownTexture("splash_lights_right"));
    right->setName("lightsRight");
    right->setTouchable(false);
    right->setX(static_cast<float>(STAGEWIDTH) - right->width());
    view().addChild(left);
    view().addChild(right);
}

void StartState::buildUi() {
    const float width = static_cast<float>(STAGEWIDTH), height = static_cast<float>(STAGEHEIGHT);
    _uiLayer = std::make_shared<platform::Sprite>();
    _uiLayer->setName("ui");

    auto logo = std::make_shared<platform::Image>(ownTexture("logo"));
    logo->setName("logo");
    logo->setTouchable(false);
    logo->setPosition(std::floor((width - logo->width()) / 2.0f),
                      std::floor(static_cast<float>(HALF_STAGEHEIGHT) - LOGO_ABOVE_CENTRE));
    _uiLayer->addChild(logo);

    // Made whether or not the intro has been seen, because updateIntroButton may add it later,
    // after a change of player. Only its place in the layer depends on the flag.
    _introButton = makeButton("intro", "btn_intro");
    _introButton->setPosition(width - EDGE - _introButton->width(), EDGE);
    _connections += _introButton->onTriggered.add([this](platform::DisplayObject*) { playIntro(); });
    if (_userdata->hasSeenIntro()) _uiLayer->addChild(_introButton);

    _parentsButton = makeButton("parents", "btn_parents");
    _parentsButton->setPosition(EDGE, height - EDGE - _parentsButton->height());
    _connections += _parentsButton->onTriggered.add([this](platform::DisplayObject*) { openParents(); });
    _uiLayer->addChild(_parentsButton);

    _playersButton = makeButton("players", "btn_change_player");
    _playersButton->setPosition(width - EDGE - _playersButton->width(), height - EDGE - _playersButton->height());
    _connections += _playersButton->onTriggered.add([this](platform::DisplayObject*) { openMenu(); });
    _uiLayer->addChild(_playersButton);

    // Both buttons have their pivot in the middle, so PLAYER_X, PLAYER_Y and the play button's
    // values place centres relative to the group's origin, 50 units below the stage's middle.
    _startGroup = std::make_shared<platform::Sprite>();
    _startGroup->setName("startGroup");
    _startGroup->setPosition(std::floor(static_cast<float>(HALF_STAGEWIDTH)),
                             std::floor(static_cast<float>(HALF_STAGEHEIGHT) + START_GROUP_BELOW_CENTRE));
    _playerButton = makeButton("player", "btn_player_default");
    _playerButton->setPivot(_playerButton->width() / 2.0f, _playerButton->height() / 2.0f);
    _playerButton->setPosition(PLAYER_X, PLAYER_Y);
    _playButton = makeButton("play", "btn_play_splash");
    _playButton->setPivot(_playButton->width() / 2.0f, _playButton->height() / 2.0f);
    _playButton->setPosition(PLAY_X, PLAY_Y);
    // The picture and the play button do the same thing, so a touch on either side of their
    // overlap starts the calendar.
    for (const auto& button : {_playerButton, _playButton})
        _connections += button->onTriggered.add([this](platform::DisplayObject*) { leaveForCalendar(); });
    _startGroup->addChild(_playerButton);
    _startGroup->addChild(_playButton);
    _uiLayer->addChild(_startGroup);
    view().addChild(_uiLayer);

    // Made now, shown only while the players menu is open.
    _closeButton = makeButton("close", "btn_close");
    // Takes the intro button's corner. The two don't compete, since the layer holding the intro
    // button fades out and takes no touches while the menu is open.
    _closeButton->setPosition(width - EDGE - _closeButton->width(), EDGE);
    _connections += _closeButton->onTriggered.add([this](platform::DisplayObject*) {
        if (_menuOpen) closeMenu();
    });
}

// Puts the startup picture over the cover. With no usable picture _startupImage stays null, which
// makes show() go straight to the cover's fade.
void StartState::showStartupImage() {
    std::shared_ptr<platform::Texture> picture = _gameconstants->startupImageTexture;
    if (!picture || picture->width() <= 0.0f || picture->height() <= 0.0f) return;
    // The same cover-and-centre rule as on the native layer, in stage units, so it lands on the native picture.
    const float width = static_cast<float>(STAGEWIDTH), height = static_cast<float>(STAGEHEIGHT);
    // A picture at least as large as the stage both ways keeps its size and is cropped by the
    // centring. Otherwise the larger ratio wins, so no gap remains: 1000 x 400 on a stage of 800 x
    // 480 gives max(1.2, 0.8) = 1.2, so 1200 x 480 at x = -200.
    float scale = 1.0f;
    if (picture->width() < width || picture->height() < height)
        scale = std::max(height / picture->height(), width / picture->width());
    _startupImage = std::make_shared<platform::Image>(picture);
    _startupImage->setName("startupImage");
    _startupImage->setScale(scale);
    _startupImage->setPosition((width - picture->width() * scale) / 2.0f, (height - picture->height() * scale) / 2.0f);
    _startupImage->setTouchable(false);
    view().addChild(_startupImage);
    // Remembered until onDestroy, which drops the shared picture only if this screen has used it.
    _showedStartupImage = true;
}

// Leaves the button's pictures as they are when the current player's index lies outside the icon
// slots or the slot has no up picture. It can therefore run before the icons are drawn, as it does
// in initialize().
void StartState::takePlayerPictures() {
    const int current = _userdata->currentUser();
    if (current < 0 || current >= UserData::NUM_PLAYER_ICONS) return;
    const auto& up = _userdata->player_icons_up[static_cast<std::size_t>(current)];
    if (!up) return;
    _playerButton->setUpTexture(up);
    _playerButton->setDownTexture(_userdata->player_icons_down[static_cast<std::size_t>(current)]);
}

void StartState::drawPlayerIcons() {
    // The first slot stands for the whole set: once it is filled, none of the players is drawn
    // again here.
    if (_userdata->player_icons_up[0]) return;
    // Once a run: the pictures stay in UserData until a later drawing replaces them.
    CharacterIconGenerator generator(services());
    // Every stored player is handed to the generator before the single drawIcons call, with the
    // player's index as the key.
    for (int player = 0; player < _userdata->numberOfUsers(); ++player)
        generator.addCharacter(player, generator.createCharacter(player));
    generator.drawIcons();
    generator.destroy();
}

void StartState::show() {
    // The icons are drawn from the clothes, which come after the first frame; until then the default icon shows.
    if (_assetstore->mainAssetsPending()) {
        // In both branches the drawing comes first, because it fills the slots in UserData that
        // takePlayerPictures then reads.
        _connections += _assetstore->mainAssetsLoaded.addOnce([this] {
            drawPlayerIcons();
            takePlayerPictures();
        });
    } else {
        drawPlayerIcons();
        takePlayerPictures();
    }
    // With a startup image the buttons wait for 0.5 + 1.0 = 1.5, the two fades one after the
    // other; without one they wait for the cover's 1.0 alone. The cover is still opaque while the
    // image fades, so the image fades to black, not to the scene.
    if (_startupImage) {
        platform::TweenOptions options;
        options.ease = platform::Ease::CubicOut;
        options.onComplete = [this] {
            _startupImage->removeFromParent();
            fadeCover();
        };
        services().tweens.to(_startupImage.get(), STARTUP_FADE, {platform::tweens::alpha(_startupImage, 0.0f)},
                             std::move(options));
    } else {
        fadeCover();
    }
    _soundHandler->playBackgroundMusic(MUSIC);
    // Paired with the setPlaying(false) in hide().
    services().host.setPlaying(true);
    AbstractState::show();
}

void StartState::fadeCover() {
    platform::TweenOptions options;
    options.ease = platform::Ease::QuintOut;
    options.onComplete = [this] { onCoverFaded(); };
    services().tweens.to(_cover.get(), COVER_FADE, {platform::tweens::alpha(_cover, 0.0f)}, std::move(options));
}

// Last link of the fade chain. The menu is made here and not in initialize(), so _menu is null
// until now and the other methods test it before use. _ready is set last, once the menu and its
// listeners are in place.
void StartState::onCoverFaded() {
    _cover->removeFromParent();
    PlayerSelectMenu::Pictures pictures{mainTexture("btn_player_default_up"), mainTexture("btn_add_up"),
                                        mainTexture("btn_add_down")};
    _menu = std::make_shared<PlayerSelectMenu>(services(), *_userdata, std::move(pictures));
    _menu->setPosition(std::floor(static_cast<float>(HALF_STAGEWIDTH)),
                       std::floor(static_cast<float>(HALF_STAGEHEIGHT)));
    _connections += _menu->onCloseRequest.add([this] { closeMenu(); });
    // The choice has already changed the current player, so both calls read the new player's data.
    // The button layer is faded out behind the menu at that moment.
    _connections += _menu->onChosen.add([this] {
        updateIntroButton();
        takePlayerPictures();
    });
    _ready = true;
}

// Compares the parent first, so a button already in the layer is not added a second time.
void StartState::updateIntroButton() {
    if (_userdata->hasSeenIntro()) {
        if (_introButton->parent() != _uiLayer.get()) _uiLayer->addChild(_introButton);
    } else {
        _introButton->removeFromParent();
    }
}

// The button layer stops taking touches at once, not at the end of its fade, so a quick second
// touch cannot start another action. It stays in the view at alpha 0; closeMenu only has to fade
// it back. The menu and close button go in last, above everything else, and the scene begins to
// take touches.
void StartState::openMenu() {
    if (!_ready || _menuOpen || !_menu) return;
    _menuOpen = true;
    screenkit::playButtonSound(*_soundHandler);
    _uiLayer->setTouchable(false);
    services().tweens.to(_uiLayer.get(), MENU_FADE_OUT, {platform::tweens::alpha(_uiLayer, 0.0f)});
    view().addChild(_menu);
    view().addChild(_closeButton);
    _scene->setTouchable(true);
}

// Undoes openMenu. The close button, a touch on the scene, the menu's own request and hide() all
// end up here, so the early return matters: hiding the screen with the menu shut plays no button
// sound.
void StartState::closeMenu() {
    if (!_menuOpen) return;
    _menuOpen = false;
    screenkit::playButtonSound(*_soundHandler);
    _scene->setTouchable(false);
    _menu->removeFromParent();
    _closeButton->removeFromParent();
    _uiLayer->setTouchable(true);
    services().tweens.to(_uiLayer.get(), MENU_FADE_IN, {platform::tweens::alpha(_uiLayer, 1.0f)});
}

// Clears _ready and blocks the whole view at once, so nothing else can be chosen on the way out.
// The two start buttons fade over 0.3 while the start sound plays. The layer's fade is delayed by
// 1.0 and lasts 1.0, so the calendar is set about 2.0 after the touch.
void StartState::leaveForCalendar() {
    if (!_ready || _leaving) return;
    _leaving = true;
    _ready = false;
    view().setTouchable(false);
    services().tweens.to(_playButton.get(), LEAVE_FADE, {platform::tweens::alpha(_playButton, 0.0f)});
    services().tweens.to(_playerButton.get(), LEAVE_FADE, {platform::tweens::alpha(_playerButton, 0.0f)});
    _soundHandler->playSound(START_SOUND);
    platform::TweenOptions options;
    options.delay = LEAVE_DELAY;
    // The sounds fade over the same length as the button layer, so both end together at the change
    // of screen.
    options.onStart = [this] { _soundHandler->fadeOutAndRemoveAllSounds(LEAVE_SOUND_FADE); };
    options.onComplete = [this] { _statehandler->setState(AndroidCalendarState::STATENAME); };
    services().tweens.to(_uiLayer.get(), LEAVE_SOUND_FADE, {platform::tweens::alpha(_uiLayer, 0.0f)},
                         std::move(options));
}

// Goes to the same state as the play button, but clears the player's seen flag before the switch
// and skips the slow fade. Until the flag is set again, buildUi and updateIntroButton leave the
// intro button out.
void StartState::playIntro() {
    if (!_ready || _leaving) return;
    _ready = false;
    _userdata->setHasSeenIntro(false);
    _soundHandler->playSound(START_SOUND);
    _statehandler->setState(AndroidCalendarState::STATENAME);
}

// Clearing _ready before the switch keeps a second touch from asking for another screen.
void StartState::openParents() {
    if (!_ready || _leaving) return;
    _ready = false;
    screenkit::playButtonSound(*_soundHandler);
    _statehandler->setState(ParentsState::STATENAME);
}

// Scrolls by elapsed time, so the pace doesn't depend on the frame rate: a frame of 1/30 s counts
// as 2 steps and moves the foreground by -2.4. Nearer strips move faster, which gives the depth.
// It doesn't look at _ready, so the scene also moves under the cover and behind the menu.
void StartState::update(double timeDelta) {
    AbstractState::update(timeDelta);
    // _hills stands for all three strips, which buildScene makes together; before that there is
    // nothing to scroll.
    if (timeDelta <= 0.0 || !_hills) return;
    // The speeds are per 1/60 s step.
    const float steps = static_cast<float>(timeDelta / STEP);
    _hills->scrollX(HILLS_SPEED * steps);
    _houses->scrollX(HOUSES_SPEED * steps);
    _foreground->scrollX(FOREGROUND_SPEED * steps);
}

void StartState::hide() {
    _ready = false;
    // A fade finishing after the hide would make the buttons act again.
    if (_startupImage) services().tweens.killTweensOf(_startupImage.get());
    // Both fades have to go: the image's end would start a new cover fade, and the cover's end
    // would set _ready.
    if (_cover) services().tweens.killTweensOf(_cover.get());
    closeMenu();
    services().host.setPlaying(false);
    AbstractState::hide();
}

void StartState::onDestroy() {
    _ready = false;
    // Later visits start from the cover alone.
    if (_showedStartupImage) _gameconstants->startupImageTexture.reset();
    // Takes back the two sounds registered in initialize().
    _soundHandler->removeSound(screenkit::BUTTON_SOUND);
    _soundHandler->removeSound(START_SOUND);
    // The menu listens to the user store, which outlives the screen.
    if (_menu) _menu->destroy();
}

// Each pointer is tested, so the lines can be asked for at any phase, even before the scene or the
// menu exists. "cover" and "startupImage" tell whether the object is still in the display tree,
// not whether it was ever made.
std::vector<std::string> StartState::describe() const {
    auto text = [](bool value) { return std::string(value ? "true" : "false"); };
    std::vector<std::string> lines{
        "ready=" + text(_ready),
        "leaving=" + text(_leaving),
        "menuOpen=" + text(_menuOpen),
        "startupImage=" + text(_startupImage && _startupImage->parent()),
        "cover=" + text(_cover && _cover->parent()),
        "coverAlpha=" + number(_cover ? _cover->alpha() : 0.0),
        "intro=" + text(_introButton && _introButton->parent()),
        "menuButtons=" + std::to_string(_menu ? _menu->buttonCount() : 0),
        "add=" + text(_menu && _menu->hasAddButton()),
        "hillsX=" + number(_hills ? _hills->container().x() : 0.0),
        "housesX=" + number(_houses ? _houses->container().x() : 0.0),
        "foregroundX=" + number(_foreground ? _foreground->container().x() : 0.0),
    };
    return lines;
}

// Registers two answers. "start" needs the screen on view, while "icons" reads UserData alone and
// so works from any screen.
void StartState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add(
        "start", "the start screen",
        whileOnView<StartState>([](StartState& screen, const auto&) -> ReadOuts::Answer { return screen.describe(); }));
    readOuts.add("icons", "the player icons", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        // Asking must not make the store: before start-up that would read and write the player's file.
        if (!UserData::hasInstance()) return std::nullopt;
        const UserData& user = UserData::getInstance();
        // Dereferences the picture, so the loop below tests each one before calling it.
        auto size = [](const std::shared_ptr<platform::Texture>& picture) {
            return number(picture->width()) + "x" + number(picture->height());
        };
        std::vector<std::string> lines;
        // Lists every slot, filled or not. With only an up picture of 64 x 64 in slot 0 the line
        // has that size followed by "none"; with neither picture it is a single "none".
        for (std::size_t u = 0; u < user.player_icons_up.size(); ++u) {
            const auto& up = user.player_icons_up[u];
            const auto& down = user.player_icons_down[u];
            std::string value = "none";
            if (up || down) value = (up ? size(up) : "none") + " " + (down ? size(down) : "none");
            lines.push_back("icon" + std::to_string(u) + "=" + value);
        }
        for (std::string& line : CharacterIconGenerator::drawingLines()) lines.push_back(std::move(line));
        return lines;
    });
}
