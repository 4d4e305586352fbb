#include "platform/display/CachedLayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite3D.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t mix(std::uint64_t h, float v) {
    return mix(h, static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
}

std::uint64_t mix(std::uint64_t h, const void* p) {
    return mix(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
}

std::uint64_t mix(std::uint64_t h, const Rectangle& r) { return mix(mix(mix(mix(h, r.x), r.y), r.width), r.height); }

// Objects whose drawing is not read here count as changed at every look.
std::uint64_t volatileStamp() {
    static std::uint64_t counter = 0;
    return ++counter;
}

bool sameMatrix(const Matrix& p, const Matrix& q) {
    return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

bool sameRect(const Rectangle& p, const Rectangle& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

}  // namespace

CachedLayer::CachedLayer() = default;
CachedLayer::~CachedLayer() = default;

namespace {

// Everything but an object's content: what a container adds to its children's drawing.
// With `maskContent` false, a mask off the display list counts by its own state alone, not its children's.
std::uint64_t ownStamp(DisplayObject& object, bool maskContent = true) {
    std::uint64_t h = mix(0xCBF29CE484222325ull, static_cast<std::uint64_t>(object.visible()));
    if (!object.visible()) return h;
    const Matrix& m = object.localMatrix();
    h = mix(mix(mix(mix(mix(mix(h, m.a), m.b), m.c), m.d), m.tx), m.ty);
    h = mix(mix(h, object.alpha()), static_cast<std::uint64_t>(object.blendMode()));
    h = mix(h, static_cast<std::uint64_t>(object.isMask()));
    if (object.clipRect()) h = mix(h, *object.clipRect());
    if (const auto& mask = object.mask()) {
        DisplayObjectContainer* group = mask->asContainer();
        const std::uint64_t content = mask->parent() ? 0
                                      : maskContent || !group
                                          ? CachedLayer::stamp(*mask)
                                          : mix(ownStamp(*mask), static_cast<std::uint64_t>(group->numChildren()));
        h = mix(mix(h, mask.get()), content);
    }
    return h;
}

std::uint64_t withChildren(std::uint64_t own, std::size_t count) { return mix(own, static_cast<std::uint64_t>(count)); }

std::uint64_t withChild(std::uint64_t h, const DisplayObject* child, std::uint64_t childStamp) {
    return mix(mix(h, child), childStamp);
}

bool drawsNothing(const DisplayObject& object) {
    return !object.visible() || object.isMask() || object.alpha() * 255.0f < 0.5f;
}

double areaOf(const Rectangle& r) { return static_cast<double>(r.width) * r.height; }

// The area less a rectangle within it, as up to four rectangles (some empty).
std::array<Rectangle, 4> around(const Rectangle& area, const Rectangle& hole) {
    return {{
        {area.x, area.y, area.width, hole.y - area.y},
        {area.x, hole.bottom(), area.width, area.bottom() - hole.bottom()},
        {area.x, hole.y, hole.x - area.x, hole.height},
        {hole.right(), hole.y, area.right() - hole.right(), hole.height},
    }};
}

}  // namespace

std::uint64_t CachedLayer::stamp(DisplayObject& object) { return contentStamp(object, ownStamp(object)); }

std::uint64_t CachedLayer::contentStamp(DisplayObject& object, std::uint64_t h) {
    if (!object.visible()) return h;
    if (auto* image = dynamic_cast<Image*>(&object)) {
        h = mix(mix(h, image->texture().get()), static_cast<std::uint64_t>(image->color()));
        // What its covers hide is left out of its drawing, so they are part of it.
        for (const Image::Cover& cover : image->covers()) {
            const Matrix& m = cover.toThis;
            h = mix(mix(mix(mix(mix(mix(mix(mix(h, cover.image), cover.image->texture().get()), m.a), m.b), m.c), m.d),
                        m.tx),
                    m.ty);
        }
        return mix(h, image->localBounds());
    }
    if (auto* quad = dynamic_cast<Quad*>(&object))
        return mix(mix(h, static_cast<std::uint64_t>(quad->color())), quad->localBounds());
    if (dynamic_cast<Sprite3D*>(&object)) return mix(h, volatileStamp());
    if (DisplayObjectContainer* container = object.asContainer()) {
        h = withChildren(h, container->numChildren());
        for (const auto& child : container->children()) h = withChild(h, child.get(), stamp(*child));
        return h;
    }
    return mix(h, volatileStamp());
}

void CachedLayer::takeSnapshot(Painter& painter, DisplayObjectContainer& container, Snapshot& into) {
    const std::vector<DisplayObjectPtr>& children = container.children();
    const std::size_t n = children.size();
    into.count = n;
    into.stamps.resize(n);
    into.own.resize(n);
    into.empty.resize(n);
    into.bounds.resize(n);
    into.subBegin.resize(n + 1);
    into.subStamps.clear();
    into.subBounds.clear();
    into.subPlain.clear();
    into.maskBegin.clear();
    into.maskStamps.clear();
    into.maskBounds.clear();
    for (std::size_t i = 0; i < n; ++i) {
        DisplayObject& child = *children[i];
        into.subBegin[i] = into.subStamps.size();
        into.empty[i] = drawsNothing(child);
        into.bounds[i] = pixelBounds(painter, container, child);
        DisplayObjectContainer* inner =
            child.visible() && !dynamic_cast<Sprite3D*>(&child) ? child.asContainer() : nullptr;
        if (!inner) {
            into.own[i] = 0;
            into.stamps[i] = stamp(child);
            continue;
        }
        into.own[i] = ownStamp(child);
        std::uint64_t h = withChildren(into.own[i], inner->numChildren());
        for (const DisplayObjectPtr& grandchild : inner->children()) {
            const std::uint64_t s = stamp(*grandchild);
            h = withChild(h, grandchild.get(), s);
            into.subStamps.push_back(withChild(0, grandchild.get(), s));
            into.subBounds.push_back(pixelBounds(painter, container, *grandchild));
            // A mask of quads moved within (a window's view of the sky) changes only where its quads were and are.
            into.maskBegin.push_back(into.maskStamps.size());
            const DisplayObjectPtr& mask = grandchild->mask();
            DisplayObjectContainer* group = mask && !mask->parent() ? mask->asContainer() : nullptr;
            if (!group || !grandchild->visible()) {
                into.subPlain.push_back(0);
                continue;
            }
            into.subPlain.push_back(contentStamp(*grandchild, ownStamp(*grandchild, false)));
            const Matrix toPixels =
                painter.state().matrix * grandchild->getTransformationMatrix(&container) * mask->localMatrix();
            for (const DisplayObjectPtr& quad : group->children()) {
                into.maskStamps.push_back(withChild(0, quad.get(), stamp(*quad)));
                into.maskBounds.push_back(quad->visible() ? pixelRect(toPixels.transformRect(quad->getBounds(group)))
                                                          : Rectangle{});
            }
        }
        into.stamps[i] = h;
    }
    into.subBegin[n] = into.subStamps.size();
    into.maskBegin.push_back(into.maskStamps.size());
}

void CachedLayer::addChanges(const Snapshot& a, std::size_t before, const Snapshot& b, std::size_t after,
                             std::vector<Rectangle>& parts) {
    for (std::size_t i = 0; i < std::max(before, after); ++i) {
        const bool both = i < before && i < after;
        if (both && a.stamps[i] == b.stamps[i]) continue;
        if (both && a.own[i] != 0 && a.own[i] == b.own[i]) {
            // The same container at the same place: only its children that differ change pixels.
            const std::size_t na = a.subBegin[i + 1] - a.subBegin[i], nb = b.subBegin[i + 1] - b.subBegin[i];
            for (std::size_t j = 0; j < std::max(na, nb); ++j) {
                const std::size_t ja = a.subBegin[i] + j, jb = b.subBegin[i] + j;
                if (j < na && j < nb && a.subStamps[ja] == b.subStamps[jb]) continue;
                if (j < na && j < nb && a.subPlain[ja] != 0 && a.subPlain[ja] == b.subPlain[jb]) {
                    const std::size_t ma = a.maskBegin[ja + 1] - a.maskBegin[ja];
                    const std::size_t mb = b.maskBegin[jb + 1] - b.maskBegin[jb];
                    for (std::size_t k = 0; k < std::max(ma, mb); ++k) {
                        const std::size_t ka = a.maskBegin[ja] + k, kb = b.maskBegin[jb] + k;
                        if (k < ma && k < mb && a.maskStamps[ka] == b.maskStamps[kb]) continue;
                        if (k < ma) parts.push_back(a.maskBounds[ka]);
                        if (k < mb) parts.push_back(b.maskBounds[kb]);
                    }
                    continue;
                }
                if (j < na) parts.push_back(a.subBounds[ja]);
                if (j < nb) parts.push_back(b.subBounds[jb]);
            }
            continue;
        }
        if (i < before && !a.empty[i]) parts.push_back(a.bounds[i]);
        if (i < after && !b.empty[i]) parts.push_back(b.bounds[i]);
    }
}

double CachedLayer::joinParts(std::vector<Rectangle>& parts, const Rectangle& area) {
    // Beyond a few parts, one rectangle round them draws fewer batches for little more fill.
    static constexpr std::size_t MAX_PARTS = 8;
    std::size_t kept = 0;
    for (const Rectangle& part : parts) {
        const Rectangle clamped = part.intersection(area);
        if (!clamped.isEmpty()) parts[kept++] = clamped;
    }
    parts.resize(kept);
    for (std::size_t i = 0; i < parts.size();) {
        bool joined = false;
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const Rectangle both = parts[i].united(parts[j]);
            if (!parts[i].intersection(parts[j]).isEmpty() || areaOf(both) <= areaOf(parts[i]) + areaOf(parts[j])) {
                parts[i] = both;
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
                break;
            }
        }
        if (!joined) ++i;
    }
    if (parts.size() > MAX_PARTS) {
        Rectangle all;
        for (const Rectangle& part : parts) all = all.united(part);
        parts.assign(1, all);
    }
    double covered = 0.0;
    for (const Rectangle& part : parts) covered += areaOf(part);
    return covered;
}

double CachedLayer::changedParts(std::size_t count) {
    _parts.clear();
    addChanges(_drawn, _drawn.count, _now, count, _parts);
    return joinParts(_parts, _area);
}

void CachedLayer::render(Painter& painter, DisplayObjectContainer& container) {
    const std::vector<DisplayObjectPtr>& children = container.children();
    const std::size_t n = children.size();
    std::swap(_last, _now);
    takeSnapshot(painter, container, _now);
    const std::uint64_t drawnBefore = _drawnTimes;
    const std::vector<std::uint64_t>& stamps = _now.stamps;

    const RenderState& state = painter.state();
    const std::optional<Rectangle> area = painter.visibleArea();
    const bool drawable = area && painter.sdlRenderer() && Renderer::current() && state.alpha >= 1.0f &&
                          state.blendMode == BlendMode::Normal;
    const bool sameTarget = drawable && painter.currentTarget() == _target && sameRect(*area, _area);
    const bool moved = !sameMatrix(state.matrix, _lastMatrix);
    const bool wasMoving = _moving;
    _moving = moved;
    const bool shownMoved = _shownMoved;
    _shownMoved = false;
    const bool stepped = _steppedDirectly;
    _steppedDirectly = false;
    _lastMatrix = state.matrix;
    bool samePlace = sameTarget && sameMatrix(state.matrix, _matrix);
    // Still: nothing changed since the last frame but a small part of what the children cover.
    bool still = _last.count == n && _last.stamps == stamps;
    if (!still && area) {
        Rectangle covered;
        for (const Rectangle& b : _now.bounds) covered = covered.united(b);
        _parts.clear();
        addChanges(_last, _last.count, _now, n, _parts);
        still = joinParts(_parts, *area) <= areaOf(covered.intersection(*area)) * SMALL_CHANGE;
    }
    if (sameTarget && !samePlace && _cachedCount > 0) {
        std::size_t valid = 0;
        while (valid < _cachedCount && valid < n && _cachedStamps[valid] == stamps[valid]) ++valid;
        if (moved && valid == _cachedCount) {
            // A single step is drawn exactly; a motion that goes on (a zoom, a slide) shows the texture moved.
            if (!wasMoving || !showMoved(painter, container))
                for (const DisplayObjectPtr& child : children) painter.renderChild(*child);
            _stillFrames = still ? _stillFrames + 1 : 0;
            return;
        }
        Matrix shift;
        Rectangle inside, hole;
        if (!moved && shownMoved && valid == _cachedCount && movedShift(painter, container, shift, &inside)) {
            // Come to rest: the texture moved stays on view while the room is drawn again here in bands.
            const bool done =
                redrawBand(painter, container, valid, *area, sameRect(inside, _area) ? REST_BANDS : AROUND_BANDS);
            samePlace = done && sameMatrix(state.matrix, _matrix);
            if (!samePlace) {
                // Not done, or done under the matrix of a motion it began in.
                if (!showMoved(painter, container))
                    for (const DisplayObjectPtr& child : children) painter.renderChild(*child);
                _stillFrames = still ? _stillFrames + 1 : 0;
                return;
            }
        } else if ((shownMoved || (stepped && moved)) && valid > 0 && movedShift(painter, container, shift, &inside) &&
                   showAround(painter, container, valid, shift, inside, *area)) {
            _stillFrames = still ? _stillFrames + 1 : 0;
            return;
        } else if (moved && !wasMoving && valid > 0 && movedShift(painter, container, shift, &inside) &&
                   movedChange(shift, *area, hole)) {
            // The first step of what may be a motion, changed in a small part: drawn exactly, the texture kept for
            // the steps that may follow, shown moved around that part.
            for (const DisplayObjectPtr& child : children) painter.renderChild(*child);
            _steppedDirectly = true;
            _stillFrames = still ? _stillFrames + 1 : 0;
            return;
        } else if (!moved && shownMoved && patchBands(painter, container, *area)) {
            // Come to rest and changed a little while its bands were under way: they go on, shown as they are drawn
            // and the rest directly, rather than have the whole room drawn in this frame.
            _shownMoved = true;
            _stillFrames = still ? _stillFrames + 1 : 0;
            if (showBands(painter, container, _nextStamps.size(), *area)) return;
            samePlace = true;
        } else if (!moved || valid > 0) {
            // Moving on, the unchanged children are drawn once at this place and shown from there; come to rest,
            // they are drawn here again at once rather than after a wait.
            _restore = valid;
            _cachedCount = 0;
            _kept = false;
            _matrix = state.matrix;
            samePlace = true;
        }
    }
    if (sameTarget && !samePlace && _cachedCount == 0 && moved && wasMoving) {
        // A motion that began before the texture held anything: what stayed the same since the last frame is
        // drawn into it here, and followed from the next frame on.
        std::size_t stable = 0;
        while (stable < std::min(n, _overlaysFrom) && stable < _last.count && _last.stamps[stable] == stamps[stable])
            ++stable;
        if (stable > 0) {
            _restore = stable;
            _cachedStamps = stamps;
            _kept = false;
            _matrix = state.matrix;
            samePlace = true;
        }
    }
    if (!samePlace) {
        // Drawn somewhere else (a capture, a move the texture cannot follow): the texture no longer lines up.
        _cachedCount = 0;
        _kept = false;
        _stillFrames = 0;
        _matrix = state.matrix;
        _target = painter.currentTarget();
        _area = area.value_or(Rectangle{});
    } else {
        _stillFrames = still ? _stillFrames + 1 : 0;
    }

    if (samePlace && area) {
        // A picture above every layer that changes over much of the room (a fade) is drawn over the texture from
        // then on, rather than have it drawn again at each change.
        const double room = areaOf(*area);
        for (std::size_t i = n; i-- > 0 && !children[i]->asContainer();)
            if (i < _last.count && _last.stamps[i] != stamps[i] &&
                areaOf(_now.bounds[i].intersection(*area)) > room * SMALL_CHANGE)
                _overlaysFrom = std::min(_overlaysFrom, i);
    }
    if (samePlace && _kept && _cachedCount > 0 && _cachedCount == _drawn.count) {
        // A small change is drawn again into the texture where it shows, so the frame stays one quad of the
        // layer and that part's children.
        const std::size_t top = std::min(n, _overlaysFrom);
        const double changed = changedParts(top);
        const double shown = static_cast<double>(_width) * _height;
        // A change off the view draws nothing but is taken in all the same.
        const bool same =
            _cachedStamps.size() == top && std::equal(_cachedStamps.begin(), _cachedStamps.end(), stamps.begin());
        if (!same && changed <= shown * SMALL_CHANGE) {
            if (redraw(painter, container, top, *area)) {
                _cachedCount = top;
                _cachedStamps.assign(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(top));
            } else {
                _cachedCount = 0;
            }
        }
    }
    if (samePlace) {
        std::size_t valid = 0;
        // Children drawn over the texture never go into it.
        const std::size_t held = std::min(std::max(_cachedCount, _restore), _overlaysFrom);
        while (valid < held && valid < n && _cachedStamps[valid] == stamps[valid]) ++valid;
        _restore = 0;
        const std::size_t want = _stillFrames >= SETTLE_FRAMES ? std::min(n, _overlaysFrom) : valid;
        // Children that draw nothing, above those the texture holds, join or leave it without a redraw.
        auto drawNothing = [](const Snapshot& s, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                if (!s.empty[i]) return false;
            return true;
        };
        if (_kept && _cachedCount == _drawn.count && valid == want && want < _cachedCount &&
            drawNothing(_drawn, want, _cachedCount)) {
            _cachedCount = _drawn.count = want;
            _cachedStamps.resize(want);
        } else if (_kept && _cachedCount == _drawn.count && valid == _cachedCount && want > _cachedCount &&
                   drawNothing(_now, _cachedCount, want)) {
            _drawn = _now;
            _cachedCount = _drawn.count = valid = want;
            _cachedStamps.assign(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(want));
        }
        if (want != _cachedCount || valid < _cachedCount) {
            // Held children unchanged, the new ones are drawn over them: the same blending, in the same order.
            const bool over = _kept && _cachedCount > 0 && _cachedCount == _drawn.count && valid == _cachedCount &&
                              want > _cachedCount;
            const std::size_t from = over ? _cachedCount : 0;
            _cachedCount = 0;
            if (want > 0 && redraw(painter, container, want, *area, from)) {
                _cachedCount = want;
                _cachedStamps.assign(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(want));
            }
        }
    }

    if (samePlace && area && _cachedCount == 0 && _stillFrames < SETTLE_FRAMES) {
        // Coming on view, the children still since the last frame go into the texture in bands, rather than all
        // be drawn directly until they settle and then at once.
        std::size_t stable = 0;
        const std::size_t top = std::min(n, _overlaysFrom);
        while (stable < top && stable < _last.count && _last.stamps[stable] == stamps[stable]) ++stable;
        if (stable > 0 && showBands(painter, container, stable, *area)) return;
    }

    std::size_t first = painter.firstUncovered(children);
    if (_cachedCount > 0 && first < _cachedCount) {
        // At rest, the pictures kept over the texture are shown with it from a second texture, which their next
        // fade sets aside.
        const std::size_t top = std::min(n, _overlaysFrom);
        bool over = false;
        // A cover folded among the pictures over it is drawn in the window, not into a second texture.
        if (samePlace && _cachedCount == top && top < n && _width > 0 && _height > 0 &&
            !painter.foldsAmong(children, top)) {
            over =
                _overDrawn == _drawnTimes && _overStamps.size() == n - top &&
                std::equal(_overStamps.begin(), _overStamps.end(), stamps.begin() + static_cast<std::ptrdiff_t>(top));
            // Not in the frame that drew the texture: the two together would cost more than either.
            if (!over && _stillFrames >= SETTLE_FRAMES && _drawnTimes == drawnBefore)
                over = foldOverlays(painter, container, top);
        }
        if (over) {
            drawTexture(painter, *_over, _overPart, Matrix::identity());
            return;
        }
        if (_width > 0 && _height > 0) drawTexture(painter, Matrix::identity());
        first = _cachedCount;
    }
    for (std::size_t i = first; i < n; ++i) painter.renderChild(*children[i]);
}

bool CachedLayer::movedShift(Painter& painter, DisplayObjectContainer& container, Matrix& shift, Rectangle* inside) {
    if (_width <= 0 || _height <= 0) return false;
    // From the pixels the texture was drawn in to those of the target now; a turn or a shear is not followed.
    shift = painter.state().matrix * _matrix.inverted();
    if (shift.b != 0.0f || shift.c != 0.0f || shift.a <= 0.0f || shift.d <= 0.0f) return false;
    const Rectangle shown = shift.transformRect(
        {static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(_width), static_cast<float>(_height)});
    // The texture holds only what was on view; moved, it must still reach every kept pixel that is on view now.
    const std::vector<DisplayObjectPtr>& children = container.children();
    Rectangle need;
    for (std::size_t i = 0; i < _cachedCount; ++i) need = need.united(pixelBounds(painter, container, *children[i]));
    const float l = std::max(need.x, _area.x) + 1.0f, t = std::max(need.y, _area.y) + 1.0f;
    const float r = std::min(need.right(), _area.right()) - 1.0f, b = std::min(need.bottom(), _area.bottom()) - 1.0f;
    const bool reaches = !(r > l && b > t && (l < shown.x || t < shown.y || r > shown.right() || b > shown.bottom()));
    if (inside) {
        // Short of that, the whole pixels it covers, where it is shown; the rest is drawn directly.
        *inside = _area;
        if (!reaches) {
            const float il = std::ceil(std::max(shown.x, _area.x)), it = std::ceil(std::max(shown.y, _area.y));
            const float ir = std::floor(std::min(shown.right(), _area.right()));
            const float ib = std::floor(std::min(shown.bottom(), _area.bottom()));
            *inside = {il, it, std::max(0.0f, ir - il), std::max(0.0f, ib - it)};
        }
        return true;
    }
    return reaches;
}

bool CachedLayer::movedChange(const Matrix& shift, const Rectangle& area, Rectangle& hole) {
    if (!_kept || _drawn.count != _cachedCount) return false;
    // Where the texture's children, moved with it, and theirs now differ.
    _moved = _drawn;
    for (std::vector<Rectangle>* rects : {&_moved.bounds, &_moved.subBounds, &_moved.maskBounds})
        for (Rectangle& r : *rects)
            if (!r.isEmpty()) r = pixelRect(shift.transformRect(r));
    _parts.clear();
    addChanges(_moved, _cachedCount, _now, _cachedCount, _parts);
    hole = {};
    for (const Rectangle& part : _parts) hole = hole.united(part);
    hole = hole.intersection(area);
    return areaOf(hole) <= areaOf(area) * SMALL_CHANGE;
}

bool CachedLayer::showAround(Painter& painter, DisplayObjectContainer& container, std::size_t valid,
                             const Matrix& shift, const Rectangle& inside, const Rectangle& area) {
    Rectangle hole;
    if (!movedChange(shift, area, hole)) return false;
    const std::size_t held = _cachedCount;
    // Done, the texture holds the unchanged children alone and follows them from here.
    const bool reaches = sameRect(inside, _area);
    if (redrawBand(painter, container, valid, area, reaches ? REST_BANDS : AROUND_BANDS))
        return showMoved(painter, container);
    // The texture moved where it reaches, around the part that changed; there, and in the room that comes on view
    // around it in a zoom out, the children are drawn as they are now.
    const Rectangle holeIn = hole.intersection(inside);
    if (holeIn.isEmpty()) {
        if (!inside.isEmpty()) {
            painter.pushClip(inside);
            drawTexture(painter, shift);
            painter.popClip();
        }
    } else {
        for (const Rectangle& part : around(inside, holeIn)) {
            if (part.isEmpty()) continue;
            painter.pushClip(part);
            drawTexture(painter, shift);
            painter.popClip();
        }
    }
    _shownMoved = true;
    const std::vector<DisplayObjectPtr>& children = container.children();
    auto drawDirectly = [&](const Rectangle& part) {
        if (part.isEmpty()) return;
        painter.pushClip(part);
        for (std::size_t i = 0; i < held; ++i) painter.renderChild(*children[i]);
        painter.popClip();
    };
    if (!reaches)
        for (const Rectangle& part : around(area, inside)) drawDirectly(part);
    drawDirectly(holeIn);
    for (std::size_t i = held; i < children.size(); ++i) painter.renderChild(*children[i]);
    return true;
}

bool CachedLayer::showMoved(Painter& painter, DisplayObjectContainer& container) {
    Matrix shift;
    Rectangle inside;
    if (!movedShift(painter, container, shift, &inside)) return false;
    const std::vector<DisplayObjectPtr>& children = container.children();
    if (sameRect(inside, _area)) {
        drawTexture(painter, shift);
    } else {
        // A zoom out: the room that comes on view around the texture is drawn there directly.
        if (!inside.isEmpty()) {
            painter.pushClip(inside);
            drawTexture(painter, shift);
            painter.popClip();
        }
        for (const Rectangle& part : around(_area, inside)) {
            if (part.isEmpty()) continue;
            painter.pushClip(part);
            for (std::size_t i = 0; i < _cachedCount; ++i) painter.renderChild(*children[i]);
            painter.popClip();
        }
    }
    _shownMoved = true;
    for (std::size_t i = _cachedCount; i < children.size(); ++i) painter.renderChild(*children[i]);
    return true;
}

void CachedLayer::drawTexture(Painter& painter, const Matrix& matrix) {
    drawTexture(
        painter, *_texture,
        {static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(_width), static_cast<float>(_height)},
        matrix);
}

void CachedLayer::drawTexture(Painter& painter, const TextureSource& texture, const Rectangle& part,
                              const Matrix& matrix) {
    const float tw = static_cast<float>(texture.pixelWidth()), th = static_cast<float>(texture.pixelHeight());
    const Rectangle uv{(part.x - _area.x) / tw, (part.y - _area.y) / th, part.width / tw, part.height / th};
    RenderState& drawState = painter.state();
    const Matrix saved = drawState.matrix;
    drawState.matrix = matrix;
    painter.appendRect(texture.sdlTexture(), part.x, part.y, part.right(), part.bottom(), uv,
                       Painter::vertexColor(0xFFFFFF, 1.0f));
    drawState.matrix = saved;
}

bool CachedLayer::foldOverlays(Painter& painter, DisplayObjectContainer& container, std::size_t from) {
    const int areaW = static_cast<int>(_area.width), areaH = static_cast<int>(_area.height);
    if (!_over || _over->pixelWidth() != areaW || _over->pixelHeight() != areaH)
        _over = Renderer::current()->createRenderTarget(areaW, areaH);
    if (!_over) return false;
    const std::vector<DisplayObjectPtr>& children = container.children();
    Rectangle shown{static_cast<float>(_x), static_cast<float>(_y), static_cast<float>(_width),
                    static_cast<float>(_height)};
    for (std::size_t i = from; i < children.size(); ++i) shown = shown.united(_now.bounds[i]);
    _overPart = shown.intersection(_area);
    Matrix base = painter.state().matrix;
    base.tx -= _area.x;
    base.ty -= _area.y;
    Matrix toTexture;
    toTexture.tx = -_area.x;
    toTexture.ty = -_area.y;
    painter.pushTarget(_over.get(), base);
    painter.clearTarget(0, 0.0f);
    drawTexture(painter, toTexture);
    for (std::size_t i = from; i < children.size(); ++i) painter.renderChild(*children[i]);
    painter.popTarget();
    _overStamps.assign(_now.stamps.begin() + static_cast<std::ptrdiff_t>(from), _now.stamps.end());
    _overDrawn = _drawnTimes;
    return true;
}

Rectangle CachedLayer::pixelBounds(Painter& painter, DisplayObjectContainer& container, DisplayObject& child) {
    if (!child.visible() || child.isMask()) return {};
    return pixelRect(painter.state().matrix.transformRect(child.getBounds(&container)));
}

Rectangle CachedLayer::pixelRect(const Rectangle& b) {
    if (b.width <= 0.0f || b.height <= 0.0f) return {};
    const float l = std::floor(b.x) - 1.0f, t = std::floor(b.y) - 1.0f;
    return {l, t, std::ceil(b.right()) + 1.0f - l, std::ceil(b.bottom()) + 1.0f - t};
}

Rectangle CachedLayer::keptBounds(Painter& painter, DisplayObjectContainer& container, std::size_t count,
                                  const Rectangle& area) const {
    const std::vector<DisplayObjectPtr>& children = container.children();
    Rectangle bounds;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        DisplayObject& child = *children[i];
        if (!child.visible() || child.isMask()) continue;
        const Rectangle b = painter.state().matrix.transformRect(child.getBounds(&container));
        if (b.width <= 0.0f || b.height <= 0.0f) continue;
        if (!any) {
            bounds = b;
            any = true;
        } else {
            const float l = std::min(bounds.x, b.x), t = std::min(bounds.y, b.y);
            const float r = std::max(bounds.right(), b.right()), btm = std::max(bounds.bottom(), b.bottom());
            bounds = {l, t, r - l, btm - t};
        }
    }
    if (!any) return {};
    const float l = std::max(std::floor(bounds.x), area.x), t = std::max(std::floor(bounds.y), area.y);
    const float r = std::min(std::ceil(bounds.right()), area.right());
    const float b = std::min(std::ceil(bounds.bottom()), area.bottom());
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

float CachedLayer::bandEdge(int band) const {
    // Whole rows of pixels, so the bands meet without a gap or an overlap.
    if (band >= _nextBandCount) return _nextBounds.bottom();
    return std::floor(_nextBounds.y +
                      _nextBounds.height * static_cast<float>(band) / static_cast<float>(_nextBandCount));
}

bool CachedLayer::patchBands(Painter& painter, DisplayObjectContainer& container, const Rectangle& area) {
    const std::size_t count = _nextStamps.size();
    const int areaW = static_cast<int>(area.width), areaH = static_cast<int>(area.height);
    if (_nextBands <= 0 || !_next || _next->pixelWidth() != areaW || _next->pixelHeight() != areaH || count == 0 ||
        count > _now.count || _nextDrawn.count < count || !sameMatrix(painter.state().matrix, _nextMatrix) ||
        !sameRect(keptBounds(painter, container, count, area), _nextBounds))
        return false;
    _parts.clear();
    addChanges(_nextDrawn, count, _now, count, _parts);
    if (joinParts(_parts, area) > areaOf(_nextBounds) * SMALL_CHANGE) return false;
    // Only the rows already in need it; the bands still to come are drawn from the children as they are then.
    const float done = bandEdge(_nextBands);
    const std::vector<DisplayObjectPtr>& children = container.children();
    Matrix base = _nextMatrix;
    base.tx -= area.x;
    base.ty -= area.y;
    painter.pushTarget(_next.get(), base);
    for (const Rectangle& changed : _parts) {
        const Rectangle part = changed.intersection({area.x, _nextBounds.y, area.width, done - _nextBounds.y});
        if (part.isEmpty()) continue;
        const Rectangle inTexture{part.x - area.x, part.y - area.y, part.width, part.height};
        painter.eraseRect(static_cast<int>(inTexture.x), static_cast<int>(inTexture.y),
                          static_cast<int>(inTexture.width), static_cast<int>(inTexture.height));
        painter.pushClip(inTexture);
        for (std::size_t i = painter.firstUncovered(children, count); i < count; ++i) painter.renderChild(*children[i]);
        painter.popClip();
    }
    painter.popTarget();
    _nextStamps.assign(_now.stamps.begin(), _now.stamps.begin() + static_cast<std::ptrdiff_t>(count));
    _nextDrawn = _now;
    return true;
}

bool CachedLayer::showBands(Painter& painter, DisplayObjectContainer& container, std::size_t count,
                            const Rectangle& area) {
    // Bands under way go on while their children stay as they were, though more of them have come to rest; a small
    // change among them is drawn into the bands already in.
    if (_nextBands > 0 && _nextStamps.size() < count &&
        std::equal(_nextStamps.begin(), _nextStamps.end(), _now.stamps.begin()))
        count = _nextStamps.size();
    else if (_nextBands > 0 && count < _nextStamps.size() && patchBands(painter, container, area))
        count = _nextStamps.size();
    if (redrawBand(painter, container, count, area, AROUND_BANDS)) return false;
    // The bands drawn so far are shown from the second texture, the children's rows below them directly.
    const float done = bandEdge(_nextBands);
    if (done > _nextBounds.y)
        drawTexture(painter, *_next, {_nextBounds.x, _nextBounds.y, _nextBounds.width, done - _nextBounds.y},
                    Matrix::identity());
    const std::vector<DisplayObjectPtr>& children = container.children();
    painter.pushClip({area.x, done, area.width, area.bottom() - done});
    for (std::size_t i = 0; i < count; ++i) painter.renderChild(*children[i]);
    painter.popClip();
    for (std::size_t i = count; i < children.size(); ++i) painter.renderChild(*children[i]);
    return true;
}

bool CachedLayer::redrawBand(Painter& painter, DisplayObjectContainer& container, std::size_t count,
                             const Rectangle& area, int bands) {
    const std::vector<std::uint64_t>& stamps = _now.stamps;
    const int areaW = static_cast<int>(area.width), areaH = static_cast<int>(area.height);
    const bool same = _nextBands > 0 && _next && _next->pixelWidth() == areaW && _next->pixelHeight() == areaH &&
                      _nextStamps.size() == count && std::equal(_nextStamps.begin(), _nextStamps.end(), stamps.begin());
    if (!same) {
        if (!_next || _next->pixelWidth() != areaW || _next->pixelHeight() != areaH)
            _next = Renderer::current()->createRenderTarget(areaW, areaH);
        if (!_next) return false;
        _nextBands = 0;
        _nextBandCount = bands;
        _nextMatrix = painter.state().matrix;
        _nextStamps.assign(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(count));
        _nextBounds = keptBounds(painter, container, count, area);
        _nextDrawn = _now;
    }
    const float top = bandEdge(_nextBands), bottom = bandEdge(_nextBands + 1);
    const std::vector<DisplayObjectPtr>& children = container.children();
    Matrix base = _nextMatrix;
    base.tx -= area.x;
    base.ty -= area.y;
    painter.pushTarget(_next.get(), base);
    if (_nextBands == 0) painter.clearTarget(0, 0.0f);
    painter.pushClip({_nextBounds.x - area.x, top - area.y, _nextBounds.width, bottom - top});
    for (std::size_t i = painter.firstUncovered(children, count); i < count; ++i) painter.renderChild(*children[i]);
    painter.popClip();
    painter.popTarget();
    if (++_nextBands < _nextBandCount) return false;

    std::swap(_texture, _next);
    _nextBands = 0;
    // The children's parts of the target as they were drawn, under that matrix.
    std::swap(_drawn, _nextDrawn);
    _drawn.count = count;
    _kept = true;
    ++_drawnTimes;
    _x = static_cast<int>(_nextBounds.x);
    _y = static_cast<int>(_nextBounds.y);
    _width = static_cast<int>(_nextBounds.width);
    _height = static_cast<int>(_nextBounds.height);
    _matrix = _nextMatrix;
    _cachedCount = count;
    _cachedStamps = _nextStamps;
    return true;
}

bool CachedLayer::redraw(Painter& painter, DisplayObjectContainer& container, std::size_t count, const Rectangle& area,
                         std::size_t from) {
    const int areaW = static_cast<int>(area.width), areaH = static_cast<int>(area.height);
    if (!_texture || _texture->pixelWidth() != areaW || _texture->pixelHeight() != areaH) {
        _texture = Renderer::current()->createRenderTarget(areaW, areaH);
        _kept = false;
        from = 0;
        if (!_texture) return false;
    }
    const std::vector<DisplayObjectPtr>& children = container.children();
    // Where the texture holds children drawn at the same place, only the pixels that change are drawn again.
    const bool partly = _kept && from == 0;
    if (partly) changedParts(count);
    // Only the kept children's part of the target is drawn and shown.
    const Rectangle kept = keptBounds(painter, container, count, area);
    _drawn = _now;
    _drawn.count = count;
    _kept = true;
    _x = static_cast<int>(kept.x);
    _y = static_cast<int>(kept.y);
    _width = static_cast<int>(kept.width);
    _height = static_cast<int>(kept.height);

    ++_drawnTimes;
    Matrix base = painter.state().matrix;
    base.tx -= area.x;
    base.ty -= area.y;
    painter.pushTarget(_texture.get(), base);
    std::size_t first = painter.firstUncovered(children, count);
    if (from > 0 && first <= from) {
        first = from;
    } else if (!partly) {
        painter.clearTarget(0, 0.0f);
    }
    if (!partly)
        for (std::size_t i = first; i < count; ++i) painter.renderChild(*children[i]);
    auto drawParts = [&](auto&& draw) {
        for (const Rectangle& part : _parts) {
            const Rectangle inTexture{part.x - area.x, part.y - area.y, part.width, part.height};
            painter.eraseRect(static_cast<int>(inTexture.x), static_cast<int>(inTexture.y),
                              static_cast<int>(inTexture.width), static_cast<int>(inTexture.height));
            painter.pushClip(inTexture);
            draw();
            painter.popClip();
        }
    };
    if (partly)
        drawParts([&] {
            for (std::size_t i = first; i < count; ++i) painter.renderChild(*children[i]);
        });
    painter.popTarget();
    // The pictures kept over the texture in the second one, unchanged: the same parts are drawn again there.
    const std::size_t n = children.size();
    if (partly && _over && _overDrawn + 1 == _drawnTimes && _overStamps.size() == n - std::min(n, count) &&
        std::equal(_overStamps.begin(), _overStamps.end(), _now.stamps.begin() + static_cast<std::ptrdiff_t>(count))) {
        Matrix toTexture;
        toTexture.tx = -area.x;
        toTexture.ty = -area.y;
        painter.pushTarget(_over.get(), base);
        drawParts([&] {
            drawTexture(painter, toTexture);
            for (std::size_t i = count; i < n; ++i) painter.renderChild(*children[i]);
        });
        painter.popTarget();
        for (const Rectangle& part : _parts) _overPart = _overPart.united(part);
        _overDrawn = _drawnTimes;
    }
    return true;
}

}  // namespace platform
