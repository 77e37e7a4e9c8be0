#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/render/MeshShape.h"

namespace engine {

// The shape an object is drawn with: one of the unit shapes made in code,
// stretched to `size` and moved by `offset` in the object's own space.
class MeshFilter : public Component {
    GW_COMPONENT(MeshFilter)
public:
    MeshShape shape;
    Vec3 size{1, 1, 1};
    Vec3 offset{};

    void SetShape(ShapeKind kind) { shape.kind = kind; }
    // Inner radius of a tube as a fraction (0 ... 0.99) of its outer radius.
    void SetInnerRadius(float fraction);
    float innerRadius() const { return static_cast<float>(shape.innerPermille) / 1000.f; }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
