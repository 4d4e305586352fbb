/*
 * Draws flat vector shapes by finding, at pixel centres, the signed distance to a shape's edge and
 * turning it into coverage. Boxes, ellipses, polygons and strokes supply such a distance and hand
 * it to Pen::shape, which clips, shades and blends; lines and arcs become paths, stars become
 * polygons. Callers work in units, and the scale converts them to pixels. Outline and opacity are
 * state kept in the Pen, so set them before the shapes they apply to.
 */
#include "tools/assetpack/Pen.h"

#include <algorithm>
#include <cmath>

namespace assetpack {

namespace {

// Projects p onto a-b and clamps to the segment, so a point past an end measures to that end: with
// a at 0,0, b at 10,0 and p at 13,4, t drops from 1.3 to 1 and the result is 5. Here length is the
// squared length; when a equals b it is 0 and t stays 0, avoiding a division by zero.
double segmentDistance(Point p, Point a, Point b) {
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double length = ex * ex + ey * ey;
    const double t = length > 0 ? std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / length, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - ex * t, p.y - a.y - ey * t);
}

double polygonDistance(Point p, const std::vector<Point>& v) {
    double d = 1e18;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        d = std::min(d, segmentDistance(p, v[j], v[i]));
        // Even-odd test: an edge counts when it spans p's height and crosses it to the right of p.
        // The first half also rules out horizontal edges, so the division never sees equal
        // heights.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

Fill flat(Rgb colour) {
    return [colour](Point) { return colour; };
}

}  // namespace

std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points, double turn) {
    std::vector<Point> out;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = -M_PI / 2 + turn + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        out.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return out;
}

Pen::Pen(Canvas& canvas, PixelRect area, double scale)
    : _canvas(canvas), _area(area), _scale(scale), _w(area.w / scale), _h(area.h / scale) {}

void Pen::shape(double x0, double y0, double x1, double y1, const std::function<double(Point)>& sdf, const Fill& fill) {
    // The soft edge reaches half a pixel past the shape, so the bounds are widened by at least two
    // pixels to keep it from being cut off.
    const double pad = _lineWidth + 2 / _scale;
    // Clamping to the area is what stops drawing outside it; a shape wholly outside leaves an
    // empty range.
    const int px0 = std::max(_area.x, _area.x + static_cast<int>(std::floor((x0 - pad) * _scale)));
    const int py0 = std::max(_area.y, _area.y + static_cast<int>(std::floor((y0 - pad) * _scale)));
    const int px1 = std::min(_area.x + _area.w, _area.x + static_cast<int>(std::ceil((x1 + pad) * _scale)));
    const int py1 = std::min(_area.y + _area.h, _area.y + static_cast<int>(std::ceil((y1 + pad) * _scale)));
    for (int y = py0; y < py1; ++y)
        for (int x = px0; x < px1; ++x) {
            const Point p{(x - _area.x + 0.5) / _scale, (y - _area.y + 0.5) / _scale};
            const double d = sdf(p) * _scale;
            // The edge fades over one pixel: d of -0.25 gives 0.75 coverage, and 0.5 or more gives
            // none.
            const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            if (coverage <= 0.0) continue;
            Rgb colour = fill(p);
            // The outline lies inside the edge, so it doesn't enlarge the shape. The fill takes
            // over fully half a pixel deeper than the line width.
            if (_lineWidth > 0) colour = mix(_line, colour, std::clamp(0.5 - (d + _lineWidth * _scale), 0.0, 1.0));
            _canvas.blend(x, y, colour, coverage * _alpha);
        }
}

void Pen::box(double x, double y, double w, double h, Rgb colour, double radius) {
    box(x, y, w, h, flat(colour), radius);
}

void Pen::box(double x, double y, double w, double h, const Fill& fill, double radius) {
    const double cx = x + w / 2, cy = y + h / 2, hx = w / 2, hy = h / 2;
    // A radius above half the shorter side would leave no room for the corners; a 10 by 4 box
    // asked for 5 gets 2.
    radius = std::min({radius, hx, hy});
    shape(
        x, y, x + w, y + h,
        [=](Point p) {
            const double qx = std::fabs(p.x - cx) - hx + radius, qy = std::fabs(p.y - cy) - hy + radius;
            return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
        },
        fill);
}

void Pen::ellipse(double cx, double cy, double rx, double ry, Rgb colour) { ellipse(cx, cy, rx, ry, flat(colour)); }

void Pen::ellipse(double cx, double cy, double rx, double ry, const Fill& fill) {
    shape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](Point p) {
            const double x = p.x - cx, y = p.y - cy;
            const double f = x * x / (rx * rx) + y * y / (ry * ry) - 1.0;
            // Dividing f by its gradient length gives an approximate distance, close near the rim.
            // At the centre the gradient is 0, hence the fallback below.
            const double g = std::hypot(2 * x / (rx * rx), 2 * y / (ry * ry));
            return g > 1e-9 ? f / g : -std::min(rx, ry);
        },
        fill);
}

void Pen::polygon(const std::vector<Point>& points, Rgb colour) { polygon(points, flat(colour)); }

void Pen::polygon(const std::vector<Point>& points, const Fill& fill) {
    if (points.size() < 3) return;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (Point p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    shape(
        x0, y0, x1, y1, [&points](Point p) { return polygonDistance(p, points); }, fill);
}

void Pen::line(Point a, Point b, double width, Rgb colour) { path({a, b}, width, colour); }

void Pen::path(const std::vector<Point>& points, double width, Rgb colour) {
    if (points.empty()) return;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (Point p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const double r = width / 2;
    shape(
        x0 - r, y0 - r, x1 + r, y1 + r,
        [&points, r](Point p) {
            // Starting from the first point lets a path of one point draw a round dot.
            double d = std::hypot(p.x - points[0].x, p.y - points[0].y);
            for (std::size_t i = 1; i < points.size(); ++i)
                d = std::min(d, segmentDistance(p, points[i - 1], points[i]));
            return d - r;
        },
        flat(colour));
}

void Pen::arc(double cx, double cy, double rx, double ry, double a0, double a1, double width, Rgb colour) {
    std::vector<Point> points;
    // Ten segments per radian, at least four: a full turn gets 62. The sweep may run backwards,
    // since only its size counts here.
    const int steps = std::max(4, static_cast<int>(std::fabs(a1 - a0) * 10));
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    path(points, width, colour);
}

void Pen::star(double cx, double cy, double outer, double inner, int points, Rgb colour, double turn) {
    polygon(starPoints(cx, cy, outer, inner, points, turn), colour);
}

void Pen::fillAll(const Fill& fill) {
    const double saved = _lineWidth;
    _lineWidth = 0;
    shape(
        0, 0, _w, _h, [](Point) { return -1e9; }, fill);
    _lineWidth = saved;
}

void Pen::fillAll(const Fill& fill, const std::function<double(Point)>& opacity) {
    for (int y = _area.y; y < _area.y + _area.h; ++y)
        for (int x = _area.x; x < _area.x + _area.w; ++x) {
            const Point p{(x - _area.x + 0.5) / _scale, (y - _area.y + 0.5) / _scale};
            _canvas.blend(x, y, fill(p), std::clamp(opacity(p), 0.0, 1.0) * _alpha);
        }
}

}  // namespace assetpack
