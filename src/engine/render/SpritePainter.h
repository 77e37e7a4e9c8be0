#pragma once
#include <initializer_list>

#include "engine/Math.h"

namespace engine {

// Shades one pixel of a procedural sprite. A recipe paints layers from the
// back to the front, each given as a signed distance (negative inside, in
// the sprite's native pixels) and a colour; the edge of every layer is
// smoothed over one pixel of the raster, so a shape stays crisp at any size.
// Coordinates: native pixels from the sprite's centre, y up.
class SpritePainter {
public:
    SpritePainter(Vec2 point, float pixelSize) : p(point), aa_(pixelSize) {}

    const Vec2 p;

    void Fill(float distance, Color c);
    // A band of `width` centred on the outline of `distance`.
    void Stroke(float distance, float width, Color c) { Fill(std::fabs(distance) - width * 0.5f, c); }
    // The shape with an outline of `width` drawn outside it.
    void FillOutlined(float distance, Color fill, float width, Color outline) {
        Fill(distance - width, outline);
        Fill(distance, fill);
    }
    // A soft layer: full `c` at distance <= 0 fading out by `falloff`.
    void Glow(float distance, float falloff, Color c);

    // Straight (not premultiplied) colour of everything painted so far.
    Color Result() const;

    // Distances.
    static float Circle(Vec2 p, Vec2 centre, float radius);
    static float Box(Vec2 p, Vec2 centre, Vec2 halfSize, float cornerRadius = 0.f);
    static float Segment(Vec2 p, Vec2 a, Vec2 b, float radius);
    // Arc of a circle from angle a0 to a1 (degrees, counter-clockwise from +x), `radius` thick on each side.
    static float Arc(Vec2 p, Vec2 centre, float r, float a0, float a1, float halfWidth);
    static float Polygon(Vec2 p, std::initializer_list<Vec2> points);
    static float Polygon(Vec2 p, const Vec2* points, int n);
    // Regular star (or polygon when inner == outer) with a point straight up.
    static float Star(Vec2 p, Vec2 centre, int points, float outer, float inner, float rotationDeg = 0.f);
    static float Union(float a, float b) { return std::min(a, b); }
    static float Subtract(float a, float b) { return std::max(a, -b); }
    static float Intersect(float a, float b) { return std::max(a, b); }
    static Vec2 Rotate(Vec2 v, float degrees);

    static Color Hex(unsigned rgb, float alpha = 1.f);
    static Color Mix(Color a, Color b, float t);
    // Colour of a vertical gradient between y = bottom and y = top.
    static Color Vertical(float y, float bottom, Color bottomColor, float top, Color topColor);

private:
    float aa_;
    // Premultiplied accumulation.
    float r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

}  // namespace engine
