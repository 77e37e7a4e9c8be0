/*
 * Provides the small value types for vectors, colours and rotations, with scalar helpers beside
 * them. The quaternion code builds on Vec3: AngleAxis normalises its axis, Euler chains three
 * AngleAxis turns, and rotating a vector uses Cross. Angles are degrees at the interface and
 * become radians only inside, through kDeg2Rad and kRad2Deg. Operators return new values, apart
 * from the compound assignments of Vec3.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares exactly, component by component, with no tolerance.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(Up, Forward) is (1, 0, 0), and swapping them
    // gives (-1, 0, 0).
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
    // A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so callers
    // can test the result's length to detect it.
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-6f ? *this / m : Vec3{};
    }
    // `t` is not clamped; values outside 0 to 1 extrapolate beyond the end points.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    constexpr float SqrMagnitude() const { return Dot(*this, *this); }
    // Moves from `current` towards `target` by at most `maxDistanceDelta`,
    // landing exactly on `target` when it is closer than that.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
        Vec3 d = target - current;
        float sq = d.SqrMagnitude();
        // The zero test keeps the division below from dividing by zero, and comparing squares
        // saves a root. Squaring would hide the sign of a negative step, so that is checked first.
        if (sq == 0.f || (maxDistanceDelta >= 0.f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
        // A step of 3 from x = 0 towards x = 10 gives 3; a step of -3 moves away, to -3.
        return current + d * (maxDistanceDelta / std::sqrt(sq));
    }
    // Equal up to float noise: closer than 1e-5 (squared distance below 1e-10).
    static constexpr bool Approximately(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Multiplies channel by channel, alpha included, so white leaves a colour unchanged. Results
    // are not clamped.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// Unit quaternion; Euler angles in degrees applied z, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    // Hamilton product: (a * b) * v rotates v by b first and then by a, so the order matters.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates without building a matrix, by v + 2w(u x v) + 2u x (u x v), where u is the vector
    // part. This holds for unit quaternions only.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and -q are unequal although they rotate alike.
    constexpr bool operator==(const Quat&) const = default;
    // The axis may have any length above 1e-6. 90 degrees about y uses a half angle of 45 and
    // gives about (0, 0.707, 0, 0.707).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(float ex, float ey, float ez) {
        // The rightmost factor acts first, which gives the order z, x, y. EulerAngles relies on
        // this same order.
        return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    Vec3 EulerAngles() const;
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);
};

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
// Not clamped: Lerp(2, 4, 1.5) is 5. Pass `t` through Clamp01 to stay between the ends.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
