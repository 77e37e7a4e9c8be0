#pragma once
#include "engine/Math.h"

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// A 4 x 4 matrix, column-major (m[column * 4 + row]) as GL expects it.
// Points are columns: Mul(point) is M * p.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // Transforms a point (w = 1) and divides by w.
    Vec3 MultiplyPoint(Vec3 p) const;
    // Transforms a point (w = 1) without the perspective divide.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;

    // Translation, then rotation, then scale applied to the point (T * R * S).
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(Quat q);
    static Mat4 Scale(Vec3 s);
    // Perspective projection for a camera that looks along its +z with +y up
    // (the world's convention); depth maps near -> -1, far -> +1.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // Orthographic projection of the box [left, right] x [bottom, top] x [-near, -far].
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearClip, float farClip);
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

}  // namespace engine
