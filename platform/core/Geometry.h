#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Point final {
    float x = 0.0f;
    float y = 0.0f;
};

struct Rectangle final {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }

    Rectangle intersection(const Rectangle& o) const {
        float l = std::max(left(), o.left()), t = std::max(top(), o.top());
        float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0.0f, 0.0f};
        return {l, t, r - l, b - t};
    }
    // Union that treats an empty rectangle as "nothing" rather than as a point at its origin.
    Rectangle united(const Rectangle& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        float l = std::min(left(), o.left()), t = std::min(top(), o.top());
        float r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix final {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Matrix identity() { return {}; }

    Point transform(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transform(Point p) const { return transform(p.x, p.y); }

    // this * other: apply `other` first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Matrix inverted() const {
        float det = a * d - b * c;
        if (det == 0.0f) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }

    // Axis-aligned bounds of a rectangle after this transform.
    Rectangle transformRect(const Rectangle& r) const {
        Point p[4] = {transform(r.left(), r.top()), transform(r.right(), r.top()), transform(r.left(), r.bottom()),
                      transform(r.right(), r.bottom())};
        float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

inline constexpr float PI = 3.14159265358979323846f;

// Keeps an angle in -PI..PI, the range the display list stores rotations in.
inline float normalizeAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    angle = std::fmod(angle, 2.0f * PI);
    if (angle < -PI) angle += 2.0f * PI;
    if (angle > PI) angle -= 2.0f * PI;
    return angle;
}

}  // namespace platform
