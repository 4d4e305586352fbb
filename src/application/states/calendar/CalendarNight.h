#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Geometry.h"
#include "platform/core/Lifetime.h"
#include "platform/tween/TweenTarget.h"

class AssetManagerExtended;
class CalendarVanLights;
class NightLights;
class ScrollBackground;
class Van;
namespace platform {
class DisplayObject;
class Image;
class Sprite;
class TweenEngine;
}  // namespace platform

// Day and night over the calendar road: the day and night skies, the sun-and-moon disc, the moon, the night
// overlay on the road, the foreground's tint and the van's lights. Dusk and dawn take 5 s (the overlay 2 s); a
// turn that interrupts the other goes on from where the overlay and the moon stand.
class CalendarNight final {
public:
    // Shade: a black overlay under a multiply blend, right above the van. Lights: the same overlay with the van's
    // headlight and the Christmas tree drawn into it, right above the tree's body so its lights stay bright.
    enum class Kind { Shade, Lights };
    static constexpr std::uint32_t NIGHT_TINT = 0x1A1A1A;
    static constexpr float OVERLAY_ALPHA = 0.75f;
    static constexpr float MOON_ALPHA = 0.85f;

    // What the night works on; the skies go at the bottom of the view, the overlay into the road.
    struct Scene {
        platform::Sprite& view;
        platform::Sprite& road;
        // The overlay stands right above it.
        std::shared_ptr<platform::DisplayObject> under;
        std::shared_ptr<Van> van;
        std::shared_ptr<CalendarVanLights> vanLights;
        std::shared_ptr<ScrollBackground> foreground;
        // The tree's place on the road and whether day 24 is cleared: the Lights kind cuts it out of the night.
        platform::Point tree;
        bool treeCleared = false;
    };

    CalendarNight(platform::TweenEngine& tweens, const AssetManagerExtended& assets, Kind kind, Scene scene,
                  platform::Point stage, float zoomWidth, float scaleFactor, bool lowSpec);
    ~CalendarNight();
    CalendarNight(const CalendarNight&) = delete;
    CalendarNight& operator=(const CalendarNight&) = delete;

    void dusk();
    // Night at once, as a visit that starts in the dark finds it.
    void setNight();
    void dawn();
    // Per frame while night time lasts: the overlay and the lights keep up with the road and the van.
    void follow();
    // Redraws the Lights kind's overlay; nothing for the Shade.
    void redraw();
    // The skies and the disc are drawn only inside `clip` (view units): the scenery in front hides the rest.
    void clipSky(const std::optional<platform::Rectangle>& clip);
    // The Lights kind's overlay is drawn only inside `clip` (view units): the foreground hides the rest of it
    // opaquely. The Shade's overlay is left whole, so that it stays a cover the frame can fold.
    void clipOverlay(const std::optional<platform::Rectangle>& clip);
    // Ends the turns under way and frees the Lights kind's render texture.
    void destroy();
    const platform::Lifetime& lifetime() const { return _lifetime; }

    // False from dusk, true from dawn.
    bool isDay() const { return _isDay; }
    // From dusk until the dawn's overlay has gone.
    bool isNightTime() const { return _isNightTime; }

    platform::DisplayObject& overlay() { return *_overlay; }
    const platform::DisplayObject& overlay() const { return *_overlay; }
    const platform::Image& moon() const { return *_moon; }
    const platform::Image& disc() const { return *_sunMoon; }
    const platform::Image& nightSky() const { return *_skyNight; }
    // The Lights kind's parts, null for the Shade.
    const std::shared_ptr<NightLights>& lights() const { return _lights; }
    const std::shared_ptr<CalendarVanLights>& headlight() const { return _headlight; }
    const std::shared_ptr<platform::Image>& cover() const { return _cover; }

private:
    void insertOverlay(float alpha);
    void lightsOn();
    void makeLights(const AssetManagerExtended& assets);
    // The night's objects may be off the view at the end, so their turns are bound to the night, which they call.
    platform::TweenTarget own(const platform::DisplayObject* object) const;

    platform::TweenEngine& _tweens;
    Scene _scene;
    float _zoomWidth;
    bool _lowSpec;
    bool _isDay = true;
    bool _isNightTime = false;
    std::shared_ptr<platform::Image> _skyDay;
    std::shared_ptr<platform::Image> _skyNight;
    std::shared_ptr<platform::Image> _sunMoon;
    std::shared_ptr<platform::Image> _moon;
    std::shared_ptr<platform::DisplayObject> _overlay;
    std::shared_ptr<NightLights> _lights;
    std::shared_ptr<CalendarVanLights> _headlight;
    std::shared_ptr<platform::Image> _cover;
    platform::Lifetime _lifetime;
};
