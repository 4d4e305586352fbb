#include "tools/assetpack/ItemPainter.h"

#include <algorithm>
#include <cmath>

namespace assetpack {

namespace {

// Tinted glyphs keep this much of their own colour in their shading.
constexpr double TINT_AMOUNT = 0.7;

Paint plain(Shape shape, Rgb colour, bool outlined = true) {
    Paint paint;
    paint.shape = shape;
    paint.colour = colour;
    paint.label = false;
    paint.outlined = outlined;
    return paint;
}

PixelRect shrunk(PixelRect r, double fraction) {
    const int dx = static_cast<int>(std::lround(r.w * fraction)), dy = static_cast<int>(std::lround(r.h * fraction));
    return {r.x + dx, r.y + dy, std::max(1, r.w - 2 * dx), std::max(1, r.h - 2 * dy)};
}

// The largest w x h of the given aspect (height / width) inside the box, at its bottom centre.
PixelRect fitted(PixelRect box, double aspect) {
    int w = box.w, h = static_cast<int>(std::lround(box.w * aspect));
    if (h > box.h) h = box.h, w = std::max(1, static_cast<int>(std::lround(box.h / aspect)));
    return {box.x + (box.w - w) / 2, box.y + box.h - h, std::max(1, w), std::max(1, h)};
}

PixelRect centred(PixelRect box, PixelRect r) { return {r.x, box.y + (box.h - r.h) / 2, r.w, r.h}; }

}  // namespace

void ItemPainter::paintRug(Canvas& canvas, PixelRect area, const ItemPicture& item, double scale) {
    // Seen from above in the room it fills its floor patch; elsewhere it is a rug lying in the middle.
    PixelRect rug = area;
    if (item.placement != ItemPlacement::Room) {
        const PixelRect box = shrunk(area, 0.05);
        rug = centred(box, fitted(box, 0.62));
    }
    const Shape shape = item.rug == "oval" ? Shape::Circle : item.rug == "round" ? Shape::Round : Shape::Rect;
    const Rgb light = lighter(item.colour, 0.55);
    if (shape == Shape::Rect) {
        // Fringes at both ends.
        const int fringe = std::max(1, rug.w / 14);
        const Rgb tassel = lighter(item.colour, 0.7);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 7; ++i) {
                const int y = rug.y + rug.h * (2 * i + 1) / 15, h = std::max(1, rug.h / 15);
                const PixelRect cord{side == 0 ? rug.x : rug.x + rug.w - fringe, y, fringe, h};
                _shapes.paint(canvas, cord, plain(Shape::Rect, tassel, false), scale);
            }
        rug = {rug.x + fringe, rug.y, std::max(1, rug.w - 2 * fringe), rug.h};
    }
    // Flat colours without outlines, so the rug looks alike at every size.
    _shapes.paint(canvas, rug, plain(shape, item.colour, false), scale);
    _shapes.paint(canvas, shrunk(rug, 0.12), plain(shape, light, false), scale);
    _shapes.paint(canvas, shrunk(rug, 0.2), plain(shape, item.colour, false), scale);
    // A diamond in the middle.
    const PixelRect middle = shrunk(rug, 0.32);
    Paint diamond = plain(Shape::Polygon, light, false);
    const double w = middle.w / scale, h = middle.h / scale;
    diamond.points = {{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}};
    _shapes.paint(canvas, middle, diamond, scale);
}

void ItemPainter::paint(Canvas& canvas, PixelRect area, const ItemPicture& item, double scale) {
    const bool inRoom = item.placement == ItemPlacement::Room;
    if (!item.rug.empty()) {
        paintRug(canvas, area, item, scale);
        return;
    }
    const GlyphImage& strike = _glyphs.strike(item.glyph);
    const double aspect = static_cast<double>(strike.h) / strike.w;
    PixelRect target;
    if (inRoom && item.roomType == "ROOM") {
        // Standing on its foot; drawn taller where needed, so its top reaches the surface stacked items rest on.
        target = fitted(area, aspect);
        const int surface = std::clamp(static_cast<int>(std::lround(item.surface * scale)), 0, area.h - 1);
        if (target.y > area.y + surface) target = {target.x, area.y + surface, target.w, area.h - surface};
    } else if (inRoom && item.roomType == "CEILING") {
        // Hanging from a cord at the top edge.
        target = fitted(area, aspect);
        const int cord = std::max(1, static_cast<int>(std::lround(1.5 * scale)));
        const PixelRect line{area.x + (area.w - cord) / 2, area.y, cord, std::max(1, target.y - area.y + target.h / 4)};
        _shapes.paint(canvas, line, plain(Shape::Rect, Rgb{92, 74, 58}), scale);
    } else if (item.placement == ItemPlacement::Card) {
        const PixelRect box = shrunk(area, 0.06);
        target = centred(box, fitted(box, aspect));
    } else {
        target = centred(area, fitted(area, aspect));
    }
    GlyphLook look;
    if (item.tint) look.tint = *item.tint, look.tintAmount = TINT_AMOUNT;
    _glyphs.draw(canvas, target, area, item.glyph, look);
    if (!item.badge.empty()) {
        // Sized by the picture's longer side, so a flat picture (glasses, a belt) still shows it plainly, and
        // kept inside the picture, so it sits alike wherever the picture is shown.
        const int longer = std::max(target.w, target.h), shorter = std::min(target.w, target.h);
        const int side = std::max(3, std::min(shorter, static_cast<int>(std::lround(0.4 * longer))));
        const PixelRect badge{target.x + target.w - side, target.y + target.h - side, side, side};
        // A disc of the badge's colour with its shape in white: plain on light and dark pictures alike.
        _shapes.paint(canvas, badge, plain(Shape::Circle, item.badgeColour), scale);
        _shapes.paint(canvas, shrunk(badge, 0.2), plain(parseShape(item.badge), Rgb{255, 255, 255}), scale);
    }
}

}  // namespace assetpack
