#pragma once
#include "engine/Component.h"

namespace engine {

// A soft round shadow on the ground under an object: a dark disc, darkest in
// the middle and fading out at its rim, lying flat (x-z) at the object's
// position moved by `offset` (world units, not turned with the object).
// It follows the object's horizontal scale, so a product that pops in
// brings its shadow with it. Template fields:
//   "size"     diameter across x and across z, before the object's scale
//              (default 1.3 x 1.3: a little wider than a unit shape, so it shows round it)
//   "offset"   from the object's position to the ground (default 0, -0.5, 0: under a unit shape)
//   "opacity"  darkness in the middle (0 ... 1, default 0.45)
//   "layer"    cameras pick what they draw by layer, as for meshes
class BlobShadow : public Component {
    GW_COMPONENT(BlobShadow)
public:
    Vec2 size{1.3f, 1.3f};
    Vec3 offset{0.f, -0.5f, 0.f};
    float opacity = 0.45f;
    int layer = 0;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
