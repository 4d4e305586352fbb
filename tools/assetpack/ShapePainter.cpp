#include "tools/assetpack/ShapePainter.h"

#include "tools/assetpack/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace assetpack {

Shape parseShape(const std::string& name) {
    static const std::pair<const char*, Shape> NAMES[] = {
        {"rect", Shape::Rect},   {"round", Shape::Round}, {"circle", Shape::Circle},
        {"block", Shape::Block}, {"frame", Shape::Frame}, {"strip", Shape::Strip},
        {"sky", Shape::Sky},     {"arrow", Shape::Arrow}, {"star", Shape::Star},
        {"polygon", Shape::Polygon}, {"ring", Shape::Ring},   {"window", Shape::Window},
    };
    for (const auto& [key, shape] : NAMES)
        if (name == key)
            return shape;
    throw std::runtime_error("unknown shape \"" + name + "\"");
}

namespace {

struct Vec {
    double x, y;
};

// Signed distances in pixels, negative inside: one edge rule anti-aliases every shape alike.
double boxSdf(Vec p, Vec centre, Vec half, double radius) {
    const double qx = std::fabs(p.x - centre.x) - half.x + radius;
    const double qy = std::fabs(p.y - centre.y) - half.y + radius;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double ellipseSdf(Vec p, Vec centre, Vec radii) {
    const double x = (p.x - centre.x), y = (p.y - centre.y);
    const double f = x * x / (radii.x * radii.x) + y * y / (radii.y * radii.y) - 1.0;
    const double gx = 2.0 * x / (radii.x * radii.x), gy = 2.0 * y / (radii.y * radii.y);
    const double g = std::hypot(gx, gy);
    return g > 1e-9 ? f / g : -std::min(radii.x, radii.y);
}

double polygonSdf(Vec p, const std::vector<Vec>& v) {
    double d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    double sign = 1.0;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec e{v[j].x - v[i].x, v[j].y - v[i].y};
        const Vec w{p.x - v[i].x, p.y - v[i].y};
        const double t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0, 1.0);
        const Vec b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, b.x * b.x + b.y * b.y);
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            sign = -sign;
    }
    return sign * std::sqrt(d);
}

template <class Sdf, class Fill>
void fillShape(Canvas& canvas, PixelRect area, Sdf sdf, Fill fill, Rgb outline, double outlineWidth) {
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Vec p{x - area.x + 0.5, y - area.y + 0.5};
            const double d = sdf(p);
            const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            if (coverage <= 0.0)
                continue;
            Rgb colour = fill(p);
            if (outlineWidth > 0.0)
                colour = mix(outline, colour, std::clamp(0.5 - (d + outlineWidth), 0.0, 1.0));
            canvas.blend(x, y, colour, coverage);
        }
}

PixelRect inset(PixelRect area, int dx, int dy) {
    return {area.x + dx, area.y + dy, std::max(1, area.w - 2 * dx), std::max(1, area.h - 2 * dy)};
}

std::vector<Vec> arrowPolygon(const std::string& direction, double w, double h) {
    // Pointing right in a unit square, then turned.
    const Vec unit[] = {{0.05, 0.33}, {0.55, 0.33}, {0.55, 0.08}, {0.95, 0.5},
                        {0.55, 0.92}, {0.55, 0.67}, {0.05, 0.67}};
    std::vector<Vec> out;
    for (Vec u : unit) {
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
    std::vector<int> heights(CELLS, 0);
    double bestScore = 0;
    PixelRect best = area;
    for (int row = 0; row < CELLS; ++row) {
        for (int col = 0; col < CELLS; ++col) {
            bool inside = true;
            for (double fx : {0.0, 0.5, 1.0})
                for (double fy : {0.0, 0.5, 1.0})
                    inside = inside && polygonSdf({(col + fx) * cw, (row + fy) * ch}, polygon) <= 0.0;
            heights[col] = inside ? heights[col] + 1 : 0;
        }
        // Widest run for each height ending at this row.
        for (int col = 0; col < CELLS; ++col) {
            int height = heights[col];
            for (int end = col; end < CELLS && height > 0; ++end) {
                height = std::min(height, heights[end]);
                const double w = (end - col + 1) * cw, h = height * ch;
                const double score = w >= 3 * h ? 3 * h * h : w * w / 3;
                if (score > bestScore) {
                    bestScore = score;
                    best = {area.x + static_cast<int>(col * cw), area.y + static_cast<int>((row - height + 1) * ch),
                            static_cast<int>((end - col + 1) * cw), static_cast<int>(height * ch)};
                }
            }
        }
    }
    return best;
}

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

} // namespace

void ShapePainter::paint(Canvas& canvas, PixelRect area, const Paint& paint, double scale) {
    const Rgb base = paint.colour;
    const Rgb edge = darker(base, 0.45);
    const double w = area.w, h = area.h;
    const Vec centre{w / 2, h / 2}, half{w / 2, h / 2};
    const double thin = std::max(1.0, std::round(1.5 * scale));
    auto flat = [base](Vec) { return base; };
    PixelRect labelBox = inset(area, static_cast<int>(thin) + 2, static_cast<int>(thin) + 1);
    Rgb labelUnder = base;

    switch (paint.shape) {
    case Shape::Rect:
        fillShape(canvas, area, [&](Vec p) { return boxSdf(p, centre, half, 0); }, flat, edge, thin);
        break;
    case Shape::Sky: {
        const Rgb top = lighter(base, 0.45);
        fillShape(canvas, area, [&](Vec p) { return boxSdf(p, centre, half, 0); },
                  [&](Vec p) { return mix(top, base, p.y / h); }, edge, 0);
        // A few soft clouds, placed from the name so each sky differs.
        Random random(hashName(paint.text));
        for (int i = 0; i < 3; ++i) {
            const Vec c{random.range(0.1, 0.9) * w, random.range(0.08, 0.4) * h};
            const Vec r{random.range(0.08, 0.16) * w, random.range(0.03, 0.06) * h};
            fillShape(canvas, area, [&](Vec p) { return ellipseSdf(p, c, r); }, [&](Vec) { return lighter(top, 0.5); },
                      edge, 0);
        }
        labelUnder = mix(top, base, 0.5);
        break;
    }
    case Shape::Strip: {
        // Soft diagonal stripes, periodic over the tile both ways, so it repeats without a seam and its motion
        // shows when it scrolls.
        const double across = std::max(1.0, std::round(w / std::max(h, 8.0 * scale)));
        const Rgb light = lighter(base, 0.2), dark = darker(base, 0.12);
        fillShape(canvas, area, [&](Vec p) { return boxSdf(p, centre, half, 0); },
                  [&](Vec p) {
                      const double phase = across * (p.x - 0.5) / w + (p.y - 0.5) / h;
                      return mix(light, dark, 0.5 + 0.5 * std::cos(2 * M_PI * phase));
                  },
                  edge, 0);
        labelBox = inset(area, 4, 2);
        break;
    }
    case Shape::Block: {
        const double outline = std::max(1.0, std::round(2 * scale));
        const double corner = std::min({4.0 * scale, w / 4, h / 4});
        const double foot = std::max(outline + 1, std::round(h * 0.06));
        const Rgb footColour = darker(base, 0.3);
        // Rounded only at the top: the foot sits flat on the floor line.
        // The part above the stacking surface is lighter, with a clear line where items stand on it.
        const double surface = paint.surface ? std::clamp(*paint.surface * scale, 0.0, h - foot) : -1.0;
        const Rgb back = lighter(base, 0.3);
        fillShape(canvas, area,
                  [&](Vec p) { return boxSdf(p, centre, half, p.y < h / 2 ? corner : 0); },
                  [&](Vec p) {
                      if (p.y > h - foot)
                          return footColour;
                      if (surface > 0 && std::fabs(p.y - surface) <= outline / 2 + 0.5)
                          return edge;
                      return p.y < surface ? back : base;
                  },
                  edge, outline);
        labelBox = inset({area.x, area.y, area.w, area.h - static_cast<int>(foot)}, static_cast<int>(outline) + 2,
                         static_cast<int>(outline) + 1);
        break;
    }
    case Shape::Round: {
        const double radius = std::min(w, h) * 0.22;
        fillShape(canvas, area, [&](Vec p) { return boxSdf(p, centre, half, radius); },
                  [&](Vec p) { return mix(lighter(base, 0.2), base, p.y / h); }, edge, thin);
        labelBox = inset(area, static_cast<int>(radius * 0.6) + 1, static_cast<int>(thin) + 1);
        break;
    }
    case Shape::Circle:
        fillShape(canvas, area, [&](Vec p) { return ellipseSdf(p, centre, half); }, flat, edge, thin);
        labelBox = inset(area, static_cast<int>(w * 0.15), static_cast<int>(h * 0.15));
        break;
    case Shape::Frame: {
        const double border = std::max(1.0, std::round(paint.border ? *paint.border * scale : std::min(w, h) / 10));
        const Vec innerHalf{std::max(0.0, half.x - border), std::max(0.0, half.y - border)};
        fillShape(canvas, area,
                  [&](Vec p) { return std::max(boxSdf(p, centre, half, 0), -boxSdf(p, centre, innerHalf, 0)); }, flat,
                  edge, thin);
        // The name goes in the top band when it is thick enough to read, else across the hole with its halo.
        const int band = static_cast<int>(border);
        if (band >= 10)
            labelBox = {area.x + band, area.y + 1, std::max(1, area.w - 2 * band), std::max(1, band - 2)};
        else
            labelBox = inset(area, band + 2, band + 2);
        break;
    }
    case Shape::Ring: {
        const double border = std::max(1.0, std::round(paint.border ? *paint.border * scale : std::min(w, h) / 10));
        const Vec inner{std::max(0.5, half.x - border), std::max(0.5, half.y - border)};
        fillShape(canvas, area, [&](Vec p) { return std::max(ellipseSdf(p, centre, half), -ellipseSdf(p, centre, inner)); },
                  flat, edge, 0);
        labelBox = inset(area, static_cast<int>(w * 0.15), static_cast<int>(h * 0.3));
        break;
    }
    case Shape::Window: {
        // A frame round the glass, which stays clear so what lies behind the window shows through.
        const auto glass = paint.opening.value_or(std::array<double, 4>{w / scale / 10, h / scale / 10, w / scale * 0.8, h / scale * 0.8});
        const Vec glassHalf{glass[2] * scale / 2, glass[3] * scale / 2};
        const Vec glassCentre{glass[0] * scale + glassHalf.x, glass[1] * scale + glassHalf.y};
        fillShape(canvas, area,
                  [&](Vec p) { return std::max(boxSdf(p, centre, half, 0), -boxSdf(p, glassCentre, glassHalf, 0)); }, flat,
                  edge, thin);
        // The name goes in the widest band of frame: above or below the glass.
        const int top = static_cast<int>(glass[1] * scale), bottom = static_cast<int>(h - (glass[1] + glass[3]) * scale);
        if (std::max(top, bottom) >= 8)
            labelBox = top >= bottom ? PixelRect{area.x + 1, area.y + 1, area.w - 2, std::max(1, top - 2)}
                                     : PixelRect{area.x + 1, area.y + area.h - bottom + 1, area.w - 2, std::max(1, bottom - 2)};
        else
            labelBox = inset(area, 2, 2);
        break;
    }
    case Shape::Arrow: {
        const auto polygon = arrowPolygon(paint.direction, w, h);
        fillShape(canvas, area, [&](Vec p) { return polygonSdf(p, polygon); }, flat, edge, thin);
        labelBox = inset(area, 1, static_cast<int>(h * 0.3));
        break;
    }
    case Shape::Polygon: {
        std::vector<Vec> polygon;
        for (const auto& [x, y] : paint.points)
            polygon.push_back({x * scale, y * scale});
        if (polygon.size() >= 3) {
            fillShape(canvas, area, [&](Vec p) { return polygonSdf(p, polygon); }, flat, edge, thin);
            labelBox = inset(insideBox(polygon, area), 2, 2);
        }
        break;
    }
    case Shape::Star: {
        const auto polygon = starPolygon(w, h);
        fillShape(canvas, area, [&](Vec p) { return polygonSdf(p, polygon); }, flat, edge, thin);
        labelBox = inset(area, static_cast<int>(w * 0.2), static_cast<int>(h * 0.36));
        break;
    }
    }

    if (paint.labelBox) {
        const auto& b = *paint.labelBox;
        labelBox = {area.x + static_cast<int>(std::lround(b[0] * scale)), area.y + static_cast<int>(std::lround(b[1] * scale)),
                    std::max(1, static_cast<int>(std::lround(b[2] * scale))), std::max(1, static_cast<int>(std::lround(b[3] * scale)))};
    }
    if (paint.label && !paint.text.empty()) {
        const bool darkText = luminance(labelUnder) > 0.4;
        const Rgb ink = darkText ? Rgb{24, 24, 36} : Rgb{255, 255, 255};
        const Rgb halo = darkText ? Rgb{255, 255, 255} : Rgb{24, 24, 36};
        _text.drawFitted(canvas, labelBox, area, paint.text, ink, halo, static_cast<int>(std::round(32 * scale)));
    }
    if (paint.alpha < 1.0)
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) {
                std::uint8_t* p = canvas.at(x, y);
                p[3] = static_cast<std::uint8_t>(std::lround(p[3] * std::max(0.0, paint.alpha)));
            }
}

} // namespace assetpack
