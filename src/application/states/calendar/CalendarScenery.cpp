/*
 * Builds the layered scene behind and in front of the calendar road and works out which parts of
 * it need no drawing. The constructor stacks the scaled views back to front, fills them with
 * scrolling strips and measures which rows of each strip's picture are opaque. After that scroll()
 * and cut() move the strips, while setZoom() only sets a target that stepZoom() approaches by one
 * step per call. clipHidden() maps the measured rows through the current positions and scales, so
 * its clips hold only until the strips or the zoom change again.
 */
#include "application/states/calendar/CalendarScenery.h"

#include <algorithm>
#include <cmath>

#include "platform/display/DrawnArea.h"
#include "platform/display/Image.h"
#include "platform/display/Texture.h"

#include "application/components/progress/ScrollBackground.h"
#include "application/framework/assets/AssetManagerExtended.h"

namespace {
// The layout is drawn for this height and centred on the stage: a stage 560 high puts the scene at
// y = 40, and one 400 high puts it at -40.
constexpr float SCENE_HEIGHT = 480.0f;
constexpr float FOREGROUND_START_SCROLL = 300.0f;

// Everything of the parent above y, as a draw clip.
platform::Rectangle above(float y, platform::Point stage) { return {-stage.x, -stage.y, 3.0f * stage.x, y + stage.y}; }
}  // namespace

CalendarScenery::CalendarScenery(platform::TweenEngine& tweens, const AssetManagerExtended& assets,
                                 platform::Sprite& view, platform::Point stage)
    : _view(view), _stageWidth(stage.x), _stageHeight(stage.y) {
    const float h = stage.y;
    _scene = std::make_shared<platform::Sprite>();
    auto& scene = _scene;
    scene->setY((h - SCENE_HEIGHT) / 2.0f);
    view.addChild(scene);
    // Pivot and position are the same point, so a view at scale 1 lies unmoved and any other scale
    // grows or shrinks it about (320, pivotY). The order of the calls is the drawing order.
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
    // The pivot lies 50 units below that of the other views; stepZoom() shifts the ground and road
    // to make up for it.
    _foregroundView = makeView(h / 2.0f + 50.0f, false);

    // The strips are wider than the 640 unit layout so that zooming out bares no edge: at zoom 0.8
    // a strip from -124 to 764 shrinks about 320 to -35.2 to 675.2.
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

    // The rows of a strip's picture that are opaque across its width, one texel in from each end, so a filtered
    // sample there reads no lighter row; the sides count the column beyond, which a sample at a seam reads too.
    const auto opaqueRows = [](const ScrollBackground& strip) -> std::optional<Band> {
        const platform::Texture* texture = strip.texture().get();
        const platform::DrawnArea* area = texture && texture->source() ? texture->source()->drawnArea() : nullptr;
        // Without a record of the opaque pixels, or with a frame on the texture, the strip counts
        // as hiding nothing; it is then still drawn, just without any saving behind it.
        if (!area || texture->frame()) return std::nullopt;
        const float scale = texture->scale();
        const platform::Rectangle& region = texture->region();
        const int x0 = static_cast<int>(std::floor(region.x * scale)) - 1;
        const int x1 = static_cast<int>(std::ceil(region.right() * scale)) + 1;
        const int y0 = static_cast<int>(std::floor(region.y * scale));
        const int y1 = static_cast<int>(std::ceil(region.bottom() * scale));
        // Climbs from the picture's bottom row and stops at the first row with a gap, so only the
        // unbroken opaque block at the bottom counts.
        int top = y1;
        while (top > y0 && area->opaqueSpan(x0, x1, top - 1)) --top;
        // One row is trimmed from each end below, so fewer than three would leave nothing between
        // them. At scale 2, with the region at y = 0, y1 = 340 and top = 100, the band is 50.5 to
        // 169.5 units.
        if (y1 - top < 3) return std::nullopt;
        return Band{(static_cast<float>(top + 1) - region.y * scale) / scale,
                    (static_cast<float>(y1 - 1) - region.y * scale) / scale};
    };
    // Measured once, in the tiles' own units; hiddenBand() converts them to the view's units on
    // every call.
    _mountainRows = opaqueRows(*_mountains);
    _groundRows = opaqueRows(*_groundStrip);
    _foregroundRows = opaqueRows(*_foreground);
}

CalendarScenery::~CalendarScenery() = default;

void CalendarScenery::scroll(float dx) {
    // The nearer the layer, the faster it moves, which gives depth: a dx of 10 moves the mountains
    // 2, the ground 10 and the foreground 15.
    _mountains->scrollX(dx * 0.2f);
    _groundStrip->scrollX(dx);
    _foreground->scrollX(dx * 1.5f);
}

void CalendarScenery::cut(float dx) {
    for (const auto& strip : {_mountains, _groundStrip, _foreground}) strip->scrollX(dx);
}

void CalendarScenery::setZoom(float value) { _zoomDest = std::clamp(value, ZOOM_MIN, ZOOM_MAX); }

void CalendarScenery::stepZoom() {
    // Once the target is reached the views are left alone, so a call at rest costs nothing.
    if (_zoomDest == _zoom) return;
    // Each step covers a fixed share of what is left and would only creep ever closer, so the last
    // 0.01 is taken in one jump. From 1.0 towards 0.8 the first step is 0.0016, giving 0.9984.
    if (std::fabs(_zoomDest - _zoom) < 0.01f)
        _zoom = _zoomDest;
    else
        _zoom += (_zoomDest - _zoom) * ZOOM_SPEED;
    // The mountains take 40 percent of the zoom, as far things would: zoom 0.8 scales them to 0.92
    // and zoom 1.1 to 1.04.
    _backgroundView->setScale(1.0f - (1.0f - _zoom) * 0.4f);
    for (const auto& v : {_groundView.get(), _roadView.get(), _foregroundView.get()}) v->setScale(_zoom);
    // Scaling about h / 2 and moving down by (1 - zoom) * 50 equals scaling about h / 2 + 50, the
    // foreground's pivot. Without the shift the ground and road would slide against the foreground
    // as the zoom changes.
    _groundView->setY(_stageHeight / 2.0f + (1.0f - _zoom) * 50.0f);
    _roadView->setY(_stageHeight / 2.0f + (1.0f - _zoom) * 50.0f);
}

// Converts a strip's opaque rows to the view's units, or returns none if the strip can't be relied
// on to cover the stage's full width there. Every doubtful case gives none, which costs some
// drawing but never cuts away something visible.
std::optional<CalendarScenery::Band> CalendarScenery::hiddenBand(ScrollBackground& strip,
                                                                 const std::optional<Band>& rows) const {
    if (!rows || strip.container().numChildren() == 0) return std::nullopt;
    // The first tile stands for all of them, since only its vertical placement is used.
    const platform::DisplayObject& tile = *strip.container().getChildAt(0);
    // Faded or blended, a strip lets through what lies behind it.
    for (const platform::DisplayObject* o = &tile; o && o != &_view; o = o->parent())
        if (!o->visible() || o->alpha() < 1.0f ||
            (o->blendMode() != platform::BlendMode::Auto && o->blendMode() != platform::BlendMode::Normal))
            return std::nullopt;
    const platform::Matrix m = tile.getTransformationMatrix(&_view);
    // Rows stay level, and top stays above bottom, only without rotation, skew or a vertical flip.
    if (m.b != 0.0f || m.c != 0.0f || m.d <= 0.0f) return std::nullopt;
    // The tiles fill the strip's area however far it scrolls; it must span the stage.
    const platform::Matrix area = strip.getTransformationMatrix(&_view);
    if (area.transform(0.0f, 0.0f).x > 0.0f || area.transform(static_cast<float>(strip.width()), 0.0f).x < _stageWidth)
        return std::nullopt;
    return Band{m.transform(0.0f, rows->top).y, m.transform(0.0f, rows->bottom).y};
}

std::optional<platform::Rectangle> CalendarScenery::clipHidden() {
    // The band that reaches the window's bottom, grown upwards by every band that overlaps it. The stage's height
    // is the window's rounded down, so the window may show up to a unit more.
    const float bottom = _stageHeight + 1.0f;
    // Returns the top of the unbroken hidden area that ends at the window's bottom, or none if no
    // band reaches that far down.
    const auto hiddenFrom = [bottom](std::initializer_list<std::optional<Band>> bands) -> std::optional<float> {
        float top = bottom;
        // Repeats until nothing changes, because a band may connect only after a later one has
        // raised the top. With bottom = 481, ground 300 to 440 and foreground 430 to 520, the
        // first pass skips the ground and rises to 430; the second then takes the ground and rises
        // to 300.
        for (bool grew = true; grew;) {
            grew = false;
            for (const std::optional<Band>& band : bands)
                if (band && band->top < top && band->bottom >= top) {
                    top = band->top;
                    grew = true;
                }
        }
        return top < bottom ? std::optional<float>(top) : std::nullopt;
    };
    const std::optional<Band> ground = hiddenBand(*_groundStrip, _groundRows);
    const std::optional<Band> foreground = hiddenBand(*_foreground, _foregroundRows);
    const std::optional<float> behindGround = hiddenFrom({ground, foreground});
    const platform::Point stage{_stageWidth, _stageHeight};
    const std::optional<float> behindForeground = hiddenFrom({foreground});
    _foregroundClip = behindForeground ? std::optional(above(*behindForeground, stage)) : std::nullopt;
    // This clip is in the units of the view's parent, the scene, so the scene's own offset comes
    // off; the other two clips stay in the main view's units.
    _backgroundView->setDrawClip(behindGround ? std::optional(above(*behindGround - _scene->y(), stage))
                                              : std::nullopt);
    // The mountains may count here although they were just clipped, as the clip removes them only
    // where the ground or foreground already covers.
    const std::optional<float> behindAll = hiddenFrom({hiddenBand(*_mountains, _mountainRows), ground, foreground});
    return behindAll ? std::optional(above(*behindAll, stage)) : std::nullopt;
}
