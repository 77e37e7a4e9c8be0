/*
 * Derives the light's direction from its transform's rotation, as a unit vector, and names its
 * tunable values for a visitor.
 */
#include "engine/render/Light.h"

#include "engine/Transform.h"

namespace engine {

Vec3 Light::direction() const { return (transform()->rotation() * Vec3::Forward()).Normalized(); }

void Light::Fields(FieldVisitor& v) {
    v("color", color);
    v("intensity", intensity);
    v("ambient", ambient);
    v("groundAmbient", groundAmbient);
    v("fillColor", fillColor);
    v("rimColor", rimColor);
}

}  // namespace engine
