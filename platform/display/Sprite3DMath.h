#pragma once

#include <cmath>

#include "platform/core/Geometry.h"

namespace platform {

struct Vector3D final {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Affine 3D transform, rows of [linear | translation]. Units as the display list's: x right, y down, z away
// from the viewer. Rotations turn like the 2D ones: about z clockwise on screen for a positive angle.
struct Matrix3D final {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Matrix3D translation(float x, float y, float z) {
        Matrix3D r;
        r.m[0][3] = x;
        r.m[1][3] = y;
        r.m[2][3] = z;
        return r;
    }
    static Matrix3D scaling(float x, float y, float z) {
        Matrix3D r;
        r.m[0][0] = x;
        r.m[1][1] = y;
        r.m[2][2] = z;
        return r;
    }
    static Matrix3D rotationX(float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        Matrix3D r;
        r.m[1][1] = c;
        r.m[1][2] = -s;
        r.m[2][1] = s;
        r.m[2][2] = c;
        return r;
    }
    static Matrix3D rotationY(float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        Matrix3D r;
        r.m[0][0] = c;
        r.m[0][2] = s;
        r.m[2][0] = -s;
        r.m[2][2] = c;
        return r;
    }
    static Matrix3D rotationZ(float angle) {
        const float c = std::cos(angle), s = std::sin(angle);
        Matrix3D r;
        r.m[0][0] = c;
        r.m[0][1] = -s;
        r.m[1][0] = s;
        r.m[1][1] = c;
        return r;
    }
    // A 2D transform acting on the plane; depth scales with the square root of its area factor, so a scaled
    // parent scales distances in z as it does in x and y.
    static Matrix3D fromMatrix(const Matrix& a) {
        Matrix3D r;
        r.m[0][0] = a.a;
        r.m[0][1] = a.c;
        r.m[0][3] = a.tx;
        r.m[1][0] = a.b;
        r.m[1][1] = a.d;
        r.m[1][3] = a.ty;
        r.m[2][2] = std::sqrt(std::fabs(a.a * a.d - a.b * a.c));
        return r;
    }

    // this * o: apply o first.
    Matrix3D operator*(const Matrix3D& o) const {
        Matrix3D r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 4; ++j) {
                float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
                if (j == 3) v += m[i][3];
                r.m[i][j] = v;
            }
        }
        return r;
    }

    Vector3D transform(float x, float y, float z) const {
        return {m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3], m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3],
                m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]};
    }
    Vector3D transform(const Vector3D& p) const { return transform(p.x, p.y, p.z); }

    // All zeros when the transform flattens space (a scale of 0).
    Matrix3D inverted() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2];
        const float d = m[1][0], e = m[1][1], f = m[1][2];
        const float g = m[2][0], h = m[2][1], k = m[2][2];
        const float A = e * k - f * h, B = -(d * k - f * g), C = d * h - e * g;
        const float det = a * A + b * B + c * C;
        Matrix3D r;
        if (det == 0.0f || !std::isfinite(det)) {
            for (auto& row : r.m)
                for (float& v : row) v = 0.0f;
            return r;
        }
        const float id = 1.0f / det;
        r.m[0][0] = A * id;
        r.m[0][1] = -(b * k - c * h) * id;
        r.m[0][2] = (b * f - c * e) * id;
        r.m[1][0] = B * id;
        r.m[1][1] = (a * k - c * g) * id;
        r.m[1][2] = -(a * f - c * d) * id;
        r.m[2][0] = C * id;
        r.m[2][1] = -(a * h - b * g) * id;
        r.m[2][2] = (a * e - b * d) * id;
        for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * m[0][3] + r.m[i][1] * m[1][3] + r.m[i][2] * m[2][3]);
        return r;
    }
};

}  // namespace platform
