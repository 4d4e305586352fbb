#include "application/states/calendar/CalendarScenery.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/framework/assets/AssetManagerExtended.h"

namespace {
constexpr float SCENE_HEIGHT = 480.0f;
constexpr float FOREGROUND_START_SCROLL = 300.0f;
}  // namespace

CalendarScenery::CalendarScenery(platform::TweenEngine& tweens, const AssetManagerExtended& assets,
                                 platform::Sprite& view, platform::Point stage)
    : _stageHeight(stage.y) {
    const float h = stage.y;
    auto scene = std::make_shared<platform::Sprite>();
    scene->setY((h - SCENE_HEIGHT) / 2.0f);
    view.addChild(scene);
    auto makeView = [&](float pivotY, bool touchable) {
        auto v = std::make_shared<platform::Sprite>();
        v->setPivot(320.0f, pivotY);
        v->setPosition(320.0f, pivotY);
        v->setTouchable(touchable);
        scene->addChild(v);
        return v;
    };
    _backgroundView = makeView(h / 2.0f, false);
    _groundView = makeView(h / 2.0f, false);
    _roadView = makeView(h / 2.0f, true);
    _foregroundView = makeView(h / 2.0f + 50.0f, false);

    const int width = static_cast<int>(ZOOM_WIDTH);
    _mountains =
        std::make_shared<ScrollBackground>(tweens, assets.getTexture("bg"), width, 224, true, false, false, false);
    _mountains->setPosition(-ZOOM_MARGIN, 100.0f);
    _backgroundView->addChild(_mountains);
    auto fog = std::make_shared<platform::Image>(assets.getTexture("bg_fog"));
    fog->setPosition(-ZOOM_MARGIN, 100.0f);
    fog->DisplayObject::setWidth(ZOOM_WIDTH);
    fog->DisplayObject::setHeight(224.0f);
    _backgroundView->addChild(fog);

    _groundStrip = std::make_shared<ScrollBackground>(tweens, assets.getTexture("timeline_tile_0"), width, 170, true,
                                                      false, false, false);
    _groundStrip->setPosition(-ZOOM_MARGIN, 286.0f);
    _groundView->addChild(_groundStrip);

    _foreground =
        std::make_shared<ScrollBackground>(tweens, assets.getTexture("fg"), width, 337, true, false, false, true);
    _foreground->setPosition(-ZOOM_MARGIN, SCENE_HEIGHT - 337.0f + 50.0f);
    _foreground->scrollX(FOREGROUND_START_SCROLL);
    _foregroundView->addChild(_foreground);
}

CalendarScenery::~CalendarScenery() = default;

void CalendarScenery::scroll(float dx) {
    _mountains->scrollX(dx * 0.2f);
    _groundStrip->scrollX(dx);
    _foreground->scrollX(dx * 1.5f);
}

void CalendarScenery::cut(float dx) {
    for (const auto& strip : {_mountains, _groundStrip, _foreground}) strip->scrollX(dx);
}

void CalendarScenery::setZoom(float value) { _zoomDest = std::clamp(value, ZOOM_MIN, ZOOM_MAX); }

void CalendarScenery::stepZoom() {
    if (_zoomDest == _zoom) return;
    if (std::fabs(_zoomDest - _zoom) < 0.01f)
        _zoom = _zoomDest;
    else
        _zoom += (_zoomDest - _zoom) * ZOOM_SPEED;
    _backgroundView->setScale(1.0f - (1.0f - _zoom) * 0.4f);
    for (const auto& v : {_groundView.get(), _roadView.get(), _foregroundView.get()}) v->setScale(_zoom);
    _groundView->setY(_stageHeight / 2.0f + (1.0f - _zoom) * 50.0f);
    _roadView->setY(_stageHeight / 2.0f + (1.0f - _zoom) * 50.0f);
}
