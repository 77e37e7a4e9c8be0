#pragma once
#include "engine/Component.h"

namespace engine {

// The background a camera draws instead of its flat clear colour, when the
// camera's object has one: a sky that brightens from `topColor` overhead to
// `horizonColor` at the horizon, and below the horizon a ground that runs
// from a haze of the horizon colour into `groundColor`. Colours follow the
// direction each pixel looks in, so the horizon stays put while the camera
// moves and tilts with it. Template fields:
//   "topColor", "horizonColor", "groundColor"
//   "horizonAngle"  degrees the horizon sits above (+) or below (-) eye level
//   "haze"          0 ... 1: how far the horizon colour reaches into the
//                   ground and the sky (a soft band at the horizon)
//   "clouds"        0 ... 1: soft clouds in the sky (0: none)
class Sky : public Component {
    GW_COMPONENT(Sky)
public:
    Color topColor{0.36f, 0.62f, 0.93f, 1.f};
    Color horizonColor{0.82f, 0.91f, 0.98f, 1.f};
    Color groundColor{0.55f, 0.72f, 0.45f, 1.f};
    float horizonAngle = 0.f;
    float haze = 0.35f;
    float clouds = 0.4f;

    // The colour seen looking along `direction` (world space, any length);
    // the renderer's shader computes the same (clouds aside).
    Color ColorToward(Vec3 direction) const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
