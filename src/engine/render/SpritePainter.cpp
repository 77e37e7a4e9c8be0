/*
 * Evaluates shapes as signed distances from a point, negative inside, and layers them into one
 * colour. Fill and Glow turn a distance into opacity and blend over the premultiplied sums r_, g_,
 * b_ and a_, so shapes must be painted back to front. Result converts the sums to straight alpha.
 */
#include "engine/render/SpritePainter.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {
float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

void SpritePainter::Fill(float distance, Color c) {
    // The edge is a ramp aa_ wide centred on the outline: with aa_ = 2, distances -1, 0 and 1 give
    // 1, 0.5 and 0.
    float coverage = std::clamp(0.5f - distance / aa_, 0.f, 1.f);
    float a = c.a * coverage;
    if (a <= 0.f) return;
    r_ = c.r * a + r_ * (1.f - a);
    g_ = c.g * a + g_ * (1.f - a);
    b_ = c.b * a + b_ * (1.f - a);
    a_ = a + a_ * (1.f - a);
}

void SpritePainter::Glow(float distance, float falloff, Color c) {
    // Without a falloff this is a hard-edged fill. Otherwise squaring t softens the fade, leaving
    // a quarter of the strength at half the falloff.
    float t = falloff > 0.f ? std::clamp(1.f - distance / falloff, 0.f, 1.f) : (distance <= 0.f ? 1.f : 0.f);
    float a = c.a * t * t;
    if (a <= 0.f) return;
    r_ = c.r * a + r_ * (1.f - a);
    g_ = c.g * a + g_ * (1.f - a);
    b_ = c.b * a + b_ * (1.f - a);
    a_ = a + a_ * (1.f - a);
}

Color SpritePainter::Result() const {
    // Avoids dividing by zero where nothing was painted.
    if (a_ <= 1e-6f) return {0, 0, 0, 0};
    return {r_ / a_, g_ / a_, b_ / a_, a_};
}

float SpritePainter::Circle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }

float SpritePainter::Box(Vec2 p, Vec2 c, Vec2 h, float r) {
    // A larger radius would turn the inner box inside out, so it stops at the shorter half side.
    r = std::min({r, h.x, h.y});
    Vec2 q{std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    return Len(outside) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float SpritePainter::Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = Dot(ba, ba);
    // A segment of zero length becomes a circle around a.
    float t = len2 > 0.f ? std::clamp(Dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return Len(pa - ba * t) - r;
}

float SpritePainter::Arc(Vec2 p, Vec2 c, float r, float a0, float a1, float halfWidth) {
    Vec2 d = p - c;
    float ang = std::atan2(d.y, d.x) * kRad2Deg;
    // Bring the angle into [a0, a0 + 360).
    while (ang < a0) ang += 360.f;
    while (ang >= a0 + 360.f) ang -= 360.f;
    // A span crossing 0 degrees needs a1 above 360: for 350 to 370, a point at 5 degrees becomes
    // 365 and matches. Outside the span, the nearer round end cap counts.
    if (ang <= a1) return std::fabs(Len(d) - r) - halfWidth;
    Vec2 e0 = c + Vec2{std::cos(a0 * kDeg2Rad), std::sin(a0 * kDeg2Rad)} * r;
    Vec2 e1 = c + Vec2{std::cos(a1 * kDeg2Rad), std::sin(a1 * kDeg2Rad)} * r;
    return std::min(Len(p - e0), Len(p - e1)) - halfWidth;
}

// Tracks the squared distance to the nearest edge and takes one root at the end; the crossing test
// supplies the sign. Needs at least one vertex.
float SpritePainter::Polygon(Vec2 p, const Vec2* v, int n) {
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        float len2 = Dot(e, e);
        float t = len2 > 0.f ? std::clamp(Dot(w, e) / len2, 0.f, 1.f) : 0.f;
        Vec2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        // Even-odd crossing test along +x.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

float SpritePainter::Polygon(Vec2 p, std::initializer_list<Vec2> points) {
    return Polygon(p, points.begin(), static_cast<int>(points.size()));
}

float SpritePainter::Star(Vec2 p, Vec2 c, int points, float outer, float inner, float rotationDeg) {
    Vec2 v[64];
    // At most 32 points, since each takes two of the 64 vertices.
    int n = std::clamp(points, 3, 32);
    for (int i = 0; i < n * 2; ++i) {
        // Starts straight up and alternates outer and inner corners; five points are 36 degrees
        // apart per step.
        float ang = (90.f + rotationDeg + 180.f * static_cast<float>(i) / static_cast<float>(n)) * kDeg2Rad;
        float r = (i % 2 == 0) ? outer : inner;
        v[i] = c + Vec2{std::cos(ang), std::sin(ang)} * r;
    }
    return Polygon(p, v, n * 2);
}

// Positive angles turn counter-clockwise with y up.
Vec2 SpritePainter::Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Color SpritePainter::Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, alpha};
}

Color SpritePainter::Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color SpritePainter::Vertical(float y, float bottom, Color bottomColor, float top, Color topColor) {
    // top may lie below bottom: from 10 to 0, y = 2.5 gives 0.75. Equal edges yield bottomColor.
    float t = top != bottom ? Clamp01((y - bottom) / (top - bottom)) : 0.f;
    return Mix(bottomColor, topColor, t);
}

}  // namespace engine
