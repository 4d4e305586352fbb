#include "application/states/calendar/AlternateCalendarState.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/assets/AssetStore.h"
#include "application/states/calendar/BonusLevelScene.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/NightLights.h"
#include "application/states/calendar/Van.h"

AlternateCalendarState::AlternateCalendarState(const GameServices& services) : AndroidCalendarState(services) {}

AlternateCalendarState::~AlternateCalendarState() = default;

void AlternateCalendarState::createNightOverlay() {
    const float h = static_cast<float>(STAGEHEIGHT);
    _lights = std::make_shared<NightLights>(ZOOM_WIDTH, h * 1.5f, static_cast<float>(_gameconstants->scaleFactor));
    _lights->setName("nightOverlay");
    _lights->setBlendMode(platform::BlendMode::Multiply);
    _lights->setPivot(ZOOM_WIDTH / 2.0f, 0.0f);
    _lights->setY(-(h * 0.3f * 0.65f));
    _lights->setAlpha(0.0f);
    _nightOverlay = _lights;

    const AssetManagerExtended& assets = *_assetstore->stateAssetsManager;
    // Drawn into the overlay only, never on the display list.
    _headlight = std::make_shared<CalendarVanLights>(assets.getTexture("van_lights"));
    _headlight->setName(HEADLIGHT);
    _lights->addLight(HEADLIGHT, _headlight);

    const bool lastCleared = _userdata->playerlevels()[23].cleared;
    _cover =
        std::make_shared<platform::Image>(assets.getTexture(lastCleared ? "julgran_erase" : "julgran_gifts_erase"));
    _cover->setName(COVER);
    _cover->setScale(COVER_SCALE);
    _cover->alignPivot(0.5f, 0.0f);
    _cover->setPosition(treeX(), treeY());
    _lights->addLight(COVER, _cover);
}

void AlternateCalendarState::insertNightOverlay(float alpha) {
    if (_nightOverlay->parent() != _roadContainer.get()) {
        // Over the tree's body, under its lights picture: the lights stay bright at night.
        const int bodyIndex = _roadContainer->getChildIndex(_tree.at(1).get());
        _roadContainer->addChildAt(_nightOverlay, bodyIndex + 1);
    }
    _nightOverlay->setX(-_roadContainer->x() + 320.0f);
    _nightOverlay->setAlpha(alpha);
}

void AlternateCalendarState::insertGiftsScene() {
    // Over the van lights, under all three tree pictures.
    const int topIndex = _roadContainer->getChildIndex(_tree.front().get());
    _roadContainer->addChildAt(_bonusScene, std::max(0, topIndex));
}

void AlternateCalendarState::followNight() {
    AndroidCalendarState::followNight();
    const float left = _lights->x() - ZOOM_WIDTH / 2.0f;
    _headlight->setPosition(_van->x() - left, _van->y() - _lights->y());
    _headlight->setScaleX(_van->scaleX());
    _headlight->setRotation(_vanLights->rotation());
    _cover->setPosition(treeX() - left, treeY() - _lights->y());
}

void AlternateCalendarState::introFrame() {
    AndroidCalendarState::introFrame();
    _lights->update();
}

void AlternateCalendarState::beforeGiftsUpdate() {
    if (_isNightTime) _lights->update();
}

void AlternateCalendarState::steerArrowRule(int s) {
    AndroidCalendarState::steerArrowRule(s);
    if (s <= 1 && !_steerArrowsShowing) showSteerArrows();
}

void AlternateCalendarState::goodNight() {
    AndroidCalendarState::goodNight();
    _headlight->on();
}

void AlternateCalendarState::setNight() {
    AndroidCalendarState::setNight();
    _headlight->on();
}

void AlternateCalendarState::goodMorning() {
    AndroidCalendarState::goodMorning();
    _headlight->off();
}

void AlternateCalendarState::onDestroy() {
    AndroidCalendarState::onDestroy();
    // Frees the render texture now, not when the host lets go of the screen.
    if (_lights) _lights->destroy();
}
