#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

class DisplayObject;
class DisplayObjectContainer;
class Painter;
class TextureSource;

// Draws a container's children through a texture in the target's pixels, so that layers at rest cost one quad a frame.
// The children from the bottom up to the first one that changes are kept in the texture; that child and the ones above
// it are drawn as usual until the whole container has been still for a while (nothing changed but a small part), when
// all of them go into the texture again; coming on view, the children still since the last frame go into it a band a
// frame, each band shown from there once drawn. A change is any difference in what the subtree would draw (transforms,
// alpha, visibility, textures, colours, children). While the container itself moves on the target (a zoom, a slide) for
// more than one frame, the texture is shown as one quad that follows it (where it no longer reaches, the room around it
// is drawn directly), and come to rest it is drawn again at the new place in a few bands into a second texture,
// one a frame, the moved one shown until they are in (a small change meanwhile is drawn into the bands already in); a
// change of a small part while it moves is drawn directly there, the moved texture around it (its first step drawn
// exactly, the texture kept). A single step, or its alpha or blend mode changing, draws everything directly. A change
// within a small part of the texture is drawn again into it, in that part alone, and the texture keeps every child;
// within a child container whose own state is unchanged, the part is that of its changed children (or of the moved
// quads of a child's mask). Children that draw nothing join or leave the texture without drawing it again, and children
// that join it over those it holds unchanged are drawn over them. A picture above every layer that changes over much of
// the area (a fade) is drawn over the texture from then on; at rest the two are shown from a second texture, set aside
// at its next change. Where the kept children are opaque the pixels are those of direct drawing.
class CachedLayer final {
public:
    // Frames without a change before the moving children go back into the texture.
    static constexpr int SETTLE_FRAMES = 10;
    // The largest change, as a share of the texture's shown part, drawn again into it at once.
    static constexpr double SMALL_CHANGE = 0.25;
    // Come to rest after a motion, the room is drawn again at its new place in this many bands, one a frame, while
    // the texture drawn before is shown moved: no frame pays for the whole room and its quad at once.
    static constexpr int REST_BANDS = 3;
    // The bands where the room is also drawn directly meanwhile: around the moved texture, or coming on view.
    static constexpr int AROUND_BANDS = 5;

    CachedLayer();
    ~CachedLayer();
    CachedLayer(const CachedLayer&) = delete;
    CachedLayer& operator=(const CachedLayer&) = delete;

    void render(Painter& painter, DisplayObjectContainer& container);
    // Redraws the texture at the next frame, for changes that leave the tree's properties as they were (pixels
    // of a texture drawn into).
    void markDirty() {
        _cachedCount = 0;
        _drawn.count = 0;
        _kept = false;
        _nextBands = 0;
    }
    // Children from `from` up are drawn over the texture from the start, never into it: a cover whose alpha
    // changes often (a dim) would otherwise leave no texture of the room without it.
    void drawOverFrom(std::size_t from) { _overlaysFrom = from; }
    std::size_t drawnOverFrom() const { return _overlaysFrom; }
    // Children held in the texture at the last frame.
    std::size_t cachedCount() const { return _cachedCount; }

    // What an object would draw, as a number that changes when that does; objects whose content is not known
    // here (text, particles, perspective) change every time.
    static std::uint64_t stamp(DisplayObject& object);

private:
    // What each child would draw at one frame, one level into containers, so that a change of one item in a
    // large layer is found at that item's bounds.
    struct Snapshot {
        std::size_t count = 0;
        std::vector<std::uint64_t> stamps;
        // A container's own state without its children; 0 for other objects, whose children are not looked at.
        std::vector<std::uint64_t> own;
        // Children that draw nothing (hidden, a mask, an alpha that rounds to nothing).
        std::vector<char> empty;
        // The children's parts of the target (pixelBounds), then their children's, from subBegin[i] on.
        std::vector<Rectangle> bounds;
        std::vector<std::size_t> subBegin;
        std::vector<std::uint64_t> subStamps;
        std::vector<Rectangle> subBounds;
        // For a child's child masked by a group of quads off the display list: its stamp without the quads (0
        // for others), and the quads' stamps and parts of the target from maskBegin[j] on.
        std::vector<std::uint64_t> subPlain;
        std::vector<std::size_t> maskBegin;
        std::vector<std::uint64_t> maskStamps;
        std::vector<Rectangle> maskBounds;
    };

    void takeSnapshot(Painter& painter, DisplayObjectContainer& container, Snapshot& into);
    // Appends the parts of the target whose pixels differ between the first `before` children of one snapshot
    // and the first `after` of another.
    static void addChanges(const Snapshot& a, std::size_t before, const Snapshot& b, std::size_t after,
                           std::vector<Rectangle>& parts);
    // Clamps the parts to the area and joins those that overlap; the area they cover.
    static double joinParts(std::vector<Rectangle>& parts, const Rectangle& area);
    // Draws the first `count` children into the texture: over those it holds from `from` on, or in the parts
    // that changed, or whole.
    bool redraw(Painter& painter, DisplayObjectContainer& container, std::size_t count, const Rectangle& area,
                std::size_t from = 0);
    // Shows the texture drawn under another matrix as one quad moved to the container's place now, and the
    // children above it directly; false when the texture cannot show the kept children there.
    bool showMoved(Painter& painter, DisplayObjectContainer& container);
    // Moving on while children the texture holds change over a small part: the texture is shown moved where it
    // reaches (`inside`, see movedShift) around that part, and the children drawn directly there and around it,
    // while those below the first change go into the second texture in bands; false when the part is not small.
    bool showAround(Painter& painter, DisplayObjectContainer& container, std::size_t valid, const Matrix& shift,
                    const Rectangle& inside, const Rectangle& area);
    // Whether the texture's children, moved by `shift`, and theirs now differ in a small part of the area alone,
    // the part's bounds in `hole`.
    bool movedChange(const Matrix& shift, const Rectangle& area, Rectangle& hole);
    // From the texture's pixels to the target's now, where it reaches every kept pixel on view; false otherwise.
    // Given `inside`, true but for a turn, with the part of the area where it is shown: all of it where it reaches,
    // else the whole pixels it covers.
    bool movedShift(Painter& painter, DisplayObjectContainer& container, Matrix& shift, Rectangle* inside = nullptr);
    // Draws the next band of the first `count` children at the container's place now into the second texture,
    // starting again if they or the place changed; true once every band is in and the two textures swapped.
    bool redrawBand(Painter& painter, DisplayObjectContainer& container, std::size_t count, const Rectangle& area,
                    int bands);
    // Bands under way at the container's place now whose children changed over a small part since: the part is
    // drawn again into the bands already in, and they go on; false when there is no such work to go on with.
    bool patchBands(Painter& painter, DisplayObjectContainer& container, const Rectangle& area);
    // The first row of a band of _nextBounds (its bottom for the last).
    float bandEdge(int band) const;
    // Coming on view: the next band of the first `count` children into the second texture, the bands in it shown
    // from there and the rest drawn directly; false once all are in (the textures swapped), nothing drawn.
    bool showBands(Painter& painter, DisplayObjectContainer& container, std::size_t count, const Rectangle& area);
    // The first `count` children's part of the target in whole pixels, within the area.
    Rectangle keptBounds(Painter& painter, DisplayObjectContainer& container, std::size_t count,
                         const Rectangle& area) const;
    void drawTexture(Painter& painter, const Matrix& matrix);
    // A part of the target, in its pixels, from a texture of the target's area.
    void drawTexture(Painter& painter, const TextureSource& texture, const Rectangle& part, const Matrix& matrix);
    // Draws the texture and the children from `from` up into the second texture.
    bool foldOverlays(Painter& painter, DisplayObjectContainer& container, std::size_t from);
    // An object's part of the target in whole pixels, one pixel wider for filtering at its edges.
    static Rectangle pixelBounds(Painter& painter, DisplayObjectContainer& container, DisplayObject& object);
    static Rectangle pixelRect(const Rectangle& bounds);
    // An object's stamp from its own state's: its content added.
    static std::uint64_t contentStamp(DisplayObject& object, std::uint64_t own);
    // The parts of the texture whose pixels differ between the children it holds and the first `count` children
    // now, in _parts; the area they cover.
    double changedParts(std::size_t count);

    std::shared_ptr<TextureSource> _texture;
    // Where the texture lies in the target's pixels, whole pixels.
    int _x = 0, _y = 0, _width = 0, _height = 0;
    // Under what the texture was drawn: the container's matrix to target pixels, the target and its area.
    Matrix _matrix;
    // The container's matrix at the last frame, and whether it differed from the one before.
    Matrix _lastMatrix;
    bool _moving = false;
    // Whether the last frame showed the texture moved (a motion under way, or its bands at rest).
    bool _shownMoved = false;
    // Whether the last frame was a motion's first step drawn directly past a small change, the texture kept.
    bool _steppedDirectly = false;
    const TextureSource* _target = nullptr;
    Rectangle _area;
    std::size_t _cachedCount = 0;
    // Children to draw into the texture again at once, at a new place.
    std::size_t _restore = 0;
    // The texture's children from the last redraw, whose pixels it holds (_drawn.count of them).
    bool _kept = false;
    Snapshot _drawn;
    Snapshot _now;
    Snapshot _last;
    std::vector<std::uint64_t> _cachedStamps;
    std::vector<Rectangle> _parts;
    int _stillFrames = 0;
    // Children from here up are not taken into the texture: pictures above every layer, seen to change over much
    // of the area.
    std::size_t _overlaysFrom = SIZE_MAX;
    // The texture with those pictures over it, its part of the target, and what it was drawn from: the pictures'
    // stamps and the count of draws into the texture then.
    std::shared_ptr<TextureSource> _over;
    Rectangle _overPart;
    std::vector<std::uint64_t> _overStamps;
    std::uint64_t _overDrawn = 0;
    std::uint64_t _drawnTimes = 0;
    // The room drawn again in bands: into _next, under _nextMatrix, from the children's stamps _nextStamps (and
    // their snapshot then), over _nextBounds; _nextBands of them so far.
    std::shared_ptr<TextureSource> _next;
    Matrix _nextMatrix;
    std::vector<std::uint64_t> _nextStamps;
    Rectangle _nextBounds;
    Snapshot _nextDrawn;
    // The texture's snapshot with its parts moved as it is shown.
    Snapshot _moved;
    int _nextBands = 0;
    int _nextBandCount = REST_BANDS;
};

}  // namespace platform
