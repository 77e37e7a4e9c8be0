#pragma once
#include "engine/Component.h"

namespace engine {

// Draws the object's MeshFilter shape in one colour, lit by the world's
// directional light. A colour with alpha below 1 is drawn see-through.
class MeshRenderer : public Component {
    GW_COMPONENT(MeshRenderer)
public:
    Color color{0.8f, 0.8f, 0.8f, 1.f};
    // Cameras pick what they draw by layer (0 ... 31).
    int layer = 0;
    // Unlit shapes show their colour as it is (glows, screens).
    bool unlit = false;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
