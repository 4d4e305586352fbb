#pragma once

#include <memory>
#include <optional>

#include "platform/core/Geometry.h"

class AssetManagerExtended;
class ScrollBackground;
namespace platform {
class Sprite;
class TweenEngine;
}  // namespace platform

// The layers of the calendar road's scene, back to front: mountains and fog, the ground strip, the road (which
// the screen fills) and the foreground. The strips scroll at their own rates; the zoom follows its target in
// small steps, the mountains less than the rest.
class CalendarScenery final {
public:
    static constexpr float ZOOM_MAX = 1.1f;
    static constexpr float ZOOM_MIN = 0.8f;
    static constexpr float ZOOM_SPEED = 0.008f;
    static constexpr int ZOOM_MARGIN = 124;  // trunc(640 * 0.3 * 0.65)
    static constexpr float ZOOM_WIDTH = 640.0f + 2.0f * ZOOM_MARGIN;

    // Adds the scene to the view.
    CalendarScenery(platform::TweenEngine& tweens, const AssetManagerExtended& assets, platform::Sprite& view,
                    platform::Point stage);
    ~CalendarScenery();
    CalendarScenery(const CalendarScenery&) = delete;
    CalendarScenery& operator=(const CalendarScenery&) = delete;

    platform::Sprite& roadView() { return *_roadView; }
    const std::shared_ptr<ScrollBackground>& foreground() const { return _foreground; }

    // The strips follow a move of the road by dx units, each at its own rate.
    void scroll(float dx);
    // The strips move by dx alike: the camera cuts to a new place.
    void cut(float dx);
    float zoom() const { return _zoom; }
    float zoomTarget() const { return _zoomDest; }
    // Sets the target, within ZOOM_MIN..ZOOM_MAX.
    void setZoom(float value);
    // One step of the zoom towards its target.
    void stepZoom();
    // Clips the mountains and fog to above what the ground and foreground hide, and returns the draw clip, in the
    // view's units, above where the strips together hide what lies behind them; none when they hide nothing. Call
    // after the strips move.
    std::optional<platform::Rectangle> clipHidden();
    // The draw clip, in the view's units, above where the foreground alone hides what lies behind it, as the last
    // clipHidden() found it; none when it hides nothing.
    const std::optional<platform::Rectangle>& foregroundClip() const { return _foregroundClip; }

private:
    // Rows of a strip, in its tiles' units or in the view's.
    struct Band {
        float top, bottom;
    };
    std::optional<Band> hiddenBand(ScrollBackground& strip, const std::optional<Band>& rows) const;

    platform::Sprite& _view;
    float _stageWidth;
    float _stageHeight;
    float _zoom = 1.0f;
    float _zoomDest = 1.0f;
    std::shared_ptr<platform::Sprite> _scene;
    std::shared_ptr<platform::Sprite> _backgroundView;
    std::shared_ptr<platform::Sprite> _groundView;
    std::shared_ptr<platform::Sprite> _roadView;
    std::shared_ptr<platform::Sprite> _foregroundView;
    std::shared_ptr<ScrollBackground> _mountains;
    std::shared_ptr<ScrollBackground> _groundStrip;
    std::shared_ptr<ScrollBackground> _foreground;
    std::optional<Band> _mountainRows;
    std::optional<Band> _groundRows;
    std::optional<Band> _foregroundRows;
    std::optional<platform::Rectangle> _foregroundClip;
};
