/*
 * Runs the calendar road: a van drives past the houses, a sign shows the nearest one, and day or
 * night follows from where the van stands. initialize() builds the parts in dependency order,
 * show() starts either the intro or the timeline, and update() moves the road under the van and
 * calls roadStep() when the van has moved. _isPlayingIntro holds roadStep() back, both in the
 * intro and on the drive to a chosen house. hide() stores the van's place in the user data, where
 * startTimeline() finds it at the next visit.
 */
#include "application/states/calendar/AndroidCalendarState.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/sound/VOProgress.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenKit.h"
#include "application/states/calendar/CalendarDays.h"
#include "application/states/calendar/CalendarExits.h"
#include "application/states/calendar/CalendarGifts.h"
#include "application/states/calendar/CalendarHouses.h"
#include "application/states/calendar/CalendarIntro.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/CalendarVoiceOver.h"
#include "application/states/calendar/HouseInfo.h"
#include "application/states/calendar/SteerArrows.h"
#include "application/states/calendar/TouchSteering.h"
#include "application/states/calendar/Van.h"
#include "application/states/character/Character2DState.h"
#include "application/states/game/GameState.h"

namespace {
constexpr std::array<const char*, 12> ASSETS = {
    "textures/calendar/{0}x/calendarstate.png",  "textures/calendar/{0}x/calendarstate.xml",
    "textures/calendar/{0}x/calendarstate2.png", "textures/calendar/{0}x/calendarstate2.xml",
    "textures/calendar/{0}x/calendarscene2.png", "textures/calendar/{0}x/calendarscene2.xml",
    "images/calendar/{0}x/sky_day.jpg",          "images/calendar/{0}x/sky_night.jpg",
    "audio/calendar/Timline_ master_2.mp3",      "audio/calendar/intro_vinjett_2.mp3",
    "audio/calendar/VO_tidslinjen.mp3",          "audio/game/sfx/husen_btn_pling.mp3",
};
constexpr float TREE_OFFSET = 700.0f;
constexpr float ARROW_RISE = 20.0f;
}  // namespace

// Whether the intro runs is settled here, since initialize() builds _intro only when the flag is
// set and show() picks its path by it.
AndroidCalendarState::AndroidCalendarState(const GameServices& services, CalendarLayout layout)
    : AbstractState(services), _layout(layout) {
    setName(STATENAME);
    _isPlayingIntro = !_userdata->hasSeenIntro();
    _isLowSpec = _gameconstants->isLowSpec;
}

AndroidCalendarState::~AndroidCalendarState() = default;

bool AndroidCalendarState::loadAssets() {
    return screenkit::loadScreenFiles(*_assetstore, STATENAME, [](screenkit::ScreenFiles& files) {
        for (const char* file : ASSETS) files.add(file);
    });
}

// --- building ---------------------------------------------------------------------------------------------------

void AndroidCalendarState::initialize() {
    AbstractState::initialize();
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    screenkit::addButtonSound(*_soundHandler, *_assetstore->mainAssetsManager);
    _soundHandler->addSound(CalendarGifts::PICK_SOUND, assets.getSound(CalendarGifts::PICK_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    // The house positions come first: the days, the houses and treeX() all read them.
    _houseX = CalendarRoad::placeHouses(_gameconstants->LEVEL_YEARS);
    _days = std::make_unique<CalendarDays>(*_userdata, _houseX);
    const platform::Point stage{static_cast<float>(STAGEWIDTH), static_cast<float>(STAGEHEIGHT)};
    _scenery = std::make_unique<CalendarScenery>(services().tweens, assets, view(), stage);
    // Needs the scenery's road view and _days, and makes the van, sign, houses and van lights that
    // the steering and the night below are given.
    buildRoad();
    _voice = std::make_unique<CalendarVoiceOver>(services().tweens, *_soundHandler, *_assetstore->mainAssetsManager,
                                                 view(), stage);
    _exits = std::make_unique<CalendarExits>(services().tweens, *_assetstore->mainAssetsManager, view(), stage.x,
                                             [this](const char* screen) { leave(screen); });
    if (_isPlayingIntro)
        _intro = std::make_unique<CalendarIntro>(
            CalendarIntro::Services{services().tweens, assets, *_assetstore->mainAssetsManager}, view(), stage);
    _touchSteering =
        std::make_unique<TouchSteering>("controller", static_cast<float>(STAGEWIDTH), services().host.input(), *_van);
    _touchSteering->setTouchTarget(&services().stage);
    _touchSteering->addControl(_voice->bar());
    _touchSteering->addControl(_houseInfo);
    _touchSteering->setEnabled(true);
    // The kind of night decides which object is handed over: the second tree picture for Lights,
    // otherwise the van. at(1) throws if the tree has fewer than two pictures.
    const bool lights = _layout.night == CalendarNight::Kind::Lights;
    CalendarNight::Scene scene{view(),
                               *_roadContainer,
                               lights ? _houses->tree().at(1) : std::static_pointer_cast<platform::DisplayObject>(_van),
                               _van,
                               _vanLights,
                               _scenery->foreground(),
                               {treeX(), _layout.treeY},
                               _userdata->playerlevels()[23].cleared};
    _night = std::make_unique<CalendarNight>(services().tweens, assets, _layout.night, std::move(scene), stage,
                                             ZOOM_WIDTH, static_cast<float>(_gameconstants->scaleFactor), _isLowSpec);
    // Uses _night, so it cannot come before the night is made.
    clipHidden();
    onInitComplete();
}

void AndroidCalendarState::buildRoad() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    _roadContainer = std::make_shared<platform::Sprite>();
    _scenery->roadView().addChild(_roadContainer);

    const bool december = _days->isDecember();
    // In December the date sets the last house, in other months the player's progress. The clamp
    // keeps it a valid index: with 24 houses, the 31st becomes 23.
    const int last =
        std::clamp(december ? _userdata->todayDate() : _userdata->nextPlayableLevel(), 0, CalendarRoad::HOUSES - 1);
    _houses = std::make_unique<CalendarHouses>(
        assets, CalendarHouses::Setup{_houseX,
                                      {treeX(), _layout.treeY},
                                      _userdata->playerlevels()[23].cleared,
                                      last,
                                      december,
                                      [this](int level) { return _days->isClearedOrNext(level); }});
    _signLine = _houses->signLine();
    _roadContainer->addChild(_houses->houses());
    // Children added later are drawn over earlier ones, so the layout chooses between two moments:
    // here, behind the van, or after the van lights, in front of both.
    auto addTree = [this] {
        for (const auto& picture : _houses->tree()) _roadContainer->addChild(picture);
    };
    if (!_layout.treeOverVanLights) addTree();

    _van = std::make_shared<Van>(services(), assets, _userdata->backWall(),
                                 Van::tuningFor(_isLowSpec, _gameconstants->isiPad));
    _van->setName("van");
    _van->setTouchable(false);
    // The qualified call reaches the x and y version rather than Van's own one-value
    // setPosition(), which setCameraPosition() uses.
    _van->DisplayObject::setPosition(0.0f, GROUND);
    _van->setGround(GROUND);
    _roadContainer->addChild(_van);

    _arrows = std::make_unique<SteerArrows>(services().tweens, assets, GROUND - ARROW_RISE);
    _roadContainer->addChild(_arrows->sprite());

    _houseInfo =
        std::make_shared<HouseInfo>(services().tweens, assets.getTexture("info"),
                                    assets.getTexture("star_small_outlined"), assets.getTexture("star_small_filled"));
    _houseInfo->setName("houseInfo");
    _houseInfo->setY(_signLine);
    _roadContainer->addChild(_houseInfo);

    _vanLights = std::make_shared<CalendarVanLights>(assets.getTexture("van_lights"));
    _vanLights->setName("vanLights");
    _vanLights->setTouchable(false);
    _vanLights->setPosition(_van->x(), _van->y());
    _roadContainer->addChild(_vanLights);

    if (_layout.treeOverVanLights) addTree();

    // Added after the pictures so that the buttons lie on top of them and get the touches.
    _buttonLayer = _houses->buttons();
    _roadContainer->addChild(_buttonLayer);
    // With no gifts waiting _gifts stays null, which update() and onHouseTriggered() check for.
    if (!CalendarGifts::waiting(*_userdata)) return;
    const auto& tree = _houses->tree();
    _gifts = std::make_unique<CalendarGifts>(
        CalendarGifts::Services{services().tweens, services().random, *_soundHandler, *_userdata, *_gameconstants,
                                assets},
        CalendarGifts::Scene{*_roadContainer, _layout.treeOverVanLights ? tree.front() : tree.back(), _van, treeX(),
                             GROUND});
    // It sits in the button layer with the house buttons, so one onTriggered handler serves them
    // all.
    _buttonLayer->addChild(_gifts->makeButton(treeX() - 18.0f, _signLine - _layout.giftsButtonRise));
}

// The tree stands a fixed stretch beyond house index 23: with that house at 9000, it is at 9700.
float AndroidCalendarState::treeX() const { return static_cast<float>(_houseX[23]) + TREE_OFFSET; }

// --- life cycle -------------------------------------------------------------------------------------------------

void AndroidCalendarState::show() {
    if (!services().host.isPlaying()) services().host.setPlaying(true);
    AbstractState::show();
    if (_isPlayingIntro)
        startIntro();
    else
        startTimeline();
}

void AndroidCalendarState::startTimeline() {
    setZoom(ZOOM_MAX);
    // A stored position of 0 stands for no earlier visit, so the van starts 50 units left of the
    // next playable house with its sign up. Any other value is taken as the place to resume from.
    if (_userdata->busPosition == 0) {
        const int level = std::clamp(_userdata->nextPlayableLevel(), 0, CalendarRoad::HOUSES - 1);
        const float houseX = static_cast<float>(_houseX[static_cast<std::size_t>(level)]);
        setCameraPosition(houseX - 50.0f);
        _nearestLevel = level;
        _distanceToNearestLevel = 50;
        _days->updateSign(*_houseInfo, level);
        _houseInfo->show();
    } else {
        setCameraPosition(static_cast<float>(_userdata->busPosition));
        // Only the sign of the stored direction counts; hide() took it from the van's horizontal
        // scale.
        if (_userdata->busDirection > 0)
            _van->driveRight();
        else
            _van->driveLeft();
        // Sets _nearestLevel, which the night test on the next line reads.
        showNearestHouseInfo(_userdata->busPosition);
        if (_userdata->isParkedAtNight || !_days->isClearedOrNext(_nearestLevel)) setNight();
    }
    _exits->add();
    addHouseInteractions();
    playMusic();
}

void AndroidCalendarState::hide() {
    // Both values are cut to whole numbers, so a van at 1234.7 comes back at 1234. The null checks
    // in this method let it run on a screen whose parts were not built.
    if (_van) {
        _userdata->busPosition = static_cast<int>(_van->x());
        _userdata->busDirection = static_cast<int>(_van->scaleX());
    }
    if (_touchSteering) _touchSteering->setEnabled(false);
    view().setTouchable(false);
    removeHouseInteractions();
    if (_exits) _exits->remove();
    services().host.setPlaying(false);
    AbstractState::hide();
}

void AndroidCalendarState::onDestroy() {
    // Lets go of the input's steering actions.
    if (_touchSteering) _touchSteering->destroy();
    // Drops its listener on the sound service.
    if (_voice) _voice->destroy();
    // Sounds are faded out only after the voice-over has let go of its listener.
    _soundHandler->fadeOutAndRemoveAllSounds(1.0);
    if (_night) _night->destroy();
}

// --- per frame --------------------------------------------------------------------------------------------------

void AndroidCalendarState::update(double timeDelta) {
    AbstractState::update(timeDelta);
    if (!_van) return;
    _van->update(timeDelta);
    // The road runs against the van, hence the opposite sign.
    _speed = -_van->speed;

    const float vx = _van->x();
    if (vx < LEFTSTOP) {
        // Past a stop, each frame takes back a tenth of the overshoot: with the stop at 100, a van
        // at 80 moves to 82, then 83.8. The road and scenery hold still meanwhile, so the van is
        // seen to drift rather than the view.
        _van->setX(vx + (vx - static_cast<float>(LEFTSTOP)) * -0.1f);
    } else if (vx > RIGHTSTOP) {
        _van->setX(vx + (static_cast<float>(RIGHTSTOP) - vx) * 0.1f);
    } else {
        const float speed = static_cast<float>(_speed);
        _scenery->scroll(speed);
        // Shifting the road by the opposite of the van's speed is what makes the view follow the
        // van.
        _roadContainer->setX(_roadContainer->x() + speed);
    }

    if (_night->isNightTime()) _night->follow();
    // The arrows still follow the van here, but roadStep() and the gifts are left out, so passing
    // a house changes neither the sign nor day and night.
    if (_isPlayingIntro) {
        _arrows->sprite()->setX(_van->x());
        if (!_isLowSpec) _scenery->stepZoom();
        clipHidden();
        _night->redraw();
        return;
    }
    // A standing van costs no search for the nearest house. setCameraPosition() also writes
    // _prevBusPosX, so a jump alone does not count as movement.
    if (_van->x() != _prevBusPosX) roadStep();
    if (!_isLowSpec) _scenery->stepZoom();
    clipHidden();
    if (_night->isNightTime()) _night->redraw();
    if (_gifts) _gifts->update();
}

// The scenery's cut yields the clip for the night sky, and its foreground clip goes to the
// overlay. update() calls this after the zoom step so that the clips match the zoom being drawn.
void AndroidCalendarState::clipHidden() {
    _night->clipSky(_scenery->clipHidden());
    _night->clipOverlay(_scenery->foregroundClip());
}

// Brings everything that depends on the van's place up to date: arrows, nearest house, sign, zoom,
// and the change between day and night. The isDay() tests make dawn or dusk start only when the
// state differs from what the place asks for.
void AndroidCalendarState::roadStep() {
    const double vanX = _van->x();
    _arrows->sprite()->setX(static_cast<float>(vanX));
    const CalendarRoad::Nearest nearest = CalendarRoad::nearest(_houseX, vanX);
    _nearestLevel = nearest.level;
    _distanceToNearestLevel = nearest.distance;
    _prevBusPosX = vanX;
    // The speed is cut to a whole number in either direction, so 1.9 counts as 1 and keeps the
    // arrows, while 2 hides them.
    const int s = static_cast<int>(std::fabs(_van->speed));
    if (s > 1 && _arrows->showing()) _arrows->hide(true);
    if (_layout.arrowsReturnWhenSlow && s <= 1 && !_arrows->showing()) _arrows->show();

    if (_days->isDayAt(nearest.level, nearest.distance)) {
        if (!isDay()) goodMorning();
        // The faster the van, the wider the view: standing gives ZOOM_MAX, half of Van::maxSpeed
        // the middle, and full speed ZOOM_MIN.
        if (!_isLowSpec) setZoom(ZOOM_MAX - static_cast<float>(s) / Van::maxSpeed * (ZOOM_MAX - ZOOM_MIN));
        _days->followSign(*_houseInfo, nearest);
    } else {
        if (isDay()) goodNight();
        if (zoom() > ZOOM_MIN) {
            // The tween is filed under the address of _zoomKey, the same key goodMorning() uses to
            // stop it. Without that, the zoom-out would go on working against the zoom set by day.
            services().tweens.to(
                platform::TweenTarget(&_zoomKey, lifetime()), 1.0,
                {platform::TweenProperty{[this](float v) { setZoom(v); }, [this] { return zoom(); }, ZOOM_MIN}});
        }
        _houseInfo->hide();
    }
}

float AndroidCalendarState::zoom() const { return _scenery ? _scenery->zoom() : 1.0f; }

void AndroidCalendarState::setZoom(float value) {
    if (_scenery) _scenery->setZoom(value);
}

// Jumps the van to road position p and brings along what update() would have moved step by step.
// At p = 1200 the road goes to -880, which leaves the van at 320 on the stage; coming from 1000,
// the scenery is cut by -200. Needs the scenery, arrows and night to exist. The sign is not
// touched, so callers set it themselves.
void AndroidCalendarState::setCameraPosition(float p) {
    const float d = _van->x() - p;
    _van->setPosition(p);
    _arrows->sprite()->setX(p);
    _prevBusPosX = p;
    _roadContainer->setX(320.0f - p);
    _scenery->cut(d);
    _night->overlay().setX(p);
}

void AndroidCalendarState::showNearestHouseInfo(double p) {
    const CalendarRoad::Nearest nearest = CalendarRoad::nearest(_houseX, p);
    _nearestLevel = nearest.level;
    _distanceToNearestLevel = nearest.distance;
    _days->showNearestSign(*_houseInfo, nearest);
}

// --- day and night ----------------------------------------------------------------------------------------------

bool AndroidCalendarState::isDay() const { return !_night || _night->isDay(); }

bool AndroidCalendarState::isNightTime() const { return _night && _night->isNightTime(); }

void AndroidCalendarState::goodNight() {
    // Told on the first night only. The flag is set as soon as the voice starts, so driving back
    // and forth does not start it again.
    if (!_isPlayingIntro && !_userdata->hasBeenToTheNight) {
        _connections += _voice->play(NIGHT_VO);
        _userdata->hasBeenToTheNight = true;
    }
    _night->dusk();
}

void AndroidCalendarState::setNight() { _night->setNight(); }

void AndroidCalendarState::goodMorning() {
    // By day the zoom follows the van's speed again, not the night's zoom-out.
    services().tweens.killTweensOf(&_zoomKey);
    _night->dawn();
}

void AndroidCalendarState::playMusic() { _soundHandler->playBackgroundMusic(MUSIC); }

// --- intro ------------------------------------------------------------------------------------------------------

void AndroidCalendarState::startIntro() {
    // Moves the van to its start before night falls and the arrows go, so the intro opens on a
    // dark, zoomed-out road. The button layer is made invisible as well as untouchable, and
    // onIntroComplete() fades it back in.
    setCameraPosition(INTRO_START_X);
    _van->driveLeft();
    _van->stop();
    setNight();
    _arrows->hide(false);
    setZoom(ZOOM_MIN);
    _buttonLayer->setAlpha(0.0f);
    _buttonLayer->setTouchable(false);
    _houseInfo->setTouchable(false);
    _intro->play(
        _van, static_cast<float>(_houseX[0]), [this] { goodMorning(); },
        [this](bool closePressed) { onIntroComplete(closePressed); });

    // A second way to the end: the intro reports its own, and the voice running out counts as one
    // without the close button.
    _introConnections += _voice->play(INTRO_VO, [this] { onIntroComplete(false); });
    // Kept in slots() and not in _introConnections, so it outlives the disconnect in
    // onIntroComplete() and the music can still start when the voice ends.
    slots() += _soundHandler->onVOEnd.addOnce([this](const std::string&) { playMusic(); });
}

void AndroidCalendarState::onIntroComplete(bool closePressed) {
    // The close button and the end of the voice can both lead here; a false answer from finish()
    // stops the call before anything is done twice.
    if (!_intro->finish()) return;
    if (closePressed) screenkit::playButtonSound(*_soundHandler);
    _voice->stop();
    _introConnections.disconnectAll();

    const float end = static_cast<float>(_houseX[0]) + 50.0f;
    // An intro cut short leaves the van elsewhere, so it is set down 50 units right of the first
    // house.
    if (_van->x() != end) setCameraPosition(end);
    _userdata->setHasSeenIntro(true);
    if (!isDay()) goodMorning();
    setZoom(ZOOM_MAX);

    // Without the avatar intro the player is sent to the character screen first. Returning here
    // leaves _isPlayingIntro set and the houses and exits unconnected.
    if (!_userdata->hasSeenAvatarIntro()) {
        _intro->offerFirstRun([this] {
            screenkit::playButtonSound(*_soundHandler);
            _statehandler->setState(Character2DState::STATENAME);
        });
        return;
    }
    // From here on, what startIntro() switched off is given back, and roadStep() runs again once
    // the van moves.
    _isPlayingIntro = false;
    _arrows->show();
    addHouseInteractions();
    _exits->add();
    _touchSteering->setEnabled(true);
    _van->start();
    _buttonLayer->setTouchable(true);
    _houseInfo->setTouchable(true);
    services().tweens.to(_buttonLayer.get(), 0.5, {platform::tweens::alpha(_buttonLayer, 1.0f)});
    showNearestHouseInfo(_van->x());
}

// --- houses and roads out ---------------------------------------------------------------------------------------

void AndroidCalendarState::addHouseInteractions() {
    // Dropping the old connections first keeps a second call from handling each tap twice.
    removeHouseInteractions();
    _buttonLayer->setTouchable(true);
    _houseInfo->setTouchable(true);
    _houseConnections += _buttonLayer->onTriggered.add([this](platform::DisplayObject* b) { onHouseTriggered(b); });
    _houseConnections += _houseInfo->onTriggered.add([this](platform::DisplayObject*) { onHouseInfoTriggered(); });
}

void AndroidCalendarState::removeHouseInteractions() { _houseConnections.disconnectAll(); }

void AndroidCalendarState::onHouseTriggered(platform::DisplayObject* button) {
    if (!button) return;
    screenkit::playButtonSound(*_soundHandler);
    // The gifts button shares the layer but leads to no house, so it is dealt with before the name
    // is read as a level.
    if (button->name() == "bonus") {
        if (_gifts) _gifts->throwOne();
        return;
    }
    const std::string& name = button->name();
    // The level is the number after the eight letters of the prefix: houseBtn12 gives 12, and the
    // bare prefix is refused.
    if (name.size() <= 8 || name.compare(0, 8, "houseBtn") != 0) return;
    chooseHouse(std::atoi(name.c_str() + 8));
}

void AndroidCalendarState::onHouseInfoTriggered() {
    // A hidden or stale board is not a way into a house.
    if (!_houseInfo->isShowing || _houseInfo->id < 0 || !_houses->isOpen(_houseInfo->id)) return;
    screenkit::playButtonSound(*_soundHandler);
    chooseHouse(_houseInfo->id);
}

// Drives the van to an open house and then enters it. Steering, exits, arrows and taps are all
// taken away first, so nothing can redirect the van or choose another screen on the way.
void AndroidCalendarState::chooseHouse(int level) {
    if (!_houses->isOpen(level)) return;
    _userdata->isParkedAtNight = false;
    removeHouseInteractions();
    _exits->remove();
    _arrows->remove();
    _touchSteering->setEnabled(false);
    // Borrowed from the intro to keep update() from calling roadStep() while the van passes other
    // houses.
    _isPlayingIntro = true;
    _van->stop();
    const float dest = static_cast<float>(_houseX[static_cast<std::size_t>(level)]);
    if (dest > _van->x())
        _van->driveRight();
    else
        _van->driveLeft();
    // The level is stored before the switch, so it is already set when the game screen is asked
    // for.
    services().tweens.to(_van.get(), DRIVE_SECONDS, {platform::tweens::x(_van, dest)},
                         {.ease = platform::Ease::QuartOut, .onComplete = [this, level] {
                              _userdata->setCurrentLevel(level);
                              _statehandler->setState(GameState::STATENAME);
                          }});
}

// Every exit writes the flag, so leaving by another way, or by day, clears an earlier night at the
// caravan. The string_view makes the test compare the text rather than the pointers.
void AndroidCalendarState::leave(const char* screen) {
    // Parked by the caravan at night, the van is found in the dark at the next visit.
    _userdata->isParkedAtNight = std::string_view(screen) == CalendarExits::CARAVAN && !isDay();
    screenkit::playButtonSound(*_soundHandler);
    _statehandler->setState(screen);
}
