/*
 * Mixes a shape's bottom and top colours by height and exposes its drawing settings to templates.
 * Without a gradient both ends are `color`, so the height makes no difference.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::SetGradient(Color bottom, Color top) {
    color = bottom;
    colorTop = top;
    gradient = true;
}

Color MeshRenderer::ColorAt(float t) const {
    const Color top = topColor();
    t = Clamp01(t);
    return {Lerp(color.r, top.r, t), Lerp(color.g, top.g, t), Lerp(color.b, top.b, t), Lerp(color.a, top.a, t)};
}

void MeshRenderer::Fields(FieldVisitor& v) {
    v("color", color);
    const Color topBefore = colorTop;
    v("colorTop", colorTop);
    // Naming a top colour is asking for the gradient.
    if (!(colorTop == topBefore)) gradient = true;
    // Visited after the top colour, so an explicit false overrides the gradient switched on above.
    v("gradient", gradient);
    v("gloss", gloss);
    v("occlusion", occlusion);
    v("layer", layer);
    v("unlit", unlit);
}

}  // namespace engine
