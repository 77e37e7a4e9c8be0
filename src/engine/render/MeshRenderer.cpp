#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::Fields(FieldVisitor& v) {
    v("color", color);
    v("layer", layer);
    v("unlit", unlit);
}

}  // namespace engine
