#pragma once
#include "engine/Component.h"

namespace engine {

// The directional light of the world: it shines along its object's forward
// (+z) axis. The ambient term lights the faces that look away from it.
class Light : public Component {
    GW_COMPONENT(Light)
public:
    Color color{1.f, 0.97f, 0.92f, 1.f};
    float intensity = 1.f;
    Color ambient{0.42f, 0.44f, 0.5f, 1.f};

    // Direction the light travels in, in world space (unit length).
    Vec3 direction() const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
