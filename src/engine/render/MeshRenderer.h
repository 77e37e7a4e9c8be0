#pragma once
#include "engine/Component.h"

namespace engine {

// Draws the object's MeshFilter shape, lit by the world's light (Light: key
// light, sky and ground ambient, fill and rim). Template fields:
//   "color"     the colour (the bottom colour of a gradient); alpha below 1
//               draws the shape see-through
//   "colorTop"  the colour at the top of the shape: giving it turns the
//               two-colour gradient on (bottom `color` to top `colorTop`,
//               along the shape's own y axis, before `size` stretches it)
//   "gradient"  false draws `color` alone even where colorTop is set
//   "gloss"     0 ... 1: strength of the key light's highlight (metal, glass,
//               polished paint ~0.5; wood, cloth 0)
//   "occlusion" 0 ... 1: how much darker the shape's foot is than its top
//               (default 0.15), the shade that sets a thing on the ground
//   "unlit"     shows the colour as it is (glows, screens)
//   "layer"     cameras pick what they draw by layer (0 ... 31)
class MeshRenderer : public Component {
    GW_COMPONENT(MeshRenderer)
public:
    Color color{0.8f, 0.8f, 0.8f, 1.f};
    Color colorTop{0.8f, 0.8f, 0.8f, 1.f};
    bool gradient = false;
    float gloss = 0.f;
    float occlusion = 0.15f;
    // Cameras pick what they draw by layer (0 ... 31).
    int layer = 0;
    // Unlit shapes show their colour as it is (glows, screens).
    bool unlit = false;

    // A gradient from `bottom` to `top`.
    void SetGradient(Color bottom, Color top);
    // The colour at height `t` (0 bottom ... 1 top) of the shape.
    Color ColorAt(float t) const;
    Color topColor() const { return gradient ? colorTop : color; }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
