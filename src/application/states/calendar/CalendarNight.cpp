/*
 * Turns the scene between day and night by tweening a few layers together: skies and disc at the
 * bottom of the view, a moon on top, and a dark overlay inside the scrolling road. dusk() and
 * dawn() start tweens that take over from each other, while setNight() stops them and writes the
 * end values. While it is night, follow() has to run as the road or van moves, and redraw() after
 * it, so that the overlay is drawn with current places. destroy() comes last, as it ends the
 * lifetime the turns are bound to.
 */
#include "application/states/calendar/CalendarNight.h"

#include <numbers>

#include "platform/display/DisplayTweens.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/TweenEngine.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/framework/assets/AssetManagerExtended.h"
#include "application/states/calendar/CalendarVanLights.h"
#include "application/states/calendar/NightLights.h"
#include "application/states/calendar/Van.h"

namespace {
constexpr float PI_F = static_cast<float>(std::numbers::pi);
constexpr float TWO_PI_F = static_cast<float>(2.0 * std::numbers::pi);
constexpr const char* HEADLIGHT = "headlight";
constexpr const char* COVER = "cover";
constexpr float COVER_SCALE = 2.0f;

// Turns a rotation on towards end, reading the start in 0..2PI so that dawn always turns the same way.
platform::TweenProperty turnTo(const std::shared_ptr<platform::DisplayObject>& object, float end) {
    std::weak_ptr<platform::DisplayObject> weak = object;
    return {[weak](float v) {
                if (auto o = weak.lock()) o->setRotation(v);
            },
            [weak] {
                auto o = weak.lock();
                const float r = o ? o->rotation() : 0.0f;
                // A rotation read as -3 starts at about 3.28, so a dawn turns on by 3 to 2PI.
                // Started from -3 it would go round by more than a full turn.
                return r < 0.0f ? r + TWO_PI_F : r;
            },
            end};
}
}  // namespace

CalendarNight::CalendarNight(platform::TweenEngine& tweens, const AssetManagerExtended& assets, Kind kind, Scene scene,
                             platform::Point stage, float zoomWidth, float scaleFactor, bool lowSpec)
    : _tweens(tweens), _scene(std::move(scene)), _zoomWidth(zoomWidth), _lowSpec(lowSpec) {
    platform::Sprite& view = _scene.view;
    // Counts up the child index, so the day sky lands at 0, the night sky at 1 and the disc at 2,
    // below whatever the view already holds.
    int bottom = 0;
    auto sky = [&](const char* name) {
        auto image = std::make_shared<platform::Image>(assets.getTexture(name));
        // Fits the picture to the stage's width, by 2 for one 480 wide on a stage of 960; an empty
        // texture would divide by zero. The scale comes before the centring below, which reads the
        // height.
        if (image->width() > 0.0f) image->setScale(stage.x / image->width());
        image->setPosition(0.0f, (stage.y - image->height()) / 2.0f);
        image->setTouchable(false);
        view.addChildAt(image, bottom++);
        return image;
    };
    _skyDay = sky("sky_day");
    _skyNight = sky("sky_night");
    _skyNight->setAlpha(0.0f);
    _skyNight->setVisible(false);

    _sunMoon = std::make_shared<platform::Image>(assets.getTexture("sun_moon"));
    _sunMoon->alignPivot();
    _sunMoon->setPosition(stage.x / 2.0f, stage.y / 2.0f);
    _sunMoon->setTouchable(false);
    view.addChildAt(_sunMoon, bottom);

    // On the view's top while it is night.
    _moon = std::make_shared<platform::Image>(assets.getTexture("moon"));
    _moon->setScale(2.0f);
    _moon->alignPivot();
    _moon->setPosition(stage.x / 2.0f, stage.y / 2.0f);
    _moon->setBlendMode(platform::BlendMode::Add);
    _moon->setAlpha(0.0f);
    _moon->setTouchable(false);

    // Taller than the stage and started above it, to leave a margin at both ends: on a stage 640
    // high the overlay is 960 high at y -124.8, and so reaches down to 835.2.
    const float height = stage.y * 1.5f;
    if (kind == Kind::Lights) {
        _lights = std::make_shared<NightLights>(zoomWidth, height, scaleFactor);
        _overlay = _lights;
    } else {
        _overlay = std::make_shared<platform::Quad>(zoomWidth, height, 0x000000);
        _overlay->setTouchable(false);
    }
    _overlay->setName("nightOverlay");
    _overlay->setBlendMode(platform::BlendMode::Multiply);
    // With the pivot at half the width, the overlay's x is its middle; follow() counts on this
    // when it works out the left edge.
    _overlay->setPivot(zoomWidth / 2.0f, 0.0f);
    _overlay->setY(-(stage.y * 0.3f * 0.65f));
    _overlay->setAlpha(0.0f);
    if (_lights) makeLights(assets);
}

CalendarNight::~CalendarNight() = default;

void CalendarNight::makeLights(const AssetManagerExtended& assets) {
    // Drawn into the overlay only, never on the display list.
    _headlight = std::make_shared<CalendarVanLights>(assets.getTexture("van_lights"));
    _headlight->setName(HEADLIGHT);
    _lights->addLight(HEADLIGHT, _headlight);

    _cover = std::make_shared<platform::Image>(
        assets.getTexture(_scene.treeCleared ? "julgran_erase" : "julgran_gifts_erase"));
    _cover->setName(COVER);
    _cover->setScale(COVER_SCALE);
    _cover->alignPivot(0.5f, 0.0f);
    // Still in road units here; follow() replaces it with the place inside the overlay.
    _cover->setPosition(_scene.tree.x, _scene.tree.y);
    _lights->addLight(COVER, _cover);
}

// An overlay already on the road keeps its place among the children; otherwise it goes right above
// `under`, which has to be a child of the road. Its x cancels the road's scroll: with the road at
// -1000 it is 1320, which an unscaled road shows at 320 in the view.
void CalendarNight::insertOverlay(float alpha) {
    platform::Sprite& road = _scene.road;
    if (_overlay->parent() != &road) road.addChildAt(_overlay, road.getChildIndex(_scene.under.get()) + 1);
    _overlay->setX(-road.x() + 320.0f);
    _overlay->setAlpha(alpha);
}

// Binds a tween to the night's lifetime as well as to its object, so destroy() stops it even when
// the object is off the view.
platform::TweenTarget CalendarNight::own(const platform::DisplayObject* object) const { return {object, _lifetime}; }

// The van's own lights fade in over 0.3 s, without the flicker on a low-spec device. The headlight
// inside the overlay needs no fade, as it shows only as far as the overlay does.
void CalendarNight::lightsOn() {
    CalendarVanLights& lights = *_scene.vanLights;
    lights.on();
    if (!_lowSpec) lights.flicker();
    lights.setAlpha(0.0f);
    _tweens.to(&lights, 0.3, {platform::tweens::alpha(_scene.vanLights, 1.0f)});
    if (_headlight) _headlight->on();
}

void CalendarNight::dusk() {
    _isDay = false;
    _isNightTime = true;
    // A dusk that interrupts a dawn goes on from where the overlay and the moon stand.
    insertOverlay(_overlay->parent() == &_scene.road ? _overlay->alpha() : 0.0f);
    if (_moon->parent() != &_scene.view) {
        _moon->setAlpha(0.0f);
        _scene.view.addChild(_moon);
    }
    // Takes over from a dawn's tween on the overlay, whose completion would otherwise remove the
    // overlay and end night time in the middle of the dusk.
    _tweens.to(own(_overlay.get()), 2.0, {platform::tweens::alpha(_overlay, OVERLAY_ALPHA)},
               {.ease = platform::Ease::QuartInOut});
    _tweens.to(own(_moon.get()), 5.0, {turnTo(_moon, PI_F)}, {.ease = platform::Ease::QuartInOut});
    // A second tween on the moon, so it must not overwrite the turn started just above.
    _tweens.to(own(_moon.get()), 5.0, {platform::tweens::alpha(_moon, MOON_ALPHA)},
               {.ease = platform::Ease::QuartIn, .overwrite = false});
    _tweens.to(own(_sunMoon.get()), 5.0, {turnTo(_sunMoon, PI_F)}, {.ease = platform::Ease::QuartInOut});
    _tweens.to(own(_skyNight.get()), 5.0, {platform::tweens::alpha(_skyNight, 1.0f)},
               {.ease = platform::Ease::QuartInOut});
    _scene.foreground->tweenToColor(NIGHT_TINT, 2.0);
    lightsOn();
}

void CalendarNight::setNight() {
    _isDay = false;
    _isNightTime = true;
    // Night at once: a dusk or dawn under way must not move on from it.
    for (const auto* object : {_overlay.get(), static_cast<platform::DisplayObject*>(_moon.get()),
                               static_cast<platform::DisplayObject*>(_sunMoon.get()),
                               static_cast<platform::DisplayObject*>(_skyNight.get())})
        _tweens.killTweensOf(object);
    // Comes after the tweens are stopped, since a running one would write over these values on its
    // next step.
    insertOverlay(OVERLAY_ALPHA);
    _skyNight->setVisible(true);
    _skyNight->setAlpha(1.0f);
    _moon->setAlpha(MOON_ALPHA);
    if (_moon->parent() != &_scene.view) _scene.view.addChild(_moon);
    _sunMoon->setRotation(PI_F);
    _moon->setRotation(PI_F);
    _scene.foreground->setColor(NIGHT_TINT);
    lightsOn();
}

// The two flags part here: isDay() turns true at once, but isNightTime() holds for the 2 s until
// the overlay is gone, so the overlay still has to follow the road while it fades.
void CalendarNight::dawn() {
    _isDay = true;
    _tweens.to(own(_overlay.get()), 2.0, {platform::tweens::alpha(_overlay, 0.0f)},
               {.ease = platform::Ease::QuartInOut, .onComplete = [this] {
                    _overlay->removeFromParent();
                    _isNightTime = false;
                }});
    // The moon is transparent after 3 s but leaves the view only when its turn ends at 5 s. A dusk
    // before then finds it still there and goes on from its present alpha.
    _tweens.to(own(_moon.get()), 5.0, {turnTo(_moon, TWO_PI_F)},
               {.ease = platform::Ease::QuartInOut, .onComplete = [this] { _moon->removeFromParent(); }});
    _tweens.to(own(_moon.get()), 3.0, {platform::tweens::alpha(_moon, 0.0f)},
               {.ease = platform::Ease::Linear, .overwrite = false});
    _tweens.to(own(_sunMoon.get()), 5.0, {turnTo(_sunMoon, TWO_PI_F)}, {.ease = platform::Ease::QuartInOut});
    _tweens.to(own(_skyNight.get()), 5.0, {platform::tweens::alpha(_skyNight, 0.0f)},
               {.ease = platform::Ease::QuartInOut});
    _scene.foreground->tweenToColor(0xFFFFFF, 2.0);
    _scene.vanLights->off();
    if (_headlight) _headlight->off();
}

void CalendarNight::follow() {
    Van& van = *_scene.van;
    CalendarVanLights& lights = *_scene.vanLights;
    _overlay->setX(-_scene.road.x() + 320.0f);
    lights.setPosition(van.x(), van.y());
    lights.setScaleX(van.scaleX());
    // The van mirrors its already tilted body, while the lights are mirrored first and then
    // turned, so the angle changes sign with the scale: a body at 0.1 under a scale of -1 needs
    // lights at -0.1.
    lights.setRotation(van.body().rotation() * van.scaleX());
    if (!_lights) return;
    // The overlay's left edge in road units; taking it away turns a road place into one inside the
    // overlay. With the overlay at 1320 and a zoom width of 1280 the edge is 680, so a van at 1000
    // is drawn at 320.
    const float left = _lights->x() - _zoomWidth / 2.0f;
    _headlight->setPosition(van.x() - left, van.y() - _lights->y());
    _headlight->setScaleX(van.scaleX());
    _headlight->setRotation(lights.rotation());
    // The tree stands still on the road, but the overlay moves against it, so its cut-out has to
    // be placed anew each time.
    _cover->setPosition(_scene.tree.x - left, _scene.tree.y - _lights->y());
}

void CalendarNight::redraw() {
    if (_lights) _lights->update();
}

// An empty clip is passed on as it is. The moon is left out, since it lies on top of the view and
// not behind the scenery.
void CalendarNight::clipSky(const std::optional<platform::Rectangle>& clip) {
    for (platform::DisplayObject* object :
         {static_cast<platform::DisplayObject*>(_skyDay.get()), static_cast<platform::DisplayObject*>(_skyNight.get()),
          static_cast<platform::DisplayObject*>(_sunMoon.get())})
        object->setDrawClip(clip);
}

void CalendarNight::clipOverlay(const std::optional<platform::Rectangle>& clip) {
    if (!_lights) return;
    if (!clip) {
        _lights->setDrawClip(std::nullopt);
        return;
    }
    // The overlay is a child of the road, so the clip goes from view to road units: with an
    // unscaled road at -1000, a left edge of 0 becomes 1000. It holds for the road's present place
    // only and must be set again once the road moves.
    _lights->setDrawClip(_scene.road.getTransformationMatrix(&_scene.view).inverted().transformRect(*clip));
}

// The lifetime ends first, so that no turn or completion still reaches the overlay once its lights
// are destroyed.
void CalendarNight::destroy() {
    _lifetime.end();
    if (_lights) _lights->destroy();
}
