#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/TemplateLoader.h"

namespace engine {

void MeshFilter::SetInnerRadius(float fraction) {
    shape.innerPermille = static_cast<int>(std::lround(std::clamp(fraction, 0.f, 0.99f) * 1000.f));
}

void MeshFilter::Fields(FieldVisitor& v) {
    // Templates name the shape ("box", "tube", ...).
    std::string name = MeshShape::NameOf(shape.kind);
    const std::string before = name;
    v("shape", name);
    if (name != before && !MeshShape::Parse(name, shape.kind))
        throw TemplateError("MeshFilter, field 'shape': expected box, cylinder, sphere, plane or tube, got '" + name +
                            "'");
    v("segments", shape.segments);
    float inner = innerRadius();
    const float innerBefore = inner;
    v("innerRadius", inner);
    if (inner != innerBefore) SetInnerRadius(inner);
    v("size", size);
    v("offset", offset);
}

}  // namespace engine
