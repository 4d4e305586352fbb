#include "application/states/calendar/AndroidCalendarState.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/sound/VOProgress.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOutText.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/ScreenOnView.h"
#include "application/states/calendar/CalendarButton.h"
#include "application/states/calendar/CalendarGifts.h"
#include "application/states/calendar/CalendarHouses.h"
#include "application/states/calendar/CalendarIntro.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/HouseInfo.h"
#include "application/states/calendar/SteerArrows.h"
#include "application/states/calendar/TouchSteering.h"
#include "application/states/calendar/Van.h"
#include "application/states/caravan/CaravanState.h"
#include "application/states/character/Character2DState.h"
#include "application/states/game/GameState.h"
#include "application/states/start/StartState.h"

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
constexpr int TOTAL_ITEMS = 12;

using readout::number;
}  // namespace

AndroidCalendarState::AndroidCalendarState(const GameServices& services, CalendarLayout layout)
    : AbstractState(services), _layout(layout) {
    setName(STATENAME);
    _isDecember = _userdata->todayDate() <= 23;
    _isPlayingIntro = !_userdata->hasSeenIntro();
    _isLowSpec = _gameconstants->isLowSpec;
}

AndroidCalendarState::~AndroidCalendarState() = default;

bool AndroidCalendarState::loadAssets() {
    if (_assetstore->checkStateLoaded(STATENAME) && !_assetstore->isLoading()) return false;
    _assetstore->clearStateManager();
    for (const char* file : ASSETS)
        _assetstore->stateAssetsManager->enqueue(_assetstore->assetPathHelper->addPath(file));
    _assetstore->loadStateAssets(STATENAME);
    return true;
}

// --- building ---------------------------------------------------------------------------------------------------

void AndroidCalendarState::initialize() {
    AbstractState::initialize();
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    _soundHandler->addSound(BUTTON_SOUND, _assetstore->mainAssetsManager->getSound(BUTTON_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    _soundHandler->addSound(CalendarGifts::PICK_SOUND, assets.getSound(CalendarGifts::PICK_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    _houseX = CalendarRoad::placeHouses(_gameconstants->LEVEL_YEARS);
    const platform::Point stage{static_cast<float>(STAGEWIDTH), static_cast<float>(STAGEHEIGHT)};
    _scenery = std::make_unique<CalendarScenery>(services().tweens, assets, view(), stage);
    buildRoad();
    buildVOBar();
    if (_isPlayingIntro)
        _intro = std::make_unique<CalendarIntro>(
            CalendarIntro::Services{services().tweens, assets, *_assetstore->mainAssetsManager}, view(), stage);
    _touchSteering =
        std::make_unique<TouchSteering>("controller", static_cast<float>(STAGEWIDTH), services().host.input(), *_van);
    _touchSteering->setTouchTarget(&services().stage);
    _touchSteering->addControl(_voBar);
    _touchSteering->addControl(_houseInfo);
    _touchSteering->setEnabled(true);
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
    onInitComplete();
}

void AndroidCalendarState::buildRoad() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    _roadContainer = std::make_shared<platform::Sprite>();
    _scenery->roadView().addChild(_roadContainer);

    const int last =
        std::clamp(_isDecember ? _userdata->todayDate() : _userdata->nextPlayableLevel(), 0, CalendarRoad::HOUSES - 1);
    _houses = std::make_unique<CalendarHouses>(
        assets, CalendarHouses::Setup{_houseX,
                                      {treeX(), _layout.treeY},
                                      _userdata->playerlevels()[23].cleared,
                                      last,
                                      _isDecember,
                                      [this](int level) { return isClearedOrNext(level); }});
    _signLine = _houses->signLine();
    _roadContainer->addChild(_houses->houses());
    auto addTree = [this] {
        for (const auto& picture : _houses->tree()) _roadContainer->addChild(picture);
    };
    if (!_layout.treeOverVanLights) addTree();

    _van = std::make_shared<Van>(services(), assets, _userdata->backWall(),
                                 Van::tuningFor(_isLowSpec, _gameconstants->isiPad));
    _van->setName("van");
    _van->setTouchable(false);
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

    _buttonLayer = _houses->buttons();
    _roadContainer->addChild(_buttonLayer);
    if (!CalendarGifts::waiting(*_userdata)) return;
    const auto& tree = _houses->tree();
    _gifts = std::make_unique<CalendarGifts>(
        CalendarGifts::Services{services().tweens, services().random, *_soundHandler, *_userdata, *_gameconstants,
                                assets},
        CalendarGifts::Scene{*_roadContainer, _layout.treeOverVanLights ? tree.front() : tree.back(), _van, treeX(),
                             GROUND});
    _buttonLayer->addChild(_gifts->makeButton(treeX() - 18.0f, _signLine - _layout.giftsButtonRise));
}

float AndroidCalendarState::treeX() const { return static_cast<float>(_houseX[23]) + TREE_OFFSET; }

void AndroidCalendarState::buildVOBar() {
    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    auto fill = std::make_shared<ScrollBackground>(services().tweens, main.getTexture("sound_bar_blue"), 109, 13, true,
                                                   false, true, true);
    auto background = std::make_shared<platform::Image>(main.getTexture("sound_bar_bg"));
    auto frame = std::make_shared<platform::Image>(main.getTexture("sound_bar_frame"));
    frame->setPosition(-3.0f, -2.0f);
    auto bar = std::make_shared<ProgressBar>(fill, background, frame);
    bar->setProgress(0.0f);
    _voBar = std::make_shared<VOProgress>(services().tweens, *_soundHandler, bar);
    _voBar->setName("voBar");
    auto icon = std::make_shared<platform::Image>(main.getTexture("sound_icon_small"));
    icon->setY(-2.0f);
    _voBar->addChild(icon);
    bar->setX(icon->width() + 6.0f);
    const float height = std::max(icon->height() - 2.0f, bar->height());
    _voBar->setPivot(0.0f, height);
    _voBar->setPosition(20.0f, static_cast<float>(STAGEHEIGHT) - 30.0f);
    view().addChild(_voBar);
}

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
    if (_userdata->busPosition == 0) {
        const int level = std::clamp(_userdata->nextPlayableLevel(), 0, CalendarRoad::HOUSES - 1);
        const float houseX = static_cast<float>(_houseX[static_cast<std::size_t>(level)]);
        setCameraPosition(houseX - 50.0f);
        _nearestLevel = level;
        _distanceToNearestLevel = 50;
        _houseInfo->update(level, progressOf(level), TOTAL_ITEMS, houseX);
        _houseInfo->show();
    } else {
        setCameraPosition(static_cast<float>(_userdata->busPosition));
        if (_userdata->busDirection > 0)
            _van->driveRight();
        else
            _van->driveLeft();
        showNearestHouseInfo(_userdata->busPosition);
        if (_userdata->isParkedAtNight || !isClearedOrNext(_nearestLevel)) setNight();
    }
    addNavigationButtons();
    addHouseInteractions();
    playMusic();
}

void AndroidCalendarState::hide() {
    if (_van) {
        _userdata->busPosition = static_cast<int>(_van->x());
        _userdata->busDirection = static_cast<int>(_van->scaleX());
    }
    if (_touchSteering) _touchSteering->setEnabled(false);
    view().setTouchable(false);
    removeHouseInteractions();
    removeNavigationButtons();
    services().tweens.killTweensOf(&_zoomKey);
    if (_night) _night->stop();
    services().host.setPlaying(false);
    AbstractState::hide();
}

void AndroidCalendarState::onDestroy() {
    // Lets go of the input's steering actions.
    if (_touchSteering) _touchSteering->destroy();
    // Drops its listener on the sound service.
    if (_voBar) _voBar->destroy();
    _soundHandler->fadeOutAndRemoveAllSounds(1.0);
    if (_night) _night->destroy();
}

// --- per frame --------------------------------------------------------------------------------------------------

void AndroidCalendarState::update(double timeDelta) {
    AbstractState::update(timeDelta);
    if (!_van) return;
    _van->update(timeDelta);
    _speed = -_van->speed;

    const float vx = _van->x();
    if (vx < LEFTSTOP) {
        _van->setX(vx + (vx - static_cast<float>(LEFTSTOP)) * -0.1f);
    } else if (vx > RIGHTSTOP) {
        _van->setX(vx + (static_cast<float>(RIGHTSTOP) - vx) * 0.1f);
    } else {
        const float speed = static_cast<float>(_speed);
        _scenery->scroll(speed);
        _roadContainer->setX(_roadContainer->x() + speed);
    }

    if (_night->isNightTime()) _night->follow();
    if (_isPlayingIntro) {
        _arrows->sprite()->setX(_van->x());
        if (!_isLowSpec) _scenery->stepZoom();
        _night->redraw();
        return;
    }
    if (_van->x() != _prevBusPosX) roadStep();
    if (!_isLowSpec) _scenery->stepZoom();
    if (_night->isNightTime()) _night->redraw();
    if (_gifts) _gifts->update();
}

void AndroidCalendarState::roadStep() {
    const double vanX = _van->x();
    _arrows->sprite()->setX(static_cast<float>(vanX));
    const CalendarRoad::Nearest nearest = CalendarRoad::nearest(_houseX, vanX);
    _nearestLevel = nearest.level;
    _distanceToNearestLevel = nearest.distance;
    _prevBusPosX = vanX;
    const int s = static_cast<int>(std::fabs(_van->speed));
    if (s > 1 && _arrows->showing()) _arrows->hide(true);
    if (_layout.arrowsReturnWhenSlow && s <= 1 && !_arrows->showing()) _arrows->show();

    if (isDayAt(_nearestLevel, _distanceToNearestLevel)) {
        if (!isDay()) goodMorning();
        if (!_isLowSpec) setZoom(ZOOM_MAX - static_cast<float>(s) / Van::maxSpeed * (ZOOM_MAX - ZOOM_MIN));
        if (!isClearedOrNext(_nearestLevel)) {
            _houseInfo->hide();
        } else if (_houseInfo->id != _nearestLevel) {
            _houseInfo->update(_nearestLevel, progressOf(_nearestLevel), TOTAL_ITEMS,
                               static_cast<float>(_houseX[static_cast<std::size_t>(_nearestLevel)]));
            _houseInfo->hide();
        } else if (_distanceToNearestLevel < SIGN_DISTANCE && !_houseInfo->isShowing) {
            _houseInfo->show();
        } else if (_houseInfo->isShowing && _distanceToNearestLevel >= SIGN_DISTANCE) {
            _houseInfo->hide();
        }
    } else {
        if (isDay()) goodNight();
        if (zoom() > ZOOM_MIN) {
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

void AndroidCalendarState::setCameraPosition(float p) {
    const float d = _van->x() - p;
    _van->setPosition(p);
    _arrows->sprite()->setX(p);
    _prevBusPosX = p;
    _roadContainer->setX(320.0f - p);
    _scenery->cut(d);
    _night->overlay().setX(p);
}

// --- rules ------------------------------------------------------------------------------------------------------

bool AndroidCalendarState::isClearedOrNext(int level) const {
    if (level < 0 || level >= CalendarRoad::HOUSES) return false;
    return _userdata->playerlevels()[static_cast<std::size_t>(level)].cleared ||
           level == _userdata->nextPlayableLevel();
}

bool AndroidCalendarState::isDayAt(int level, int distance) const {
    if (level == CalendarRoad::HOUSES - 1 && distance > FAR_END_NIGHT) return false;
    if (_isDecember) return level <= _userdata->todayDate();
    return isClearedOrNext(level);
}

int AndroidCalendarState::progressOf(int level) const {
    const LevelScore& score = _userdata->playerlevels()[static_cast<std::size_t>(level)];
    return static_cast<int>(score.collectedFurniture.size() + score.collectedClothes.size());
}

void AndroidCalendarState::showNearestHouseInfo(double p) {
    const CalendarRoad::Nearest nearest = CalendarRoad::nearest(_houseX, p);
    _nearestLevel = nearest.level;
    _distanceToNearestLevel = nearest.distance;
    if (nearest.distance <= SIGN_DISTANCE && isClearedOrNext(nearest.level)) {
        _houseInfo->update(nearest.level, progressOf(nearest.level), TOTAL_ITEMS,
                           static_cast<float>(_houseX[static_cast<std::size_t>(nearest.level)]));
        _houseInfo->show();
    } else {
        _houseInfo->hide();
    }
}

// --- day and night ----------------------------------------------------------------------------------------------

bool AndroidCalendarState::isDay() const { return !_night || _night->isDay(); }

bool AndroidCalendarState::isNightTime() const { return _night && _night->isNightTime(); }

void AndroidCalendarState::goodNight() {
    if (!_isPlayingIntro && !_userdata->hasBeenToTheNight) {
        _voBar->playVO(NIGHT_VO);
        _voBar->progressbar()->startAnimation(0.4f);
        listenVOBarSkip(false);
        _userdata->hasBeenToTheNight = true;
    }
    services().tweens.killTweensOf(&_zoomKey);
    _night->dusk();
}

void AndroidCalendarState::setNight() {
    services().tweens.killTweensOf(&_zoomKey);
    _night->setNight();
}

void AndroidCalendarState::goodMorning() {
    services().tweens.killTweensOf(&_zoomKey);
    _night->dawn();
}

void AndroidCalendarState::playMusic() { _soundHandler->playBackgroundMusic(MUSIC); }

// --- intro ------------------------------------------------------------------------------------------------------

void AndroidCalendarState::listenVOBarSkip(bool endsIntro) {
    auto handler = [this, endsIntro](platform::TouchEvent& event) {
        if (!event.getTouch(_voBar.get(), platform::TouchPhase::Began)) return;
        _soundHandler->playSound(BUTTON_SOUND);
        _voBar->stopVO();
        if (endsIntro) onIntroComplete(false);
    };
    (endsIntro ? _introConnections : _connections) += _voBar->onTouch.add(handler);
}

void AndroidCalendarState::startIntro() {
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

    _voBar->playVO(INTRO_VO);
    slots() += _soundHandler->onVOEnd.addOnce([this](const std::string&) { playMusic(); });
    _voBar->progressbar()->startAnimation(0.4f);
    listenVOBarSkip(true);
}

void AndroidCalendarState::onIntroComplete(bool closePressed) {
    if (!_intro->finish()) return;
    if (closePressed) _soundHandler->playSound(BUTTON_SOUND);
    if (_soundHandler->isPlayingVO()) _voBar->stopVO();
    _introConnections.disconnectAll();

    const float end = static_cast<float>(_houseX[0]) + 50.0f;
    if (_van->x() != end) setCameraPosition(end);
    _userdata->setHasSeenIntro(true);
    if (!isDay()) goodMorning();
    setZoom(ZOOM_MAX);

    if (!_userdata->hasSeenAvatarIntro()) {
        _intro->offerFirstRun([this] {
            _soundHandler->playSound(BUTTON_SOUND);
            _statehandler->setState(Character2DState::STATENAME);
        });
        return;
    }
    _isPlayingIntro = false;
    _arrows->show();
    addHouseInteractions();
    addNavigationButtons();
    _touchSteering->setEnabled(true);
    _van->start();
    _buttonLayer->setTouchable(true);
    _houseInfo->setTouchable(true);
    services().tweens.to(_buttonLayer.get(), 0.5, {platform::tweens::alpha(_buttonLayer, 1.0f)});
    showNearestHouseInfo(_van->x());
}

// --- houses and roads out ---------------------------------------------------------------------------------------

void AndroidCalendarState::addHouseInteractions() {
    removeHouseInteractions();
    _buttonLayer->setTouchable(true);
    _houseInfo->setTouchable(true);
    _houseConnections += _buttonLayer->onTriggered.add([this](platform::DisplayObject* b) { onHouseTriggered(b); });
    _houseConnections += _houseInfo->onTriggered.add([this](platform::DisplayObject*) { onHouseInfoTriggered(); });
}

void AndroidCalendarState::removeHouseInteractions() { _houseConnections.disconnectAll(); }

void AndroidCalendarState::onHouseTriggered(platform::DisplayObject* button) {
    if (!button) return;
    _soundHandler->playSound(BUTTON_SOUND);
    if (button->name() == "bonus") {
        if (_gifts) _gifts->throwOne();
        return;
    }
    const std::string& name = button->name();
    if (name.size() <= 8 || name.compare(0, 8, "houseBtn") != 0) return;
    chooseHouse(std::atoi(name.c_str() + 8));
}

void AndroidCalendarState::onHouseInfoTriggered() {
    // A hidden or stale board is not a way into a house.
    if (!_houseInfo->isShowing || _houseInfo->id < 0 || !_houses->isOpen(_houseInfo->id)) return;
    _soundHandler->playSound(BUTTON_SOUND);
    chooseHouse(_houseInfo->id);
}

void AndroidCalendarState::chooseHouse(int level) {
    if (!_houses->isOpen(level)) return;
    _userdata->isParkedAtNight = false;
    removeHouseInteractions();
    removeNavigationButtons();
    _arrows->remove();
    _touchSteering->setEnabled(false);
    _isPlayingIntro = true;
    _van->stop();
    const float dest = static_cast<float>(_houseX[static_cast<std::size_t>(level)]);
    if (dest > _van->x())
        _van->driveRight();
    else
        _van->driveLeft();
    services().tweens.to(_van.get(), DRIVE_SECONDS, {platform::tweens::x(_van, dest)},
                         {.ease = platform::Ease::QuartOut, .onComplete = [this, level] {
                              _userdata->setCurrentLevel(level);
                              _statehandler->setState(GameState::STATENAME);
                          }});
}

void AndroidCalendarState::addNavigationButtons() {
    removeNavigationButtons();
    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    _caravanButton = calendarButton(main, "btn_van_up", "btn_van_down", "caravan");
    _caravanButton->alignPivot(1.0f, 0.0f);
    _caravanButton->setPosition(static_cast<float>(STAGEWIDTH) - 5.0f, 5.0f);
    _homeButton = calendarButton(main, "btn_home_up", "btn_home_down", "home");
    _homeButton->setPosition(5.0f, 5.0f);
    auto leave = [this](bool parked, const char* state) {
        _userdata->isParkedAtNight = parked;
        _soundHandler->playSound(BUTTON_SOUND);
        _statehandler->setState(state);
    };
    _navConnections += _caravanButton->onTriggered.add(
        [this, leave](platform::DisplayObject*) { leave(!isDay(), CaravanState::STATENAME); });
    _navConnections +=
        _homeButton->onTriggered.add([leave](platform::DisplayObject*) { leave(false, StartState::STATENAME); });
    for (const auto& button : {_caravanButton, _homeButton}) {
        button->setAlpha(0.0f);
        view().addChild(button);
        services().tweens.to(button.get(), 0.3, {platform::tweens::alpha(button, 1.0f)});
    }
}

void AndroidCalendarState::removeNavigationButtons() {
    _navConnections.disconnectAll();
    for (auto* button : {&_caravanButton, &_homeButton}) {
        if (!*button) continue;
        (*button)->removeFromParent();
        button->reset();
    }
}

// --- read-outs --------------------------------------------------------------------------------------------------

std::vector<std::string> AndroidCalendarState::readOut() const {
    std::vector<std::string> lines;
    auto add = [&](const std::string& name, const std::string& value) { lines.push_back(name + "=" + value); };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    if (!_van) return lines;
    Van& van = *_van;
    add("van_x", number(van.x()));
    add("van_y", number(van.y()));
    add("van_speed", number(van.speed));
    add("van_facing", number(van.scaleX()));
    add("van_rotation", number(van.body().rotation()));
    add("van_started", flag(van.isStarted));
    add("nearest", std::to_string(_nearestLevel));
    add("distance", std::to_string(_distanceToNearestLevel));
    add("day", flag(isDay()));
    add("night_time", flag(isNightTime()));
    add("intro", flag(_isPlayingIntro));
    add("zoom", number(_scenery->zoom()));
    add("zoom_target", number(_scenery->zoomTarget()));
    add("arrows_showing", flag(_arrows->showing()));
    add("arrows_on_stage", flag(_arrows->sprite()->parent() != nullptr));
    add("arrows_alpha", number(_arrows->sprite()->alpha()));
    add("sign_showing", flag(_houseInfo->isShowing));
    add("sign_id", std::to_string(_houseInfo->id));
    add("sign_day", _houseInfo->dayText());
    add("sign_count", _houseInfo->countText());
    add("sign_stars", std::to_string(_houseInfo->filledStars()));
    add("sign_x", number(_houseInfo->x()));
    const CalendarNight& night = *_night;
    add("overlay_on_stage", flag(night.overlay().parent() != nullptr));
    add("overlay_alpha", number(night.overlay().alpha()));
    add("overlay_x", number(night.overlay().x()));
    add("moon_on_stage", flag(night.moon().parent() != nullptr));
    add("moon_alpha", number(night.moon().alpha()));
    add("moon_rotation", number(night.moon().rotation()));
    add("disc_rotation", number(night.disc().rotation()));
    add("night_sky_alpha", number(night.nightSky().alpha()));
    add("lights_alpha", number(_vanLights->image().alpha()));
    add("lights_flicker", flag(_vanLights->isFlickering()));
    std::ostringstream tint;
    tint << std::hex << _scenery->foreground()->color();
    add("tint", tint.str());
    add("road_x", number(_roadContainer->x()));
    add("house_buttons", std::to_string(_houses->count()));
    add("house_buttons_enabled", std::to_string(_houses->enabledCount()));
    add("gifts_button", flag(_gifts && _gifts->buttonShowing()));
    add("gifts_waiting", std::to_string(_gifts ? _gifts->waitingCount() : 0));
    add("gifts_in_play", std::to_string(_gifts ? _gifts->inPlay() : 0));
    add("gifts_left", std::to_string(_userdata->santaBonusClothes().size() + _userdata->santaBonusFurniture().size()));
    add("first_run_button", flag(_intro && _intro->firstRunShowing()));
    add("busPosition", std::to_string(_userdata->busPosition));
    add("busDirection", std::to_string(_userdata->busDirection));
    add("isParkedAtNight", flag(_userdata->isParkedAtNight));
    add("hasBeenToTheNight", flag(_userdata->hasBeenToTheNight));
    add("currentLevel", std::to_string(_userdata->currentLevel()));
    return lines;
}

void AndroidCalendarState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("calendar", "the calendar road",
                 whileOnView<AndroidCalendarState>([](AndroidCalendarState& screen, const auto&) -> ReadOuts::Answer {
                     if (!screen.isInitialized) return std::nullopt;
                     return screen.readOut();
                 }));
}
