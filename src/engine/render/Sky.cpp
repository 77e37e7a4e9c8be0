/*
 * Computes a sky colour from the sine of the view direction's elevation, blending away from the
 * horizon colour on either side.
 */
#include "engine/render/Sky.h"

#include <cmath>

namespace engine {
namespace {
Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), 1.f};
}
// Eases from 0 to 1 with zero slope at both ends; e0 and e1 must differ.
float Smooth(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}
}  // namespace

Color Sky::ColorToward(Vec3 direction) const {
    Vec3 d = direction.Normalized();
    // Elevation above the horizon, as the sine of the angle.
    float e = d.y - std::sin(horizonAngle * kDeg2Rad);
    // A haze of 0.35 gives 0.125; the constant keeps the width above zero without haze.
    float band = 0.02f + 0.3f * Clamp01(haze);
    if (e >= 0.f) return Mix(horizonColor, topColor, std::pow(Smooth(0.f, 1.f, e / (band + 0.5f)), 0.7f));
    return Mix(horizonColor, groundColor, Smooth(0.f, band, -e));
}

void Sky::Fields(FieldVisitor& v) {
    v("topColor", topColor);
    v("horizonColor", horizonColor);
    v("groundColor", groundColor);
    v("horizonAngle", horizonAngle);
    v("haze", haze);
    v("clouds", clouds);
}

}  // namespace engine
