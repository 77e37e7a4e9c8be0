#pragma once
#include <compare>
#include <cstdint>
#include <string_view>

namespace engine {

enum class ShapeKind : uint8_t { Box, Cylinder, Sphere, Plane, Tube };

// What a mesh made in code looks like. Every shape is a unit shape centred on
// the origin: a 1 x 1 x 1 box, a cylinder and a tube of diameter 1 and height 1
// standing on the y axis, a sphere of diameter 1, a 1 x 1 plane in x-z facing +y.
// Two equal shapes share one mesh.
struct MeshShape {
    ShapeKind kind = ShapeKind::Box;
    // Facets around the axis of round shapes (3 ... 128).
    int segments = 24;
    // Tube only: the hole's radius as a fraction of the outer radius, in thousandths.
    int innerPermille = 700;

    auto operator<=>(const MeshShape&) const = default;

    // The same shape with the fields that do not matter for its kind reset, so
    // that it keys one cached mesh.
    MeshShape Normalized() const;

    static bool Parse(std::string_view name, ShapeKind& out);
    static const char* NameOf(ShapeKind kind);
};

}  // namespace engine
