/*
 * Reduces shapes to one standard form and translates between kinds and template names. Normalized
 * gives equal results for shapes that would build the same mesh apart from unused fields, and its
 * limits are what the mesh code relies on to avoid empty or overlapping geometry.
 */
#include "engine/render/MeshShape.h"

#include <algorithm>

namespace engine {
namespace {
struct Named {
    const char* name;
    ShapeKind kind;
};
// Both lookups search this table. A kind without an entry cannot be parsed, and NameOf reports it
// as "box".
constexpr Named kNames[] = {{"box", ShapeKind::Box},           {"cylinder", ShapeKind::Cylinder},
                            {"sphere", ShapeKind::Sphere},     {"plane", ShapeKind::Plane},
                            {"tube", ShapeKind::Tube},         {"cone", ShapeKind::Cone},
                            {"wedge", ShapeKind::Wedge},       {"prism", ShapeKind::Prism},
                            {"torus", ShapeKind::Torus},       {"roundedbox", ShapeKind::RoundedBox},
                            {"capsule", ShapeKind::Capsule},   {"gear", ShapeKind::Gear},
                            {"elbow", ShapeKind::Elbow},       {"dome", ShapeKind::Dome}};
}  // namespace

MeshShape MeshShape::Normalized() const {
    MeshShape s = *this;
    switch (kind) {
        case ShapeKind::Cylinder:
        case ShapeKind::Sphere:
        case ShapeKind::Tube:
        case ShapeKind::Cone:
        case ShapeKind::Torus:
        case ShapeKind::Capsule:
        case ShapeKind::Elbow:
        case ShapeKind::Dome: s.segments = std::clamp(segments, 3, 128); break;
        case ShapeKind::Gear: s.segments = std::clamp(segments, 4, 64); break;
        // Boxes asked for with 8 and with 24 segments both end up with 0 and so compare equal.
        default: s.segments = 0; break;
    }
    switch (kind) {
        case ShapeKind::Tube: s.innerPermille = std::clamp(innerPermille, 0, 990); break;
        // The upper limit leaves the ring some width: at 950 its half width is 0.25 * 0.05 =
        // 0.0125, and the normals divide by it.
        case ShapeKind::Torus: s.innerPermille = std::clamp(innerPermille, 50, 950); break;
        case ShapeKind::Gear: s.innerPermille = std::clamp(innerPermille, 300, 980); break;
        default: s.innerPermille = 0; break;
    }
    s.topPermille = kind == ShapeKind::Cone ? std::clamp(topPermille, 0, 1000) : 0;
    switch (kind) {
        // At least 20 keeps the edge radius at 0.01 or more, which the rounding needs to find a
        // direction.
        case ShapeKind::RoundedBox: s.roundPermille = std::clamp(roundPermille, 20, 1000); break;
        // Each end can take at most half the height; beyond 500 the two would overlap.
        case ShapeKind::Capsule: s.roundPermille = std::clamp(roundPermille, 50, 500); break;
        case ShapeKind::Elbow: s.roundPermille = std::clamp(roundPermille, 50, 500); break;
        default: s.roundPermille = 0; break;
    }
    return s;
}

// The match is exact, including case. On failure `out` is left untouched, so callers must check
// the result before using it.
bool MeshShape::Parse(std::string_view name, ShapeKind& out) {
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.kind;
            return true;
        }
    return false;
}

const char* MeshShape::NameOf(ShapeKind kind) {
    for (const auto& n : kNames)
        if (n.kind == kind) return n.name;
    return "box";
}

// Written out separately from the table, so a new name has to be added in both places.
const char* MeshShape::AllNames() {
    return "box, roundedbox, cylinder, tube, cone, sphere, dome, capsule, torus, gear, wedge, prism, elbow or plane";
}

}  // namespace engine
