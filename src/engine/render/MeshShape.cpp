#include "engine/render/MeshShape.h"

#include <algorithm>

namespace engine {
namespace {
struct Named {
    const char* name;
    ShapeKind kind;
};
constexpr Named kNames[] = {{"box", ShapeKind::Box},
                            {"cylinder", ShapeKind::Cylinder},
                            {"sphere", ShapeKind::Sphere},
                            {"plane", ShapeKind::Plane},
                            {"tube", ShapeKind::Tube}};
}  // namespace

MeshShape MeshShape::Normalized() const {
    MeshShape s = *this;
    bool round = kind == ShapeKind::Cylinder || kind == ShapeKind::Sphere || kind == ShapeKind::Tube;
    s.segments = round ? std::clamp(segments, 3, 128) : 0;
    s.innerPermille = kind == ShapeKind::Tube ? std::clamp(innerPermille, 0, 990) : 0;
    return s;
}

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

}  // namespace engine
