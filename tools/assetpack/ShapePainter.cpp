/*
 * Paints one placeholder and then its name. ShapePainter::paint gathers the measures in a
 * ShapeJob, and paintShape picks the painter for the shape, which draws on the canvas and returns
 * a LabelPlace saying where the name fits and what colour lies under it. Apart from art, which
 * paintArt draws, shapes are signed distance functions run through fillShape. Text comes after the
 * shape and fading comes last, so that the name fades too.
 */
#include "tools/assetpack/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/assetpack/Art.h"
#include "tools/assetpack/Random.h"

namespace assetpack {

// Matches the name exactly, including case, and throws on an unknown one, so a typing error in a
// description stops the run unless a caller catches it.
Shape parseShape(const std::string& name) {
    static const std::pair<const char*, Shape> NAMES[] = {
        {"rect", Shape::Rect},   {"round", Shape::Round},     {"circle", Shape::Circle}, {"block", Shape::Block},
        {"frame", Shape::Frame}, {"strip", Shape::Strip},     {"sky", Shape::Sky},       {"arrow", Shape::Arrow},
        {"star", Shape::Star},   {"polygon", Shape::Polygon}, {"ring", Shape::Ring},     {"window", Shape::Window},
        {"art", Shape::Art},
    };
    for (const auto& [key, shape] : NAMES)
        if (name == key) return shape;
    throw std::runtime_error("unknown shape \"" + name + "\"");
}

namespace {

// Points are in pixels from the top left corner of the placeholder's rectangle, not of the canvas;
// the same type also carries half sizes and radii.
struct Vec {
    double x, y;
};

// Signed distances in pixels, negative inside: one edge rule anti-aliases every shape alike.
double boxSdf(Vec p, Vec centre, Vec half, double radius) {
    // The absolute value folds the four quarters of the box into one; qx and qy then tell how far
    // p lies past the centre of that quarter's corner circle.
    const double qx = std::fabs(p.x - centre.x) - half.x + radius;
    const double qy = std::fabs(p.y - centre.y) - half.y + radius;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // One part is zero whenever the other counts. For half sizes 10 and 5 without rounding, a
    // point 13,9 from the centre gives 3 and 4, so 5 outside; a point 8,0 from it gives -2, two
    // pixels inside.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double ellipseSdf(Vec p, Vec centre, Vec radii) {
    const double x = (p.x - centre.x), y = (p.y - centre.y);
    const double f = x * x / (radii.x * radii.x) + y * y / (radii.y * radii.y) - 1.0;
    const double gx = 2.0 * x / (radii.x * radii.x), gy = 2.0 * y / (radii.y * radii.y);
    const double g = std::hypot(gx, gy);
    // At the centre the slope vanishes, so the shorter radius stands for the depth there.
    return g > 1e-9 ? f / g : -std::min(radii.x, radii.y);
}

// Keeps the smallest squared distance over the edges and takes one root at the end; the sign flips
// once per crossing. The first corner is read at once, so the list must not be empty.
double polygonSdf(Vec p, const std::vector<Vec>& v) {
    double d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    double sign = 1.0;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec e{v[j].x - v[i].x, v[j].y - v[i].y};
        const Vec w{p.x - v[i].x, p.y - v[i].y};
        const double t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0, 1.0);
        const Vec b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, b.x * b.x + b.y * b.y);
        // All three true or all three false means the edge spans p's height, upwards or downwards,
        // with p on the side that counts. Pairing >= with < makes a corner at exactly p's height
        // count once where the outline passes through it.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Expects sdf in pixels, since the soft edge is one pixel wide. Pixels without coverage are left
// untouched, which is how the holes of frames, rings and windows stay open.
template <class Sdf, class Fill>
void fillShape(Canvas& canvas, PixelRect area, Sdf sdf, Fill fill, Rgb outline, double outlineWidth) {
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Vec p{x - area.x + 0.5, y - area.y + 0.5};
            const double d = sdf(p);
            const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            if (coverage <= 0.0) continue;
            Rgb colour = fill(p);
            // The outline grows inwards. With a width of 2, a pixel at d = -1 has weight 0 and
            // takes the outline colour, while one at d = -3 has weight 1 and takes the fill.
            if (outlineWidth > 0.0) colour = mix(outline, colour, std::clamp(0.5 - (d + outlineWidth), 0.0, 1.0));
            canvas.blend(x, y, colour, coverage);
        }
}

// Keeps at least one pixel each way: a width of 10 with dx 6 would come to -2 and becomes 1.
PixelRect inset(PixelRect area, int dx, int dy) {
    return {area.x + dx, area.y + dy, std::max(1, area.w - 2 * dx), std::max(1, area.h - 2 * dy)};
}

std::vector<Vec> arrowPolygon(const std::string& direction, double w, double h) {
    // Pointing right in a unit square, then turned.
    const Vec unit[] = {{0.05, 0.33}, {0.55, 0.33}, {0.55, 0.08}, {0.95, 0.5},
                        {0.55, 0.92}, {0.55, 0.67}, {0.05, 0.67}};
    std::vector<Vec> out;
    for (Vec u : unit) {
        // A direction other than left, up or down points right. For up, the axes swap and one is
        // mirrored, so the tip at 0.95,0.5 moves to 0.5,0.05.
        Vec q = u;
        if (direction == "left")
            q = {1.0 - u.x, u.y};
        else if (direction == "up")
            q = {u.y, 1.0 - u.x};
        else if (direction == "down")
            q = {u.y, u.x};
        out.push_back({q.x * w, q.y * h});
    }
    return out;
}

// The rectangle of a coarse grid whose cells lie wholly inside the polygon and hold the largest 3:1 box, the
// shape of a name: where the name can go.
PixelRect insideBox(const std::vector<Vec>& polygon, PixelRect area) {
    constexpr int CELLS = 24;
    const double cw = static_cast<double>(area.w) / CELLS, ch = static_cast<double>(area.h) / CELLS;
    // Counts, per column, the unbroken run of inside cells that ends at the current row. That
    // turns the search into finding the best box under a row of bars.
    std::vector<int> heights(CELLS, 0);
    double bestScore = 0;
    // Stays the whole area when no cell lies inside the polygon, so the caller still gets a usable
    // box.
    PixelRect best = area;
    for (int row = 0; row < CELLS; ++row) {
        for (int col = 0; col < CELLS; ++col) {
            bool inside = true;
            // Tests nine points: corners, edge middles and centre. Corners alone would miss a
            // notch that cuts in at the middle of a side.
            for (double fx : {0.0, 0.5, 1.0})
                for (double fy : {0.0, 0.5, 1.0})
                    inside = inside && polygonSdf({(col + fx) * cw, (row + fy) * ch}, polygon) <= 0.0;
            heights[col] = inside ? heights[col] + 1 : 0;
        }
        // Widest run for each height ending at this row.
        for (int col = 0; col < CELLS; ++col) {
            int height = heights[col];
            // Grows the box rightwards from col; its height is the lowest bar met so far, and a
            // height of 0 ends the run.
            for (int end = col; end < CELLS && height > 0; ++end) {
                height = std::min(height, heights[end]);
                const double w = (end - col + 1) * cw, h = height * ch;
                // The area of the largest 3:1 box that fits in w by h. A 90 by 20 space holds 60
                // by 20 and scores 1200; a 30 by 20 space holds 30 by 10 and scores 300.
                const double score = w >= 3 * h ? 3 * h * h : w * w / 3;
                if (score > bestScore) {
                    bestScore = score;
                    // The run ends at this row, so its top is height - 1 rows higher: row 9 with
                    // height 4 starts at row 6.
                    best = {area.x + static_cast<int>(col * cw), area.y + static_cast<int>((row - height + 1) * ch),
                            static_cast<int>((end - col + 1) * cw), static_cast<int>(height * ch)};
                }
            }
        }
    }
    return best;
}

// Ten corners, 36 degrees apart, with the first pointing up. The lower tips reach down only about
// 0.81 of the outer radius, so the star is moved down by 4% of the height to look centred: in a
// 100 pixel square it runs from 5 to about 94.
std::vector<Vec> starPolygon(double w, double h) {
    const double outer = std::min(w, h) * 0.49, inner = outer * 0.5;
    std::vector<Vec> out;
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        out.push_back({w / 2 + r * std::cos(angle), h / 2 + 0.04 * h + r * std::sin(angle)});
    }
    return out;
}

// One placeholder being drawn: its canvas rectangle, look and the measures every shape derives from them.
struct ShapeJob {
    Canvas& canvas;
    PixelRect area;
    const Paint& paint;
    double scale;
    Rgb base, edge;
    double w, h;
    Vec centre, half;
    // Outline width in whole pixels, at least 1 when the look is outlined and 0 when not. At scale
    // 1 it is 2.
    double thin;

    // Fields are initialised in the order they are declared, and later ones read earlier ones:
    // edge needs base, and centre and half need w and h. Keep that order when adding or moving
    // fields. The canvas and paint are held by reference, so a job must not outlive them.
    ShapeJob(Canvas& canvas, PixelRect area, const Paint& paint, double scale)
        : canvas(canvas), area(area), paint(paint), scale(scale), base(paint.colour), edge(darker(base, 0.45)),
          w(area.w), h(area.h), centre{w / 2, h / 2}, half{w / 2, h / 2},
          thin(paint.outlined ? std::max(1.0, std::round(1.5 * scale)) : 0.0) {}

    template <class Sdf>
    void flat(Sdf sdf, double outline) const {
        fillShape(
            canvas, area, sdf, [this](Vec) { return base; }, edge, outline);
    }
    // A border set in the look is in design units and is scaled; without one it is a tenth of the
    // shorter side, so 8 pixels for 200 by 80.
    double border() const {
        return std::max(1.0, std::round(paint.border ? *paint.border * scale : std::min(w, h) / 10));
    }
};

// Where a shape's name goes, and the colour it is written over.
struct LabelPlace {
    PixelRect box;
    // Not painted; it only decides between dark and light ink.
    Rgb under;
};

LabelPlace paintSky(const ShapeJob& job) {
    const double w = job.w, h = job.h;
    const Rgb top = lighter(job.base, 0.45);
    fillShape(
        job.canvas, job.area, [&](Vec p) { return boxSdf(p, job.centre, job.half, 0); },
        [&](Vec p) { return mix(top, job.base, p.y / h); }, job.edge, 0);
    // A few soft clouds, placed from the name so each sky differs.
    Random random(hashName(job.paint.text));
    for (int i = 0; i < 3; ++i) {
        // Braced lists evaluate from left to right, so the random draws come in a fixed order and
        // the same text gives the same clouds. Reordering them would move the clouds of existing
        // skies.
        const Vec c{random.range(0.1, 0.9) * w, random.range(0.08, 0.4) * h};
        const Vec r{random.range(0.08, 0.16) * w, random.range(0.03, 0.06) * h};
        fillShape(
            job.canvas, job.area, [&](Vec p) { return ellipseSdf(p, c, r); }, [&](Vec) { return lighter(top, 0.5); },
            job.edge, 0);
    }
    return {inset(job.area, static_cast<int>(job.thin) + 2, static_cast<int>(job.thin) + 1), mix(top, job.base, 0.5)};
}

LabelPlace paintStrip(const ShapeJob& job) {
    // Soft diagonal stripes, periodic over the tile both ways, so it repeats without a seam and its motion
    // shows when it scrolls.
    const double w = job.w, h = job.h;
    // Must be a whole number, or the right edge would not meet the left. A 256 by 32 strip at
    // scale 1 gets 8 stripes across; counting the height as at least 8 keeps a very thin strip
    // from getting far more.
    const double across = std::max(1.0, std::round(w / std::max(h, 8.0 * job.scale)));
    const Rgb light = lighter(job.base, 0.2), dark = darker(job.base, 0.12);
    fillShape(
        job.canvas, job.area, [&](Vec p) { return boxSdf(p, job.centre, job.half, 0); },
        [&](Vec p) {
            // Taking off half a pixel puts phase 0 at the first pixel centre, so the pixel just
            // past the last one would land on a whole phase again.
            const double phase = across * (p.x - 0.5) / w + (p.y - 0.5) / h;
            return mix(light, dark, 0.5 + 0.5 * std::cos(2 * M_PI * phase));
        },
        job.edge, 0);
    return {inset(job.area, 4, 2), job.base};
}

LabelPlace paintBlock(const ShapeJob& job) {
    const double h = job.h;
    // A block has its outline whether or not the look asks for one, unlike the shapes that use
    // thin.
    const double outline = std::max(1.0, std::round(2 * job.scale));
    const double corner = std::min({4.0 * job.scale, job.w / 4, h / 4});
    // Kept at least one pixel thicker than the outline, which would otherwise hide it.
    const double foot = std::max(outline + 1, std::round(h * 0.06));
    const Rgb footColour = darker(job.base, 0.3);
    // Rounded only at the top: the foot sits flat on the floor line.
    // The part above the stacking surface is lighter, with a clear line where items stand on it.
    const double surface = job.paint.surface ? std::clamp(*job.paint.surface * job.scale, 0.0, h - foot) : -1.0;
    const Rgb back = lighter(job.base, 0.3);
    fillShape(
        job.canvas, job.area, [&](Vec p) { return boxSdf(p, job.centre, job.half, p.y < h / 2 ? corner : 0); },
        [&](Vec p) {
            // The order matters: the foot wins over the surface line, which wins over the two face
            // colours. Without a surface the value is -1, so neither the line nor the lighter back
            // appears.
            if (p.y > h - foot) return footColour;
            if (surface > 0 && std::fabs(p.y - surface) <= outline / 2 + 0.5) return job.edge;
            return p.y < surface ? back : job.base;
        },
        job.edge, outline);
    const PixelRect above{job.area.x, job.area.y, job.area.w, job.area.h - static_cast<int>(foot)};
    return {inset(above, static_cast<int>(outline) + 2, static_cast<int>(outline) + 1), job.base};
}

LabelPlace paintFrame(const ShapeJob& job) {
    const double border = job.border();
    const Vec innerHalf{std::max(0.0, job.half.x - border), std::max(0.0, job.half.y - border)};
    // Taking the larger of the outer distance and the negated hole distance cuts the hole out.
    // With a border of 10 in a 100 pixel square, the middle of the left band gives -5 and is
    // painted, while the centre gives 40 and stays open. The outline therefore follows the hole's
    // edge too.
    job.flat([&](Vec p) { return std::max(boxSdf(p, job.centre, job.half, 0), -boxSdf(p, job.centre, innerHalf, 0)); },
             job.thin);
    // The name goes in the top band when it is thick enough to read, else across the hole with its halo.
    const int band = static_cast<int>(border);
    const PixelRect& area = job.area;
    if (band >= 10)
        return {{area.x + band, area.y + 1, std::max(1, area.w - 2 * band), std::max(1, band - 2)}, job.base};
    return {inset(area, band + 2, band + 2), job.base};
}

LabelPlace paintWindow(const ShapeJob& job) {
    // A frame round the glass, which stays clear so what lies behind the window shows through.
    const double w = job.w, h = job.h, scale = job.scale;
    // The opening is left, top, width and height in design units. The default leaves a tenth free
    // on each side, and is divided by the scale because the lines below multiply by it again.
    const auto glass = job.paint.opening.value_or(
        std::array<double, 4>{w / scale / 10, h / scale / 10, w / scale * 0.8, h / scale * 0.8});
    const Vec glassHalf{glass[2] * scale / 2, glass[3] * scale / 2};
    const Vec glassCentre{glass[0] * scale + glassHalf.x, glass[1] * scale + glassHalf.y};
    job.flat([&](Vec p) { return std::max(boxSdf(p, job.centre, job.half, 0), -boxSdf(p, glassCentre, glassHalf, 0)); },
             job.thin);
    // The name goes in the widest band of frame: above or below the glass.
    const PixelRect& area = job.area;
    const int top = static_cast<int>(glass[1] * scale), bottom = static_cast<int>(h - (glass[1] + glass[3]) * scale);
    // With less than 8 pixels of frame above and below, the name goes across the whole window
    // instead. When both bands are equally thick, the upper one gets it.
    if (std::max(top, bottom) < 8) return {inset(area, 2, 2), job.base};
    if (top >= bottom) return {{area.x + 1, area.y + 1, area.w - 2, std::max(1, top - 2)}, job.base};
    return {{area.x + 1, area.y + area.h - bottom + 1, area.w - 2, std::max(1, bottom - 2)}, job.base};
}

LabelPlace paintShape(const ShapeJob& job) {
    const double w = job.w, h = job.h;
    const PixelRect& area = job.area;
    const LabelPlace plain{inset(area, static_cast<int>(job.thin) + 2, static_cast<int>(job.thin) + 1), job.base};
    switch (job.paint.shape) {
    case Shape::Rect: job.flat([&](Vec p) { return boxSdf(p, job.centre, job.half, 0); }, job.thin); return plain;
    case Shape::Sky: return paintSky(job);
    case Shape::Strip: return paintStrip(job);
    case Shape::Block: return paintBlock(job);
    case Shape::Round: {
        const double radius = std::min(w, h) * 0.22;
        fillShape(
            job.canvas, area, [&](Vec p) { return boxSdf(p, job.centre, job.half, radius); },
            [&](Vec p) { return mix(lighter(job.base, 0.2), job.base, p.y / h); }, job.edge, job.thin);
        // Moves the name in past most of the corner curve: 100 by 50 has a radius of 11 and an
        // inset of 7 at the sides.
        return {inset(area, static_cast<int>(radius * 0.6) + 1, static_cast<int>(job.thin) + 1), job.base};
    }
    case Shape::Circle:
        job.flat([&](Vec p) { return ellipseSdf(p, job.centre, job.half); }, job.thin);
        // Leaves the middle 70% each way, which just fits: its corner lies at 0.7 of both radii,
        // and 0.49 + 0.49 is below 1.
        return {inset(area, static_cast<int>(w * 0.15), static_cast<int>(h * 0.15)), job.base};
    case Shape::Frame: return paintFrame(job);
    case Shape::Ring: {
        const double border = job.border();
        // ellipseSdf divides by the radii, so a thick border must not bring them down to 0.
        const Vec inner{std::max(0.5, job.half.x - border), std::max(0.5, job.half.y - border)};
        job.flat(
            [&](Vec p) { return std::max(ellipseSdf(p, job.centre, job.half), -ellipseSdf(p, job.centre, inner)); }, 0);
        return {inset(area, static_cast<int>(w * 0.15), static_cast<int>(h * 0.3)), job.base};
    }
    case Shape::Window: return paintWindow(job);
    case Shape::Arrow: {
        const auto polygon = arrowPolygon(job.paint.direction, w, h);
        job.flat([&](Vec p) { return polygonSdf(p, polygon); }, job.thin);
        return {inset(area, 1, static_cast<int>(h * 0.3)), job.base};
    }
    case Shape::Polygon: {
        std::vector<Vec> polygon;
        for (const auto& [x, y] : job.paint.points) polygon.push_back({x * job.scale, y * job.scale});
        // Fewer than three points enclose nothing, so no shape is drawn, though the name still
        // gets a place.
        if (polygon.size() < 3) return plain;
        job.flat([&](Vec p) { return polygonSdf(p, polygon); }, job.thin);
        return {inset(insideBox(polygon, area), 2, 2), job.base};
    }
    case Shape::Art: paintArt(job.canvas, area, job.paint, job.scale); return plain;
    case Shape::Star: {
        const auto polygon = starPolygon(w, h);
        job.flat([&](Vec p) { return polygonSdf(p, polygon); }, job.thin);
        return {inset(area, static_cast<int>(w * 0.2), static_cast<int>(h * 0.36)), job.base};
    }
    }
    // Reached only by a value that matches no case; nothing is drawn then, but the name still has
    // a place.
    return plain;
}

// Scales the stored alpha of the whole rectangle, including what was there before this shape. A
// negative alpha counts as 0, and paint calls this only below 1, so the byte can't overflow: 255
// at 0.5 becomes 128.
void fade(Canvas& canvas, PixelRect area, double alpha) {
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            std::uint8_t* p = canvas.at(x, y);
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * std::max(0.0, alpha)));
        }
}

}  // namespace

void ShapePainter::paint(Canvas& canvas, PixelRect area, const Paint& paint, double scale) {
    LabelPlace label = paintShape(ShapeJob(canvas, area, paint, scale));
    // A box from the look is in design units from the placeholder's corner and replaces the one
    // the shape chose; the colour under the name is kept from the shape.
    if (paint.labelBox) {
        const auto& b = *paint.labelBox;
        label.box = {area.x + static_cast<int>(std::lround(b[0] * scale)),
                     area.y + static_cast<int>(std::lround(b[1] * scale)),
                     std::max(1, static_cast<int>(std::lround(b[2] * scale))),
                     std::max(1, static_cast<int>(std::lround(b[3] * scale)))};
    }
    if (_names && paint.label && !paint.text.empty()) {
        // The halo takes the opposite tone of the ink, so the name stays readable where it runs
        // over something else.
        const bool darkText = luminance(label.under) > 0.4;
        const Rgb ink = darkText ? Rgb{24, 24, 36} : Rgb{255, 255, 255};
        const Rgb halo = darkText ? Rgb{255, 255, 255} : Rgb{24, 24, 36};
        _text.drawFitted(canvas, label.box, area, paint.text, ink, halo, static_cast<int>(std::round(32 * scale)));
    }
    if (paint.alpha < 1.0) fade(canvas, area, paint.alpha);
}

}  // namespace assetpack
