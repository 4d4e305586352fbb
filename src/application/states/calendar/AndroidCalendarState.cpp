#include "application/states/calendar/AndroidCalendarState.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Random.h"
#include "platform/display/Button.h"
#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/sound/VOProgress.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/StateHandler.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/calendar/BonusLevelItem.h"
#include "application/states/calendar/BonusLevelScene.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/HouseInfo.h"
#include "application/states/calendar/TouchSteering.h"
#include "application/states/calendar/Van.h"

namespace {
constexpr std::array<const char*, 12> ASSETS = {
    "textures/calendar/{0}x/calendarstate.png",  "textures/calendar/{0}x/calendarstate.xml",
    "textures/calendar/{0}x/calendarstate2.png", "textures/calendar/{0}x/calendarstate2.xml",
    "textures/calendar/{0}x/calendarscene2.png", "textures/calendar/{0}x/calendarscene2.xml",
    "images/calendar/{0}x/sky_day.jpg",          "images/calendar/{0}x/sky_night.jpg",
    "audio/calendar/Timline_ master_2.mp3",      "audio/calendar/intro_vinjett_2.mp3",
    "audio/calendar/VO_tidslinjen.mp3",          "audio/game/sfx/husen_btn_pling.mp3",
};
constexpr float SCENE_HEIGHT = 480.0f;
constexpr float HOUSE_Y = 58.0f;
constexpr float START_SIGN_X = -500.0f;
constexpr float END_SIGN_X = 12100.0f;
constexpr float TREE_OFFSET = 700.0f;
constexpr float ARROW_OFFSET = 100.0f;
constexpr float ARROW_RISE = 20.0f;
constexpr float FOREGROUND_START_SCROLL = 300.0f;
constexpr float OVERLAY_ALPHA = 0.75f;
constexpr float MOON_ALPHA = 0.85f;
constexpr int TOTAL_ITEMS = 12;
constexpr float PI_F = static_cast<float>(std::numbers::pi);
constexpr float TWO_PI_F = static_cast<float>(2.0 * std::numbers::pi);

// Turns a rotation on towards end, reading the start in 0..2PI so that dawn always turns the same way.
platform::TweenProperty turnTo(const std::shared_ptr<platform::DisplayObject>& object, float end) {
    std::weak_ptr<platform::DisplayObject> weak = object;
    return {[weak](float v) {
                if (auto o = weak.lock()) o->setRotation(v);
            },
            [weak] {
                auto o = weak.lock();
                const float r = o ? o->rotation() : 0.0f;
                return r < 0.0f ? r + TWO_PI_F : r;
            },
            end};
}

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}
}  // namespace

AndroidCalendarState::AndroidCalendarState(const GameServices& services) : AbstractState(services) {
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
    _soundHandler->addSound(BUTTON_SOUND, _assetstore->mainAssetsManager->getSound(BUTTON_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    _soundHandler->addSound(PICK_SOUND, _assetstore->stateAssetsManager->getSound(PICK_SOUND),
                            SoundHandler::FX_SOUNDGROUP);
    _houseX = CalendarRoad::placeHouses(_gameconstants->LEVEL_YEARS);
    buildScene();
    _touchSteering =
        std::make_unique<TouchSteering>("controller", static_cast<float>(STAGEWIDTH), services().host.input(), *_van);
    _touchSteering->setTouchTarget(&services().stage);
    _touchSteering->addControl(_voBar);
    _touchSteering->addControl(_houseInfo);
    _touchSteering->setEnabled(true);
    createNightOverlay();
    onInitComplete();
}

std::shared_ptr<platform::Button> AndroidCalendarState::makeButton(const std::string& up, const std::string& down,
                                                                   const std::string& name) {
    const AssetManagerExtended& main = *_assetstore->mainAssetsManager;
    auto button = std::make_shared<platform::Button>(main.getTexture(up), main.getTexture(down));
    button->setName(name);
    return button;
}

void AndroidCalendarState::buildScene() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    const float w = static_cast<float>(STAGEWIDTH);
    const float h = static_cast<float>(STAGEHEIGHT);

    auto sky = [&](const char* name) {
        auto image = std::make_shared<platform::Image>(assets.getTexture(name));
        if (image->width() > 0.0f) image->setScale(w / image->width());
        image->setPosition(0.0f, (h - image->height()) / 2.0f);
        image->setTouchable(false);
        view().addChild(image);
        return image;
    };
    _skyDay = sky("sky_day");
    _skyNight = sky("sky_night");
    _skyNight->setAlpha(0.0f);
    _skyNight->setVisible(false);

    _sunMoon = std::make_shared<platform::Image>(assets.getTexture("sun_moon"));
    _sunMoon->alignPivot();
    _sunMoon->setPosition(w / 2.0f, h / 2.0f);
    _sunMoon->setTouchable(false);
    view().addChild(_sunMoon);

    _sceneContainer = std::make_shared<platform::Sprite>();
    _sceneContainer->setY((h - SCENE_HEIGHT) / 2.0f);
    view().addChild(_sceneContainer);
    auto makeView = [&](float pivotY, bool touchable) {
        auto v = std::make_shared<platform::Sprite>();
        v->setPivot(320.0f, pivotY);
        v->setPosition(320.0f, pivotY);
        v->setTouchable(touchable);
        _sceneContainer->addChild(v);
        return v;
    };
    _backgroundView = makeView(h / 2.0f, false);
    _groundView = makeView(h / 2.0f, false);
    _roadView = makeView(h / 2.0f, true);
    _foregroundView = makeView(h / 2.0f + 50.0f, false);

    _mountains = std::make_shared<ScrollBackground>(services().tweens, assets.getTexture("bg"),
                                                    static_cast<int>(ZOOM_WIDTH), 224, true, false, false, false);
    _mountains->setPosition(-ZOOM_MARGIN, 100.0f);
    _backgroundView->addChild(_mountains);
    auto fog = std::make_shared<platform::Image>(assets.getTexture("bg_fog"));
    fog->setPosition(-ZOOM_MARGIN, 100.0f);
    fog->DisplayObject::setWidth(ZOOM_WIDTH);
    fog->DisplayObject::setHeight(224.0f);
    _backgroundView->addChild(fog);

    _groundStrip = std::make_shared<ScrollBackground>(services().tweens, assets.getTexture("timeline_tile_0"),
                                                      static_cast<int>(ZOOM_WIDTH), 170, true, false, false, false);
    _groundStrip->setPosition(-ZOOM_MARGIN, 286.0f);
    _groundView->addChild(_groundStrip);

    buildRoad();

    _foreground = std::make_shared<ScrollBackground>(services().tweens, assets.getTexture("fg"),
                                                     static_cast<int>(ZOOM_WIDTH), 337, true, false, false, true);
    _foreground->setPosition(-ZOOM_MARGIN, SCENE_HEIGHT - 337.0f + 50.0f);
    _foreground->scrollX(FOREGROUND_START_SCROLL);
    _foregroundView->addChild(_foreground);

    buildVOBar();

    if (_isPlayingIntro) {
        _introCover = std::make_shared<platform::Quad>(w, h, 0x000000);
        _introCover->setBlendMode(platform::BlendMode::Multiply);
        _introCover->setTouchable(false);
        view().addChild(_introCover);
    }
    _moon = std::make_shared<platform::Image>(assets.getTexture("moon"));
    _moon->setScale(2.0f);
    _moon->alignPivot();
    _moon->setPosition(w / 2.0f, h / 2.0f);
    _moon->setBlendMode(platform::BlendMode::Add);
    _moon->setAlpha(0.0f);
    _moon->setTouchable(false);
}

void AndroidCalendarState::buildRoad() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    _roadContainer = std::make_shared<platform::Sprite>();
    _roadView->addChild(_roadContainer);

    _houseLayer = std::make_shared<platform::Sprite>();
    _houseLayer->setTouchable(false);
    auto hang = [&](const std::string& name, float x) {
        auto image = std::make_shared<platform::Image>(assets.getTexture(name));
        image->alignPivot(0.5f, 0.0f);
        image->setPosition(x, HOUSE_Y);
        _houseLayer->addChild(image);
        return image;
    };
    hang("house_27_sign_start", START_SIGN_X);
    for (int i = 0; i < CalendarRoad::HOUSES; ++i) {
        auto house = hang("house_" + std::to_string(i), static_cast<float>(_houseX[static_cast<std::size_t>(i)]));
        if (i == 0) _signLine = std::trunc(HOUSE_Y + house->height() - 214.0f);
    }
    hang("house_28_sign_end", END_SIGN_X);
    _roadContainer->addChild(_houseLayer);

    if (!treeAboveVanLights()) buildTree();

    _van = std::make_shared<Van>(services(), assets, _userdata->backWall(),
                                 Van::tuningFor(_isLowSpec, _gameconstants->isiPad));
    _van->setName("van");
    _van->setTouchable(false);
    _van->DisplayObject::setPosition(0.0f, GROUND);
    _van->setGround(GROUND);
    _roadContainer->addChild(_van);

    _steerArrows = std::make_shared<platform::Sprite>();
    _steerArrows->setName("steerArrows");
    _steerArrows->setTouchable(false);
    for (const auto& [name, dx] :
         {std::pair{"steer_arrow_left", -ARROW_OFFSET}, std::pair{"steer_arrow_right", ARROW_OFFSET}}) {
        auto arrow = std::make_shared<platform::Image>(assets.getTexture(name));
        arrow->alignPivot();
        arrow->setX(dx);
        _steerArrows->addChild(arrow);
    }
    _steerArrows->setY(GROUND - ARROW_RISE);
    _roadContainer->addChild(_steerArrows);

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

    if (treeAboveVanLights()) buildTree();

    _buttonLayer = std::make_shared<platform::Sprite>();
    _buttonLayer->setName("buttonLayer");
    _roadContainer->addChild(_buttonLayer);
    buildButtons();
}

void AndroidCalendarState::buildTree() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    const bool lastCleared = _userdata->playerlevels()[23].cleared;
    std::vector<std::string> names = {"julgran_top", lastCleared ? "julgran" : "julgran_gifts"};
    if (lastCleared) names.emplace_back("julgran_on");
    for (const std::string& name : names) {
        auto image = std::make_shared<platform::Image>(assets.getTexture(name));
        image->setName(name);
        image->alignPivot(0.5f, 0.0f);
        image->setPosition(treeX(), treeY());
        image->setTouchable(false);
        _roadContainer->addChild(image);
        _tree.push_back(std::move(image));
    }
}

float AndroidCalendarState::treeX() const { return static_cast<float>(_houseX[23]) + TREE_OFFSET; }

void AndroidCalendarState::buildButtons() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    const int today = _userdata->todayDate();
    const int next = _userdata->nextPlayableLevel();
    const int last = std::clamp(_isDecember ? today : next, 0, CalendarRoad::HOUSES - 1);
    for (int i = 0; i <= last; ++i) {
        auto button =
            std::make_shared<platform::Button>(assets.getTexture("btn_enter_up"), assets.getTexture("btn_enter_down"),
                                               _isDecember ? assets.getTexture("btn_locked") : nullptr);
        button->setName("houseBtn" + std::to_string(i));
        button->alignPivot();
        button->setPosition(static_cast<float>(_houseX[static_cast<std::size_t>(i)]), _signLine);
        if (_isDecember) button->setEnabled(isClearedOrNext(i));
        _buttonLayer->addChild(button);
        _houseButtons.push_back(std::move(button));
    }
    const bool giftsWaiting = !_userdata->santaBonusClothes().empty() || !_userdata->santaBonusFurniture().empty();
    if (giftsWaiting && _userdata->playerlevels()[23].cleared) {
        _giftsButton =
            std::make_shared<platform::Button>(assets.getTexture("btn_gifts_up"), assets.getTexture("btn_gifts_down"));
        _giftsButton->setName("bonus");
        _giftsButton->alignPivot();
        _giftsButton->setPosition(treeX() - 18.0f, giftsButtonY());
        _buttonLayer->addChild(_giftsButton);
    }
}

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

void AndroidCalendarState::createNightOverlay() {
    const float h = static_cast<float>(STAGEHEIGHT);
    auto overlay = std::make_shared<platform::Quad>(ZOOM_WIDTH, h * 1.5f, 0x000000);
    overlay->setName("nightOverlay");
    overlay->setBlendMode(platform::BlendMode::Multiply);
    overlay->setPivot(ZOOM_WIDTH / 2.0f, 0.0f);
    overlay->setY(-(h * 0.3f * 0.65f));
    overlay->setAlpha(0.0f);
    overlay->setTouchable(false);
    _nightOverlay = overlay;
}

void AndroidCalendarState::insertNightOverlay(float alpha) {
    if (_nightOverlay->parent() != _roadContainer.get()) {
        const int vanIndex = _roadContainer->getChildIndex(_van.get());
        _roadContainer->addChildAt(_nightOverlay, vanIndex + 1);
    }
    _nightOverlay->setX(-_roadContainer->x() + 320.0f);
    _nightOverlay->setAlpha(alpha);
}

void AndroidCalendarState::insertGiftsScene() {
    const int vanIndex = _roadContainer->getChildIndex(_van.get());
    _roadContainer->addChildAt(_bonusScene, std::max(0, vanIndex - 1));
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
    cancelNightTweens();
    services().host.setPlaying(false);
    AbstractState::hide();
}

void AndroidCalendarState::cancelNightTweens() {
    platform::TweenEngine& tweens = services().tweens;
    tweens.killTweensOf(&_zoomKey);
    for (const platform::DisplayObject* object :
         {static_cast<platform::DisplayObject*>(_nightOverlay.get()),
          static_cast<platform::DisplayObject*>(_moon.get()), static_cast<platform::DisplayObject*>(_sunMoon.get()),
          static_cast<platform::DisplayObject*>(_skyNight.get())})
        if (object) tweens.killTweensOf(object);
}

void AndroidCalendarState::onDestroy() {
    // Lets go of the input's steering actions.
    if (_touchSteering) _touchSteering->destroy();
    // Drops its listener on the sound service.
    if (_voBar) _voBar->destroy();
    _soundHandler->fadeOutAndRemoveAllSounds(1.0);
    // Off the view between nights, so the view's dispose may miss them; their tweens call back into the screen.
    if (_nightOverlay) _nightOverlay->dispose();
    if (_moon) _moon->dispose();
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
        _mountains->scrollX(speed * 0.2f);
        _groundStrip->scrollX(speed);
        _roadContainer->setX(_roadContainer->x() + speed);
        _foreground->scrollX(speed * 1.5f);
    }

    if (_isNightTime) followNight();
    if (_isPlayingIntro) {
        introFrame();
        return;
    }
    if (_van->x() != _prevBusPosX) roadStep();
    if (!_isLowSpec) updateZoom();
    beforeGiftsUpdate();
    if (_bonusScene) _bonusScene->update(_van->x());
}

void AndroidCalendarState::introFrame() {
    _steerArrows->setX(_van->x());
    if (!_isLowSpec) updateZoom();
}

void AndroidCalendarState::followNight() {
    _nightOverlay->setX(-_roadContainer->x() + 320.0f);
    _vanLights->setPosition(_van->x(), _van->y());
    _vanLights->setScaleX(_van->scaleX());
    _vanLights->setRotation(_van->body().rotation() * _van->scaleX());
}

void AndroidCalendarState::roadStep() {
    const double vanX = _van->x();
    _steerArrows->setX(static_cast<float>(vanX));
    const CalendarRoad::Nearest nearest = CalendarRoad::nearest(_houseX, vanX);
    _nearestLevel = nearest.level;
    _distanceToNearestLevel = nearest.distance;
    _prevBusPosX = vanX;
    const int s = static_cast<int>(std::fabs(_van->speed));
    steerArrowRule(s);

    if (isDayAt(_nearestLevel, _distanceToNearestLevel)) {
        if (!_isDay) goodMorning();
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
        if (_isDay) goodNight();
        if (_zoom > ZOOM_MIN) {
            services().tweens.to(
                platform::TweenTarget(&_zoomKey, lifetime()), 1.0,
                {platform::TweenProperty{[this](float v) { setZoom(v); }, [this] { return _zoom; }, ZOOM_MIN}});
        }
        _houseInfo->hide();
    }
}

void AndroidCalendarState::steerArrowRule(int s) {
    if (s > 1 && _steerArrowsShowing) hideSteerArrows(true);
}

void AndroidCalendarState::setZoom(float value) { _zoomDest = std::clamp(value, ZOOM_MIN, ZOOM_MAX); }

void AndroidCalendarState::updateZoom() {
    if (_isLowSpec || _zoomDest == _zoom) return;
    if (std::fabs(_zoomDest - _zoom) < 0.01f)
        _zoom = _zoomDest;
    else
        _zoom += (_zoomDest - _zoom) * ZOOM_SPEED;
    const float h = static_cast<float>(STAGEHEIGHT);
    _backgroundView->setScale(1.0f - (1.0f - _zoom) * 0.4f);
    for (const auto& v : {_groundView.get(), _roadView.get(), _foregroundView.get()}) v->setScale(_zoom);
    _groundView->setY(h / 2.0f + (1.0f - _zoom) * 50.0f);
    _roadView->setY(h / 2.0f + (1.0f - _zoom) * 50.0f);
}

void AndroidCalendarState::setCameraPosition(float p) {
    const float d = _van->x() - p;
    _van->setPosition(p);
    _steerArrows->setX(p);
    _prevBusPosX = p;
    _roadContainer->setX(320.0f - p);
    _mountains->scrollX(d);
    _groundStrip->scrollX(d);
    _foreground->scrollX(d);
    _nightOverlay->setX(p);
}

// --- rules ------------------------------------------------------------------------------------------------------

bool AndroidCalendarState::isClearedOrNext(int level) const {
    if (level < 0 || level >= CalendarRoad::HOUSES) return false;
    return _userdata->playerlevels()[static_cast<std::size_t>(level)].cleared ||
           level == _userdata->nextPlayableLevel();
}

bool AndroidCalendarState::isOpen(int level) const {
    if (level < 0 || level >= static_cast<int>(_houseButtons.size())) return false;
    return _houseButtons[static_cast<std::size_t>(level)]->enabled();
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
    if (nearest.distance > SIGN_DISTANCE) {
        _houseInfo->hide();
    } else if (isClearedOrNext(nearest.level)) {
        _houseInfo->update(nearest.level, progressOf(nearest.level), TOTAL_ITEMS,
                           static_cast<float>(_houseX[static_cast<std::size_t>(nearest.level)]));
        _houseInfo->show();
    } else {
        _houseInfo->hide();
    }
}

void AndroidCalendarState::hideSteerArrows(bool removeOnComplete) {
    _steerArrowsShowing = false;
    platform::TweenEngine& tweens = services().tweens;
    tweens.killTweensOf(_steerArrows.get());
    platform::TweenOptions options;
    if (removeOnComplete) {
        std::weak_ptr<platform::DisplayObject> arrows = _steerArrows;
        options.onComplete = [arrows] {
            if (auto a = arrows.lock()) a->removeFromParent();
        };
    }
    tweens.to(_steerArrows.get(), 1.0, {platform::tweens::alpha(_steerArrows, 0.0f)}, std::move(options));
}

void AndroidCalendarState::showSteerArrows() {
    _steerArrowsShowing = true;
    services().tweens.to(_steerArrows.get(), 1.0, {platform::tweens::alpha(_steerArrows, 1.0f)}, {.delay = 2.0});
}

// --- day and night ----------------------------------------------------------------------------------------------

void AndroidCalendarState::lightsOn() {
    _vanLights->on();
    if (!_isLowSpec) _vanLights->flicker();
    _vanLights->setAlpha(0.0f);
    services().tweens.to(_vanLights.get(), 0.3, {platform::tweens::alpha(_vanLights, 1.0f)});
}

void AndroidCalendarState::goodNight() {
    if (!_isPlayingIntro && !_userdata->hasBeenToTheNight) {
        _voBar->playVO(NIGHT_VO);
        _voBar->progressbar()->startAnimation(0.4f);
        listenVOBarSkip(false);
        _userdata->hasBeenToTheNight = true;
    }
    _isDay = false;
    _isNightTime = true;
    cancelNightTweens();
    // A dusk that interrupts a dawn goes on from where the overlay and the moon stand.
    const bool overlayIn = _nightOverlay->parent() == _roadContainer.get();
    insertNightOverlay(overlayIn ? _nightOverlay->alpha() : 0.0f);
    if (_moon->parent() != &view()) {
        _moon->setAlpha(0.0f);
        view().addChild(_moon);
    }
    platform::TweenEngine& tweens = services().tweens;
    tweens.to(_nightOverlay.get(), 2.0, {platform::tweens::alpha(_nightOverlay, OVERLAY_ALPHA)},
              {.ease = platform::Ease::QuartInOut});
    tweens.to(_moon.get(), 5.0, {turnTo(_moon, PI_F)}, {.ease = platform::Ease::QuartInOut});
    tweens.to(_moon.get(), 5.0, {platform::tweens::alpha(_moon, MOON_ALPHA)},
              {.ease = platform::Ease::QuartIn, .overwrite = false});
    tweens.to(_sunMoon.get(), 5.0, {turnTo(_sunMoon, PI_F)}, {.ease = platform::Ease::QuartInOut});
    tweens.to(_skyNight.get(), 5.0, {platform::tweens::alpha(_skyNight, 1.0f)}, {.ease = platform::Ease::QuartInOut});
    _foreground->tweenToColor(NIGHT_TINT, 2.0);
    lightsOn();
}

void AndroidCalendarState::setNight() {
    _isDay = false;
    _isNightTime = true;
    cancelNightTweens();
    insertNightOverlay(OVERLAY_ALPHA);
    _skyNight->setVisible(true);
    _skyNight->setAlpha(1.0f);
    _moon->setAlpha(MOON_ALPHA);
    if (_moon->parent() != &view()) view().addChild(_moon);
    _sunMoon->setRotation(PI_F);
    _moon->setRotation(PI_F);
    _foreground->setColor(NIGHT_TINT);
    lightsOn();
}

void AndroidCalendarState::goodMorning() {
    _isDay = true;
    cancelNightTweens();
    platform::TweenEngine& tweens = services().tweens;
    tweens.to(_nightOverlay.get(), 2.0, {platform::tweens::alpha(_nightOverlay, 0.0f)},
              {.ease = platform::Ease::QuartInOut, .onComplete = [this] {
                   _nightOverlay->removeFromParent();
                   _isNightTime = false;
               }});
    tweens.to(_moon.get(), 5.0, {turnTo(_moon, TWO_PI_F)},
              {.ease = platform::Ease::QuartInOut, .onComplete = [this] { _moon->removeFromParent(); }});
    tweens.to(_moon.get(), 3.0, {platform::tweens::alpha(_moon, 0.0f)},
              {.ease = platform::Ease::Linear, .overwrite = false});
    tweens.to(_sunMoon.get(), 5.0, {turnTo(_sunMoon, TWO_PI_F)}, {.ease = platform::Ease::QuartInOut});
    tweens.to(_skyNight.get(), 5.0, {platform::tweens::alpha(_skyNight, 0.0f)}, {.ease = platform::Ease::QuartInOut});
    _foreground->tweenToColor(0xFFFFFF, 2.0);
    _vanLights->off();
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
    if (endsIntro)
        _introConnections += _voBar->onTouch.add(handler);
    else
        _connections += _voBar->onTouch.add(handler);
}

void AndroidCalendarState::startIntro() {
    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    platform::TweenEngine& tweens = services().tweens;
    const float w = static_cast<float>(STAGEWIDTH);
    const float h = static_cast<float>(STAGEHEIGHT);

    setCameraPosition(INTRO_START_X);
    _van->driveLeft();
    _van->stop();
    setNight();
    hideSteerArrows(false);
    setZoom(ZOOM_MIN);
    _buttonLayer->setAlpha(0.0f);
    _buttonLayer->setTouchable(false);
    _houseInfo->setTouchable(false);

    _introCover->setAlpha(1.0f);
    view().addChild(_introCover);
    _introLogo = std::make_shared<platform::Image>(assets.getTexture("knattholm_presenterar"));
    _introLogo->alignPivot();
    _introLogo->setPosition(w / 2.0f, h / 2.0f);
    _introLogo->setAlpha(0.0f);
    _introLogo->setTouchable(false);
    view().addChild(_introLogo);
    _closeButton = makeButton("btn_close_up", "btn_close_down", "close");
    _closeButton->alignPivot(1.0f, 0.0f);
    _closeButton->setPosition(w - 5.0f, 5.0f);
    _closeButton->setAlpha(0.0f);
    view().addChild(_closeButton);

    const float first = static_cast<float>(_houseX[0]);
    tweens.sequence(_van.get(), {platform::Tween(nullptr, 45.0, {platform::tweens::x(_van, first + 100.0f)},
                                                 {.ease = platform::Ease::Linear}),
                                 platform::Tween(nullptr, 1.0, {platform::tweens::x(_van, first + 50.0f)},
                                                 {.ease = platform::Ease::QuintOut})});
    tweens.sequence(_introLogo.get(), {platform::Tween::wait(1.0),
                                       platform::Tween(nullptr, 2.0, {platform::tweens::alpha(_introLogo, 1.0f)}),
                                       platform::Tween(nullptr, 2.0, {platform::tweens::alpha(_introLogo, 0.0f)})});
    tweens.to(_introCover.get(), 2.0, {platform::tweens::alpha(_introCover, 0.0f)}, {.delay = 4.0});
    tweens.to(_closeButton.get(), 0.5, {platform::tweens::alpha(_closeButton, 1.0f)}, {.delay = 6.0});
    tweens.delayedCall(
        45.0, [this] { goodMorning(); }, platform::TweenTarget(&_introKey, lifetime()));
    tweens.delayedCall(
        49.0, [this] { onIntroComplete(false); }, platform::TweenTarget(&_introKey, lifetime()));

    _voBar->playVO(INTRO_VO);
    slots() += _soundHandler->onVOEnd.addOnce([this](const std::string&) { playMusic(); });
    _voBar->progressbar()->startAnimation(0.4f);

    listenVOBarSkip(true);
    _introConnections += _closeButton->onTriggered.add([this](platform::DisplayObject*) { onIntroComplete(true); });
}

void AndroidCalendarState::onIntroComplete(bool closePressed) {
    if (_introEnded) return;
    _introEnded = true;
    platform::TweenEngine& tweens = services().tweens;
    if (closePressed) _soundHandler->playSound(BUTTON_SOUND);
    // No timed step of the intro may run after it has ended.
    tweens.killTweensOf(&_introKey);
    tweens.killTweensOf(_introCover.get());
    tweens.killTweensOf(_introLogo.get());
    _introCover->removeFromParent();
    if (_introLogo) _introLogo->removeFromParent();
    if (_soundHandler->isPlayingVO()) _voBar->stopVO();
    if (_closeButton) {
        tweens.killTweensOf(_closeButton.get());
        _closeButton->removeFromParent();
    }
    _introConnections.disconnectAll();

    tweens.killTweensOf(_van.get());
    const float end = static_cast<float>(_houseX[0]) + 50.0f;
    if (_van->x() != end) setCameraPosition(end);
    _userdata->setHasSeenIntro(true);
    if (!_isDay) goodMorning();
    setZoom(ZOOM_MAX);

    const float h = static_cast<float>(STAGEHEIGHT);
    if (_userdata->hasSeenAvatarIntro()) {
        _isPlayingIntro = false;
        showSteerArrows();
        addHouseInteractions();
        addNavigationButtons();
        _touchSteering->setEnabled(true);
        _van->start();
        _buttonLayer->setTouchable(true);
        _houseInfo->setTouchable(true);
        tweens.to(_buttonLayer.get(), 0.5, {platform::tweens::alpha(_buttonLayer, 1.0f)});
        showNearestHouseInfo(_van->x());
        return;
    }
    _introCover->setAlpha(0.0f);
    view().addChild(_introCover);
    _firstRunButton = makeButton("btn_player_default_up", "btn_player_default_down", "firstRunPlayer");
    _firstRunButton->alignPivot();
    _firstRunButton->setPosition(320.0f, h / 2.0f + 20.0f);
    _firstRunButton->setAlpha(0.0f);
    _firstRunButton->setEnabled(false);
    view().addChild(_firstRunButton);
    tweens.to(_introCover.get(), 1.0, {platform::tweens::alpha(_introCover, 0.85f)},
              {.delay = 4.0, .ease = platform::Ease::QuintOut});
    std::weak_ptr<platform::Button> button = _firstRunButton;
    tweens.to(_firstRunButton.get(), 0.3,
              {platform::tweens::y(_firstRunButton, h / 2.0f), platform::tweens::alpha(_firstRunButton, 1.0f)},
              {.delay = 5.0, .ease = platform::Ease::QuintOut, .onComplete = [button] {
                   if (auto b = button.lock()) b->setEnabled(true);
               }});
    // Every press leads on, so one that comes while a switch is refused is not lost.
    _connections += _firstRunButton->onTriggered.add([this](platform::DisplayObject*) {
        _soundHandler->playSound(BUTTON_SOUND);
        _statehandler->setState("Character2DState");
    });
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
        spawnBonusItem();
        return;
    }
    const std::string& name = button->name();
    if (name.size() <= 8 || name.compare(0, 8, "houseBtn") != 0) return;
    chooseHouse(std::atoi(name.c_str() + 8));
}

void AndroidCalendarState::onHouseInfoTriggered() {
    // A hidden or stale board is not a way into a house.
    if (!_houseInfo->isShowing || _houseInfo->id < 0 || !isOpen(_houseInfo->id)) return;
    _soundHandler->playSound(BUTTON_SOUND);
    chooseHouse(_houseInfo->id);
}

void AndroidCalendarState::chooseHouse(int level) {
    if (!isOpen(level)) return;
    _userdata->isParkedAtNight = false;
    removeHouseInteractions();
    removeNavigationButtons();
    services().tweens.killTweensOf(_steerArrows.get());
    _steerArrows->removeFromParent();
    _touchSteering->setEnabled(false);
    _isPlayingIntro = true;
    _van->stop();
    const float dest = static_cast<float>(_houseX[static_cast<std::size_t>(level)]);
    if (dest > _van->x())
        _van->driveRight();
    else
        _van->driveLeft();
    services().tweens.to(_van.get(), DRIVE_SECONDS, {platform::tweens::x(_van, dest)},
                         {.ease = platform::Ease::QuartOut, .onComplete = [this, level] { onSelectLevel(level); }});
}

void AndroidCalendarState::onSelectLevel(int level) {
    _userdata->setCurrentLevel(level);
    _statehandler->setState("GameState");
}

void AndroidCalendarState::addNavigationButtons() {
    removeNavigationButtons();
    const float w = static_cast<float>(STAGEWIDTH);
    _caravanButton = makeButton("btn_van_up", "btn_van_down", "caravan");
    _caravanButton->alignPivot(1.0f, 0.0f);
    _caravanButton->setPosition(w - 5.0f, 5.0f);
    _homeButton = makeButton("btn_home_up", "btn_home_down", "home");
    _homeButton->setPosition(5.0f, 5.0f);
    _navConnections += _caravanButton->onTriggered.add([this](platform::DisplayObject*) {
        _userdata->isParkedAtNight = !_isDay;
        _soundHandler->playSound(BUTTON_SOUND);
        _statehandler->setState("CaravanState");
    });
    _navConnections += _homeButton->onTriggered.add([this](platform::DisplayObject*) {
        _userdata->isParkedAtNight = false;
        _soundHandler->playSound(BUTTON_SOUND);
        _statehandler->setState("StartState");
    });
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
        services().tweens.killTweensOf(button->get());
        (*button)->removeFromParent();
        button->reset();
    }
}

// --- gifts ------------------------------------------------------------------------------------------------------

void AndroidCalendarState::spawnBonusItem() {
    if (!_bonusScene) startBonusLevel();
    const std::size_t n = _waitingGifts.size();
    if (n > 0) {
        const int pick = static_cast<int>(std::ceil(services().random.next() * static_cast<double>(n))) - 1;
        const std::size_t index = static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(n) - 1));
        std::shared_ptr<BonusLevelItem> item = _waitingGifts[index];
        _waitingGifts.erase(_waitingGifts.begin() + static_cast<std::ptrdiff_t>(index));
        _bonusScene->addItem(std::move(item));
    }
    if (_waitingGifts.empty() && _giftsButton) _giftsButton->removeFromParent();
}

void AndroidCalendarState::startBonusLevel() {
    _userdata->setHasMetSanta(true);
    _bonusScene = std::make_shared<BonusLevelScene>();
    _bonusScene->setName("gifts");
    _bonusScene->setY(GROUND);
    insertGiftsScene();
    _connections +=
        _bonusScene->onPickItem.add([this](const std::shared_ptr<BonusLevelItem>& item) { onPickBonusItem(item); });

    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    platform::Random& random = services().random;
    auto make = [&](int uid, const char* type) {
        auto item = std::make_shared<BonusLevelItem>(uid, type, assets, random);
        item->setX(treeX());
        item->setY(static_cast<float>(-50.0 - random.next() * 100.0));
        item->setRotation(static_cast<float>(random.next() * 1.4 - 0.7));
        const float d = random.next() > 0.5 ? 1.0f : -1.0f;
        item->velocityX = static_cast<float>(8.0 + random.next() * 8.0) * d;
        item->velocityY = static_cast<float>(random.next() * 6.0 - 4.0);
        _waitingGifts.push_back(std::move(item));
    };
    for (int uid : _userdata->santaBonusClothes()) make(uid, BonusLevelItem::CLOTHES);
    for (int uid : _userdata->santaBonusFurniture()) make(uid, BonusLevelItem::FURNITURE);
}

void AndroidCalendarState::onPickBonusItem(const std::shared_ptr<BonusLevelItem>& picked) {
    std::shared_ptr<BonusLevelItem> item = picked;
    _bonusScene->removeItem(item);
    _soundHandler->playSound(PICK_SOUND);

    const bool furniture = item->type == BonusLevelItem::FURNITURE;
    int level = -1;
    int id = -1;
    if (furniture && item->uid >= 0 && item->uid < static_cast<int>(_gameconstants->FURNITURE_LIBRARY.size())) {
        level = _gameconstants->FURNITURE_LIBRARY[static_cast<std::size_t>(item->uid)].level;
        id = _gameconstants->FURNITURE_LIBRARY[static_cast<std::size_t>(item->uid)].id;
    } else if (!furniture && item->uid >= 0 && item->uid < static_cast<int>(_gameconstants->CLOTHES_LIBRARY.size())) {
        level = _gameconstants->CLOTHES_LIBRARY[static_cast<std::size_t>(item->uid)].level;
        id = _gameconstants->CLOTHES_LIBRARY[static_cast<std::size_t>(item->uid)].id;
    }
    if (level >= 0) {
        const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
        auto card = std::make_shared<platform::Sprite>();
        card->setName("giftCard");
        card->addChild(std::make_shared<platform::Image>(assets.getTexture("gift_card_bg")));
        card->addChild(std::make_shared<platform::Image>(
            assets.getTexture("gift_" + item->type + "_card_" + std::to_string(level) + "_" + std::to_string(id))));
        card->alignPivot();
        card->setPosition(_van->x(), _van->y());
        // A risen card is gone, not an invisible thing that still takes touches.
        card->setTouchable(false);
        _roadContainer->addChild(card);
        _giftCards.push_back(card);
        std::weak_ptr<platform::Sprite> weak = card;
        services().tweens.to(card.get(), 1.6,
                             {platform::tweens::alpha(card, 0.0f), platform::tweens::y(card, _van->y() - 200.0f)},
                             {.ease = platform::Ease::QuintOut, .onComplete = [this, weak] {
                                  auto c = weak.lock();
                                  if (!c) return;
                                  c->removeFromParent(true);
                                  std::erase(_giftCards, c);
                              }});
        if (furniture)
            _userdata->saveCollectedFurniture({item->uid});
        else
            _userdata->saveCollectedClothes({item->uid});
    }
    std::vector<int>& gifts = furniture ? _userdata->santaBonusFurniture() : _userdata->santaBonusClothes();
    auto it = std::find(gifts.begin(), gifts.end(), item->uid);
    if (it != gifts.end()) gifts.erase(it);
    // Written at once: a pick must survive the app ending before the record's next write.
    _userdata->saveProgress();
    item->dispose();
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
    add("day", flag(_isDay));
    add("night_time", flag(_isNightTime));
    add("intro", flag(_isPlayingIntro));
    add("zoom", number(_zoom));
    add("zoom_target", number(_zoomDest));
    add("arrows_showing", flag(_steerArrowsShowing));
    add("arrows_on_stage", flag(_steerArrows->parent() != nullptr));
    add("arrows_alpha", number(_steerArrows->alpha()));
    add("sign_showing", flag(_houseInfo->isShowing));
    add("sign_id", std::to_string(_houseInfo->id));
    add("sign_day", _houseInfo->dayText());
    add("sign_count", _houseInfo->countText());
    add("sign_stars", std::to_string(_houseInfo->filledStars()));
    add("sign_x", number(_houseInfo->x()));
    add("overlay_on_stage", flag(_nightOverlay->parent() != nullptr));
    add("overlay_alpha", number(_nightOverlay->alpha()));
    add("overlay_x", number(_nightOverlay->x()));
    add("moon_on_stage", flag(_moon->parent() != nullptr));
    add("moon_alpha", number(_moon->alpha()));
    add("moon_rotation", number(_moon->rotation()));
    add("disc_rotation", number(_sunMoon->rotation()));
    add("night_sky_alpha", number(_skyNight->alpha()));
    add("lights_alpha", number(_vanLights->image().alpha()));
    add("lights_flicker", flag(_vanLights->isFlickering()));
    std::ostringstream tint;
    tint << std::hex << _foreground->color();
    add("tint", tint.str());
    add("road_x", number(_roadContainer->x()));
    int enabled = 0;
    for (const auto& b : _houseButtons) enabled += b->enabled() ? 1 : 0;
    add("house_buttons", std::to_string(_houseButtons.size()));
    add("house_buttons_enabled", std::to_string(enabled));
    add("gifts_button", flag(_giftsButton && _giftsButton->parent()));
    add("gifts_waiting", std::to_string(_waitingGifts.size()));
    add("gifts_in_play", std::to_string(_bonusScene ? _bonusScene->numItems() : 0));
    add("gifts_left", std::to_string(_userdata->santaBonusClothes().size() + _userdata->santaBonusFurniture().size()));
    add("first_run_button", flag(_firstRunButton && _firstRunButton->parent()));
    add("busPosition", std::to_string(_userdata->busPosition));
    add("busDirection", std::to_string(_userdata->busDirection));
    add("isParkedAtNight", flag(_userdata->isParkedAtNight));
    add("hasBeenToTheNight", flag(_userdata->hasBeenToTheNight));
    add("currentLevel", std::to_string(_userdata->currentLevel()));
    return lines;
}

void AndroidCalendarState::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("calendar", "the calendar road", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        if (!StateHandler::hasInstance()) return std::nullopt;
        auto* screen = dynamic_cast<AndroidCalendarState*>(StateHandler::getInstance().currentState());
        if (!screen || screen->isDestroyed || !screen->isInitialized) return std::nullopt;
        return screen->readOut();
    });
}
