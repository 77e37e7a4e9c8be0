#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/render/MeshShape.h"

namespace engine {

// The shape an object is drawn with: one of the unit shapes made in code
// (MeshShape lists them), stretched to `size` and moved by `offset` in the
// object's own space. Template fields:
//   "shape"        box, roundedbox, cylinder, tube, cone, sphere, dome, capsule,
//                  torus, gear, wedge, prism, elbow, plane
//   "segments"     facets round the axis (gear: teeth)
//   "innerRadius"  tube hole / torus hole / gear tooth root, as a fraction of
//                  the outer radius (defaults 0.7 / 0.5 / 0.78)
//   "topRadius"    cone: top radius as a fraction of the base's (0: a point)
//   "round"        roundedbox edge radius (fraction of half a side, default
//                  0.2), capsule end share of the height (0.25), elbow pipe
//                  radius (0.25)
//   "size", "offset"
class MeshFilter : public Component {
    GW_COMPONENT(MeshFilter)
public:
    MeshShape shape;
    Vec3 size{1, 1, 1};
    Vec3 offset{};

    // Sets the kind with that kind's usual inner radius and rounding.
    void SetShape(ShapeKind kind);
    // Inner radius of a tube, torus or gear as a fraction (0 ... 0.99) of its outer radius.
    void SetInnerRadius(float fraction);
    float innerRadius() const { return static_cast<float>(shape.innerPermille) / 1000.f; }
    void SetTopRadius(float fraction);
    void SetRound(float fraction);

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
