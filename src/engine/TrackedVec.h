#pragma once
#include <bit>
#include <cstdint>
#include <type_traits>

#include "engine/Math.h"

namespace engine {

// How many times a value the UI layout reads has changed: a transform's local
// position, an element's anchors, pivot, size or anchored position. The
// layout pass remembers the count it left behind; while it is the same,
// nothing it would read has moved and the pass has nothing to do.
// Single-threaded, like the scene it counts for.
class LayoutWrites {
public:
    static uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline uint64_t count_ = 0;
};

// A field that counts its changes in LayoutWrites: a float, an int or an
// enumeration. It reads as its value and takes assignment (and, for numbers,
// compound assignment) like it; a write of the same bits is not a change.
template <class T>
class Tracked {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);

public:
    constexpr Tracked() = default;
    constexpr Tracked(T v) : v_(v) {}  // NOLINT: reads and builds as a plain value
    constexpr Tracked(const Tracked&) = default;
    Tracked& operator=(const Tracked& o) { return Set(o.v_); }
    Tracked& operator=(T v) { return Set(v); }
    constexpr operator T() const { return v_; }  // NOLINT
    Tracked& operator+=(T d) requires std::is_arithmetic_v<T> { return Set(v_ + d); }
    Tracked& operator-=(T d) requires std::is_arithmetic_v<T> { return Set(v_ - d); }
    Tracked& operator*=(T d) requires std::is_arithmetic_v<T> { return Set(v_ * d); }
    Tracked& operator/=(T d) requires std::is_arithmetic_v<T> { return Set(v_ / d); }

private:
    Tracked& Set(T v) {
        bool same;
        if constexpr (std::is_same_v<T, float>)
            same = std::bit_cast<uint32_t>(v) == std::bit_cast<uint32_t>(v_);
        else if constexpr (std::is_same_v<T, double>)
            same = std::bit_cast<uint64_t>(v) == std::bit_cast<uint64_t>(v_);
        else
            same = v == v_;
        if (!same) {
            v_ = v;
            LayoutWrites::Note();
        }
        return *this;
    }
    T v_{};
};

using TrackedFloat = Tracked<float>;

// Vec2, Vec3 and Quat fields made of tracked components: `t.localPosition.x += 1`,
// `t.localPosition = v` and `Vec3 p = t.localPosition` all work as on the
// plain vectors, and every change is counted. They are built from a vector
// only (no two- or three-float constructor), so `t.pivot = {0, 1}` means a Vec2.
struct TrackedVec2 {
    TrackedFloat x, y;
    constexpr TrackedVec2() = default;
    constexpr TrackedVec2(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT
    constexpr TrackedVec2(const TrackedVec2&) = default;
    TrackedVec2& operator=(const TrackedVec2& o) { return *this = o.get(); }
    TrackedVec2& operator=(Vec2 v) {
        x = v.x;
        y = v.y;
        return *this;
    }
    constexpr Vec2 get() const { return {x, y}; }
    constexpr operator Vec2() const { return get(); }  // NOLINT
    TrackedVec2& operator+=(Vec2 d) { return *this = get() + d; }
    TrackedVec2& operator-=(Vec2 d) { return *this = get() - d; }
    friend constexpr Vec2 operator+(const TrackedVec2& a, Vec2 b) { return a.get() + b; }
    friend constexpr Vec2 operator-(const TrackedVec2& a, Vec2 b) { return a.get() - b; }
    friend constexpr Vec2 operator*(const TrackedVec2& a, float s) { return a.get() * s; }
    friend constexpr Vec2 operator/(const TrackedVec2& a, float s) { return a.get() / s; }
    friend constexpr bool operator==(const TrackedVec2& a, Vec2 b) { return a.get() == b; }
    friend constexpr bool operator==(const TrackedVec2& a, const TrackedVec2& b) { return a.get() == b.get(); }
};

struct TrackedVec3 {
    TrackedFloat x, y, z;
    constexpr TrackedVec3() = default;
    constexpr TrackedVec3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
    constexpr TrackedVec3(const TrackedVec3&) = default;
    TrackedVec3& operator=(const TrackedVec3& o) { return *this = o.get(); }
    TrackedVec3& operator=(Vec3 v) {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
    constexpr Vec3 get() const { return {x, y, z}; }
    constexpr operator Vec3() const { return get(); }  // NOLINT
    TrackedVec3& operator+=(Vec3 d) { return *this = get() + d; }
    TrackedVec3& operator-=(Vec3 d) { return *this = get() - d; }
    float Magnitude() const { return get().Magnitude(); }
    friend constexpr Vec3 operator+(const TrackedVec3& a, Vec3 b) { return a.get() + b; }
    friend constexpr Vec3 operator-(const TrackedVec3& a, Vec3 b) { return a.get() - b; }
    friend constexpr Vec3 operator-(const TrackedVec3& a) { return -a.get(); }
    friend constexpr Vec3 operator*(const TrackedVec3& a, float s) { return a.get() * s; }
    friend constexpr Vec3 operator/(const TrackedVec3& a, float s) { return a.get() / s; }
    friend constexpr bool operator==(const TrackedVec3& a, Vec3 b) { return a.get() == b; }
    friend constexpr bool operator==(const TrackedVec3& a, const TrackedVec3& b) { return a.get() == b.get(); }
};

struct TrackedQuat {
    TrackedFloat x, y, z, w{1.f};
    constexpr TrackedQuat() = default;
    constexpr TrackedQuat(Quat q) : x(q.x), y(q.y), z(q.z), w(q.w) {}  // NOLINT
    constexpr TrackedQuat(const TrackedQuat&) = default;
    TrackedQuat& operator=(const TrackedQuat& o) { return *this = o.get(); }
    TrackedQuat& operator=(Quat q) {
        x = q.x;
        y = q.y;
        z = q.z;
        w = q.w;
        return *this;
    }
    constexpr Quat get() const { return {x, y, z, w}; }
    constexpr operator Quat() const { return get(); }  // NOLINT
    constexpr Quat Inverse() const { return get().Inverse(); }
    Vec3 EulerAngles() const { return get().EulerAngles(); }
    friend constexpr Quat operator*(const TrackedQuat& a, Quat b) { return a.get() * b; }
    friend Vec3 operator*(const TrackedQuat& a, Vec3 v) { return a.get() * v; }
    friend constexpr bool operator==(const TrackedQuat& a, Quat b) { return a.get() == b; }
    friend constexpr bool operator==(const TrackedQuat& a, const TrackedQuat& b) { return a.get() == b.get(); }
};

}  // namespace engine
