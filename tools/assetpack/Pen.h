#pragma once

#include <functional>
#include <vector>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Colour.h"

namespace assetpack {

struct Point final {
    double x = 0, y = 0;
};

// Colour of a fill at a point in units; flat fills ignore the point.
using Fill = std::function<Rgb(Point)>;

// Anti-aliased flat vector drawing in units inside one rectangle of a canvas, never outside it. Every shape may
// carry an outline, so pictures share one friendly flat look.
class Pen final {
public:
    Pen(Canvas& canvas, PixelRect area, double scale);

    double w() const { return _w; }
    double h() const { return _h; }

    // Outline for the shapes that follow; width 0 draws none.
    void outline(Rgb colour, double width) {
        _line = colour;
        _lineWidth = width;
    }
    void noOutline() { _lineWidth = 0; }
    // Opacity for the shapes that follow.
    void opacity(double alpha) { _alpha = alpha; }

    void box(double x, double y, double w, double h, Rgb colour, double radius = 0);
    void box(double x, double y, double w, double h, const Fill& fill, double radius = 0);
    void ellipse(double cx, double cy, double rx, double ry, Rgb colour);
    void ellipse(double cx, double cy, double rx, double ry, const Fill& fill);
    void polygon(const std::vector<Point>& points, Rgb colour);
    void polygon(const std::vector<Point>& points, const Fill& fill);
    // A stroke with round ends.
    void line(Point a, Point b, double width, Rgb colour);
    // A stroke along a polyline, round joints.
    void path(const std::vector<Point>& points, double width, Rgb colour);
    // An elliptic arc stroke from angle a0 to a1 (radians, 0 pointing right, growing clockwise on screen).
    void arc(double cx, double cy, double rx, double ry, double a0, double a1, double width, Rgb colour);
    void star(double cx, double cy, double outer, double inner, int points, Rgb colour, double turn = 0);
    // Every pixel of the area, for patterns and gradients.
    void fillAll(const Fill& fill);
    // The same with an opacity at each point, for haze that fades out.
    void fillAll(const Fill& fill, const std::function<double(Point)>& opacity);

private:
    // Draws where sdf (in units, negative inside) is below 0, within the given unit bounds.
    void shape(double x0, double y0, double x1, double y1, const std::function<double(Point)>& sdf, const Fill& fill);

    Canvas& _canvas;
    PixelRect _area;
    double _scale;
    double _w, _h;
    Rgb _line;
    double _lineWidth = 0;
    double _alpha = 1;
};

// Star corners, alternating outer and inner radius, the first pointing up.
std::vector<Point> starPoints(double cx, double cy, double outer, double inner, int points, double turn = 0);

}  // namespace assetpack
