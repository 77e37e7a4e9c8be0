/*
 * Hands the shadow's size, offset, opacity and layer to a visitor by name.
 */
#include "engine/render/BlobShadow.h"

namespace engine {

void BlobShadow::Fields(FieldVisitor& v) {
    v("size", size);
    v("offset", offset);
    v("opacity", opacity);
    v("layer", layer);
}

}  // namespace engine
