#pragma once
#include "engine/Component.h"

namespace engine {

// The light of the world. The key light shines along its object's forward
// (+z) axis. Around it: `ambient` is the sky's light on faces turned up,
// `groundAmbient` the light bounced off the ground on faces turned down
// (a hemisphere light, blended by how far a face looks up), `fillColor` a
// soft light from the viewer's side so faces turned from the key light
// never go flat, and `rimColor` a glow on the edges the camera sees
// grazing, which lifts shapes off the background. Template fields: "color",
// "intensity", "ambient", "groundAmbient", "fillColor", "rimColor".
class Light : public Component {
    GW_COMPONENT(Light)
public:
    Color color{1.f, 0.97f, 0.92f, 1.f};
    float intensity = 1.f;
    Color ambient{0.42f, 0.44f, 0.5f, 1.f};
    Color groundAmbient{0.3f, 0.27f, 0.25f, 1.f};
    Color fillColor{0.16f, 0.18f, 0.24f, 1.f};
    Color rimColor{0.35f, 0.38f, 0.45f, 1.f};

    // Direction the light travels in, in world space (unit length).
    Vec3 direction() const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
