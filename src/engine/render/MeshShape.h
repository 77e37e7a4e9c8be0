#pragma once
#include <compare>
#include <cstdint>
#include <string_view>

namespace engine {

enum class ShapeKind : uint8_t {
    Box,
    Cylinder,
    Sphere,
    Plane,
    Tube,
    Cone,
    Wedge,
    Prism,
    Torus,
    RoundedBox,
    Capsule,
    Gear,
    Elbow,
    Dome,
};

// What a mesh made in code looks like. Every shape is a unit shape centred on
// the origin that fills the 1 x 1 x 1 box (a MeshFilter's `size` stretches
// it), round shapes standing on the y axis. By the name templates use:
//
//   "box"        the unit box.
//   "roundedbox" a box with rounded edges and corners; `round` is the edge
//                radius as a fraction of half a side (0.02 ... 1, default 0.2).
//   "cylinder"   diameter 1, height 1, flat caps.
//   "tube"       a cylinder with a hole along y; `innerRadius` is the hole's
//                radius as a fraction of the outer one (0 ... 0.99, default 0.7).
//   "cone"       base of diameter 1 at y = -0.5; `topRadius` (0 ... 1, default
//                0) as a fraction of the base radius makes it a frustum
//                (lamp shades, funnels, chimneys). 4 segments: a pyramid.
//   "sphere"     diameter 1.
//   "dome"       the upper half of a sphere stretched to fill the box: flat
//                base at y = -0.5, top at +0.5 (give it size y = half its width
//                for a true half sphere).
//   "capsule"    a cylinder with rounded ends; `round` is the share of the
//                height each end takes (0.05 ... 0.5, default 0.25: with
//                size y = 2 x size x the ends are half spheres).
//   "torus"      a ring lying in x-z, outer diameter 1; `innerRadius` is the
//                hole's radius as a fraction of the outer one (default 0.5);
//                the ring's thickness fills y (size y = the ring's width across
//                for a round section).
//   "gear"       a cog: a disc of height 1 with `segments` teeth (4 ... 64,
//                default 12) round its rim; `innerRadius` is the tooth root's
//                radius as a fraction of the tip's (default 0.78). Faces are flat.
//   "wedge"      a ramp: the box cut along its diagonal, the slope rising from
//                +x (height 0) to -x (height 1), as a right triangle in x-y
//                run along z.
//   "prism"      a roof: a triangle in x-y with its ridge at the top middle,
//                run along z.
//   "elbow"      a quarter bend of a pipe: it leaves the bottom face (y = -0.5)
//                going up and turns to leave the right face (x = +0.5); its
//                section is a circle of radius `round` (0.05 ... 0.5, default
//                0.25) that spans z from -round to +round, its ends are open.
//   "plane"      a 1 x 1 quad in x-z facing +y.
//
// `segments` is the number of facets round the axis of round shapes (3 ...
// 128, default 24). Two equal shapes share one mesh.
struct MeshShape {
    ShapeKind kind = ShapeKind::Box;
    // Facets around the axis of round shapes (3 ... 128); teeth of a gear.
    int segments = 24;
    // Tube, torus and gear: the inner radius as a fraction of the outer one, in thousandths.
    int innerPermille = 700;
    // Cone: the top radius as a fraction of the base's, in thousandths.
    int topPermille = 0;
    // Rounded box, capsule and elbow: the rounding (see above), in thousandths.
    int roundPermille = 200;

    auto operator<=>(const MeshShape&) const = default;

    // The same shape with the fields that do not matter for its kind reset
    // (and the ones that do clamped to their ranges), so that it keys one
    // cached mesh.
    MeshShape Normalized() const;

    static bool Parse(std::string_view name, ShapeKind& out);
    static const char* NameOf(ShapeKind kind);
    // "box, cylinder, ..." for error messages.
    static const char* AllNames();
};

}  // namespace engine
