/*
 * Builds a unit shape as vertices and 16-bit indices. Build cleans the request, then calls one or
 * more Add methods that append to the same two arrays, so each part offsets its indices by the
 * vertex count found before its own vertices go in. Parts never share vertices, which lets a cap
 * and a side meet in a sharp edge with different normals. Normals have to be stored before the
 * indices, because the winding of nearly all triangles is chosen by comparing the triangle's
 * geometric direction with them. Curved parts work on grids whose last column repeats the first,
 * so no index has to wrap round.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
// A zero vector gives straight up instead of a division by zero, which would put NaN into a
// normal.
Vec2 Unit2(float x, float y) {
    float m = std::sqrt(x * x + y * y);
    return m > 0.f ? Vec2{x / m, y / m} : Vec2{0.f, 1.f};
}
}  // namespace

Mesh Mesh::Build(const MeshShape& requested) {
    // The Add methods rely on these clamped values: zero segments would divide by zero, and so
    // would a capsule end of no height. The limits also keep the indices within 16 bits. The
    // largest case is a capsule of 128 segments, with 66 profile points of 129 vertices each, 8514
    // in all.
    MeshShape shape = requested.Normalized();
    Mesh m;
    switch (shape.kind) {
        case ShapeKind::Box: m.AddBox(); break;
        case ShapeKind::Plane: m.AddPlane(); break;
        case ShapeKind::Sphere: m.AddSphere(shape.segments); break;
        case ShapeKind::Cylinder:
            m.AddWall(shape.segments, 0.5f, true);
            m.AddRing(shape.segments, 0.f, 0.5f, 0.5f, true);
            m.AddRing(shape.segments, 0.f, 0.5f, -0.5f, false);
            break;
        case ShapeKind::Tube: {
            // 700 thousandths give 0.5 * 0.7 = 0.35, since the outer radius is 0.5.
            float inner = 0.5f * static_cast<float>(shape.innerPermille) / 1000.f;
            m.AddWall(shape.segments, 0.5f, true);
            // With no hole there is no inner wall, and the two rings below close into full discs.
            if (inner > 0.f) m.AddWall(shape.segments, inner, false);
            m.AddRing(shape.segments, inner, 0.5f, 0.5f, true);
            m.AddRing(shape.segments, inner, 0.5f, -0.5f, false);
            break;
        }
        case ShapeKind::Cone: {
            const float top = 0.5f * static_cast<float>(shape.topPermille) / 1000.f;
            // The side's normal leans up by how much the radius shrinks over the height.
            Vec2 n = Unit2(1.f, 0.5f - top);
            // Both points carry the same normal because a straight side has one slope. For a
            // pointed cone it is (1, 0.5) scaled to length one, about (0.894, 0.447); with top =
            // 0.5 it is (1, 0), as on a cylinder. At a point the upper row collapses onto the
            // axis, and AddIndexedTriangle drops the triangles that lose their area there.
            const ProfilePoint side[] = {{top, 0.5f, n.x, n.y}, {0.5f, -0.5f, n.x, n.y}};
            m.AddRevolution(shape.segments, side, 2);
            if (top > 0.f) m.AddRing(shape.segments, 0.f, top, 0.5f, true);
            m.AddRing(shape.segments, 0.f, 0.5f, -0.5f, false);
            break;
        }
        case ShapeKind::Dome: {
            // Half an ellipsoid of semi-axes 0.5, 1, 0.5 on the base y = -0.5.
            const int rows = std::max(2, shape.segments / 4);
            std::vector<ProfilePoint> p;
            for (int i = 0; i <= rows; ++i) {
                float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rows);
                // phi runs from 0 at the top to a quarter turn at the base, so r grows from 0 to
                // 0.5 while y falls from 1 to 0. Taking off 0.5 below moves the base down to -0.5.
                float r = 0.5f * std::sin(phi), y = std::cos(phi);
                // An ellipsoid's normal is each coordinate divided by its squared semi-axis: 0.25
                // for r and 1 for y. Using (r, y) itself would be right for a sphere only.
                // Halfway, r = 0.354 and y = 0.707 give (1.414, 0.707), which is (0.894, 0.447) at
                // length one.
                Vec2 n = Unit2(r / 0.25f, y);
                p.push_back({r, y - 0.5f, n.x, n.y});
            }
            m.AddRevolution(shape.segments, p.data(), static_cast<int>(p.size()));
            m.AddRing(shape.segments, 0.f, 0.5f, -0.5f, false);
            break;
        }
        case ShapeKind::Capsule: {
            const float cap = static_cast<float>(shape.roundPermille) / 1000.f;
            const int rows = std::max(2, shape.segments / 4);
            std::vector<ProfilePoint> p;
            for (int end = 0; end < 2; ++end) {
                // The height at which the rounded end meets the straight side: a cap of 0.25 gives
                // 0.25 for the upper end and -0.25 for the lower.
                float centre = end == 0 ? 0.5f - cap : -0.5f + cap;
                for (int i = 0; i <= rows; ++i) {
                    // The upper end covers the first quarter turn and the lower end the second, so
                    // the profile runs from top to bottom without a break. Both ends include the
                    // widest point, and the strip between those two rows is the straight side.
                    // With a cap of 0.5 the two rows coincide and that strip is dropped for having
                    // no area.
                    float phi = 0.5f * kPi * (static_cast<float>(i) / static_cast<float>(rows) + static_cast<float>(end));
                    float r = 0.5f * std::sin(phi), dy = cap * std::cos(phi);
                    // The ellipsoid rule again, with semi-axes 0.5 and cap. It needs cap above
                    // zero, which the lower limit of 50 thousandths in Normalized ensures.
                    Vec2 n = Unit2(r / 0.25f, dy / (cap * cap));
                    p.push_back({r, centre + dy, n.x, n.y});
                }
            }
            m.AddRevolution(shape.segments, p.data(), static_cast<int>(p.size()));
            break;
        }
        case ShapeKind::Torus: m.AddTorus(shape.segments, static_cast<float>(shape.innerPermille) / 1000.f); break;
        // Halved because the rounding is a fraction of half a side: 200 thousandths become a
        // radius of 0.1. The elbow's value below is a radius already and is not halved.
        case ShapeKind::RoundedBox: m.AddRoundedBox(0.5f * static_cast<float>(shape.roundPermille) / 1000.f); break;
        case ShapeKind::Gear: m.AddGear(shape.segments, static_cast<float>(shape.innerPermille) / 1000.f); break;
        case ShapeKind::Elbow: m.AddElbow(shape.segments, static_cast<float>(shape.roundPermille) / 1000.f); break;
        case ShapeKind::Wedge: m.AddExtrudedTriangle({-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}); break;
        case ShapeKind::Prism: m.AddExtrudedTriangle({-0.5f, -0.5f}, {0.5f, -0.5f}, {0.f, 0.5f}); break;
    }
    return m;
}

// Gives the triangle three vertices of its own with one flat normal, so its edges stay sharp. The
// corners may come in either order.
void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    auto base = static_cast<uint16_t>(vertices.size());
    for (Vec3 p : {a, b, c}) vertices.push_back({p, normal});
    AddIndexedTriangle(base, uint16_t(base + 1), uint16_t(base + 2));
}

// Chooses the winding from normals already stored, so all three vertices must be in place before
// the call. The references stay valid because only `indices` grows here.
void Mesh::AddIndexedTriangle(uint16_t i0, uint16_t i1, uint16_t i2) {
    const MeshVertex &a = vertices[i0], &b = vertices[i1], &c = vertices[i2];
    Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
    // The cross product's length is twice the triangle's area. It is zero where a row of vertices
    // meets in one point, as at a cone's tip, and such a triangle has no direction to test.
    if (face.Magnitude() < 1e-9f) return;
    // Summing the three normals judges a curved surface by its average direction. If the triangle
    // faces the other way, swapping its last two corners turns it round.
    if (Vec3::Dot(face, a.normal + b.normal + c.normal) >= 0.f)
        indices.insert(indices.end(), {i0, i1, i2});
    else
        indices.insert(indices.end(), {i0, i2, i1});
}

// Turns each profile point into a ring of segments + 1 vertices, then joins neighbouring rings
// with two triangles per facet. With fewer than two points it adds vertices but no triangles.
void Mesh::AddRevolution(int segments, const ProfilePoint* profile, int count) {
    auto base = static_cast<uint16_t>(vertices.size());
    for (int i = 0; i < count; ++i)
        for (int s = 0; s <= segments; ++s) {
            float th = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(th), sn = std::sin(th);
            const ProfilePoint& p = profile[i];
            vertices.push_back({{p.r * c, p.y, p.r * sn}, Vec3{p.nr * c, p.ny, p.nr * sn}.Normalized()});
        }
    const int row = segments + 1;
    for (int i = 0; i + 1 < count; ++i)
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 are neighbours on one ring, i2 and i3 the same columns on the next. With
            // 24 segments a row is 25 long, so i = 1, s = 2 gives base + 27, 28, 52 and 53.
            auto i0 = static_cast<uint16_t>(base + i * row + s), i1 = static_cast<uint16_t>(i0 + 1);
            auto i2 = static_cast<uint16_t>(i0 + row), i3 = static_cast<uint16_t>(i2 + 1);
            AddIndexedTriangle(i0, i1, i2);
            AddIndexedTriangle(i1, i3, i2);
        }
}

void Mesh::AddRoundedBox(float radius) {
    // Each face of the unit box as a grid fine near its edges; every grid
    // point is pulled onto the box shrunk by `radius` and pushed back out
    // along the direction it was pulled, which rounds edges and corners.
    constexpr int kSteps = 4;
    // Half the side of the inner box: a radius of 0.1 leaves 0.4.
    const float flat = 0.5f - radius;
    float coords[2 * (kSteps + 1)];
    for (int i = 0; i <= kSteps; ++i) {
        float d = radius * static_cast<float>(i) / static_cast<float>(kSteps);
        // Filled from both ends. A radius of 0.1 gives -0.5, -0.475, -0.45, -0.425, -0.4 and then
        // 0.4 up to 0.5, so the wide step in the middle spans the flat part and the fine steps lie
        // where the surface bends.
        coords[i] = -0.5f + d;
        coords[2 * kSteps + 1 - i] = 0.5f - d;
    }
    constexpr int n = 2 * (kSteps + 1);
    for (int axis = 0; axis < 3; ++axis)
        for (float sgn : {1.f, -1.f}) {
            auto base = static_cast<uint16_t>(vertices.size());
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    float p[3];
                    p[axis] = 0.5f * sgn;
                    p[(axis + 1) % 3] = coords[i];
                    p[(axis + 2) % 3] = coords[j];
                    Vec3 onBox{p[0], p[1], p[2]};
                    // In the flat part of a face only the `axis` coordinate is clamped, so `out`
                    // is the face normal; at a corner all three are, and it points diagonally.
                    // Neighbouring faces start from the same points along a shared edge, so they
                    // get equal positions and normals and no seam shows. The radius must be above
                    // zero, or `out` would have no direction.
                    Vec3 inner{std::clamp(onBox.x, -flat, flat), std::clamp(onBox.y, -flat, flat),
                               std::clamp(onBox.z, -flat, flat)};
                    Vec3 out = (onBox - inner).Normalized();
                    vertices.push_back({inner + out * radius, out});
                }
            for (int j = 0; j + 1 < n; ++j)
                for (int i = 0; i + 1 < n; ++i) {
                    auto i0 = static_cast<uint16_t>(base + j * n + i), i1 = static_cast<uint16_t>(i0 + 1);
                    auto i2 = static_cast<uint16_t>(i0 + n), i3 = static_cast<uint16_t>(i2 + 1);
                    AddIndexedTriangle(i0, i1, i3);
                    AddIndexedTriangle(i0, i3, i2);
                }
        }
}

void Mesh::AddTorus(int segments, float holeFraction) {
    // Centre line radius and the section's half width; the section fills y.
    const float ringRadius = 0.25f * (1.f + holeFraction), half = 0.25f * (1.f - holeFraction);
    const int sides = std::max(8, segments / 2);
    auto base = static_cast<uint16_t>(vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float th = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(th), sn = std::sin(th);
        for (int k = 0; k <= sides; ++k) {
            float a = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
            float rr = ringRadius + half * std::cos(a);
            // The section is an ellipse with semi-axes `half` and 0.5. Dividing the cosine and
            // sine by them gives its normal; (cos a, sin a) alone would fit only a round section.
            Vec2 n = Unit2(std::cos(a) / half, std::sin(a) / 0.5f);
            vertices.push_back({{rr * c, 0.5f * std::sin(a), rr * sn}, {n.x * c, n.y, n.x * sn}});
        }
    }
    const int row = sides + 1;
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) {
            // Here a row is one section, so i1 is the next point round the section and i2 the same
            // point on the next section along the ring.
            auto i0 = static_cast<uint16_t>(base + s * row + k), i1 = static_cast<uint16_t>(i0 + 1);
            auto i2 = static_cast<uint16_t>(i0 + row), i3 = static_cast<uint16_t>(i2 + 1);
            AddIndexedTriangle(i0, i1, i3);
            AddIndexedTriangle(i0, i3, i2);
        }
}

void Mesh::AddGear(int teeth, float rootFraction) {
    // Four outline points a tooth: up the flank, along the tip, down again.
    const float tip = 0.5f, root = 0.5f * rootFraction;
    const float period = 2.f * kPi / static_cast<float>(teeth);
    // Angles from the tooth's middle, as parts of the period. With 12 teeth a period is 30
    // degrees: the first tooth runs from -9.9 to 9.9 degrees, its tip from -5.4 to 5.4, and the
    // next tooth starts at 20.1. The straight edge between them is the valley floor.
    const float at[4] = {-0.33f, -0.18f, 0.18f, 0.33f};
    const float radius[4] = {root, tip, tip, root};
    std::vector<Vec2> outline;
    for (int t = 0; t < teeth; ++t)
        for (int k = 0; k < 4; ++k) {
            float a = period * (static_cast<float>(t) + at[k]);
            outline.push_back({radius[k] * std::cos(a), radius[k] * std::sin(a)});
        }
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last tooth back to the first.
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        Vec3 edge{b.x - a.x, 0, b.y - a.y};
        Vec3 out = Vec3::Cross(edge, {0, 1, 0}).Normalized();
        // The cross product may point either way along the edge's perpendicular. a + b is twice
        // the edge's middle, measured from the axis, so a negative dot product means the normal
        // points inwards.
        if (Vec3::Dot(out, {a.x + b.x, 0, a.y + b.y}) < 0.f) out = out * -1.f;
        AddQuad({a.x, -0.5f, a.y}, {b.x, -0.5f, b.y}, {b.x, 0.5f, b.y}, {a.x, 0.5f, a.y}, out);
        // Both faces are fans from the axis, one triangle per outline edge. This works because the
        // outline's angle only grows from point to point, so the triangles never overlap.
        for (float y : {0.5f, -0.5f}) AddTriangle({0, y, 0}, {a.x, y, a.y}, {b.x, y, b.y}, {0, y > 0 ? 1.f : -1.f, 0});
    }
}

void Mesh::AddElbow(int segments, float pipeRadius) {
    // The centre line is a quarter circle about (0.5, -0.5) from the bottom
    // face to the right one.
    const Vec3 centre{0.5f, -0.5f, 0.f};
    // Chosen so that bend + pipeRadius is 1, which makes the outer side of the bend touch x = -0.5
    // and y = 0.5. With a pipe radius of 0.25 the centre line runs from (-0.25, -0.5) to (0.5,
    // 0.25).
    const float bend = 1.f - pipeRadius;
    const int steps = std::max(4, segments / 3);
    auto base = static_cast<uint16_t>(vertices.size());
    for (int s = 0; s <= steps; ++s) {
        float th = 0.5f * kPi * static_cast<float>(s) / static_cast<float>(steps);
        Vec3 out{-std::cos(th), std::sin(th), 0.f};
        Vec3 onLine = centre + out * bend;
        for (int k = 0; k <= segments; ++k) {
            float a = 2.f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            // `out` and z are both at right angles to the centre line, so this circle cuts the
            // pipe squarely and n is already of unit length.
            Vec3 n = out * std::cos(a) + Vec3{0, 0, 1} * std::sin(a);
            vertices.push_back({onLine + n * pipeRadius, n});
        }
    }
    const int row = segments + 1;
    for (int s = 0; s < steps; ++s)
        for (int k = 0; k < segments; ++k) {
            auto i0 = static_cast<uint16_t>(base + s * row + k), i1 = static_cast<uint16_t>(i0 + 1);
            auto i2 = static_cast<uint16_t>(i0 + row), i3 = static_cast<uint16_t>(i2 + 1);
            AddIndexedTriangle(i0, i1, i3);
            AddIndexedTriangle(i0, i3, i2);
        }
}

// Adds a side quad for each edge and a triangle at either end. The corners may go round in either
// direction.
void Mesh::AddExtrudedTriangle(Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 p[3] = {a, b, c};
    const Vec2 mid{(a.x + b.x + c.x) / 3.f, (a.y + b.y + c.y) / 3.f};
    for (int i = 0; i < 3; ++i) {
        Vec2 u = p[i], v = p[(i + 1) % 3];
        Vec3 out = Vec3{v.y - u.y, u.x - v.x, 0}.Normalized();
        // The centroid lies inside the triangle, so the normal has to point away from it. For the
        // wedge's bottom edge `out` is (0, -1) and the centroid's y is about -0.17; the dot
        // product is positive and the normal is kept.
        if (out.x * (u.x - mid.x) + out.y * (u.y - mid.y) < 0.f) out = out * -1.f;
        AddQuad({u.x, u.y, -0.5f}, {v.x, v.y, -0.5f}, {v.x, v.y, 0.5f}, {u.x, u.y, 0.5f}, out);
    }
    for (float z : {0.5f, -0.5f})
        AddTriangle({a.x, a.y, z}, {b.x, b.y, z}, {c.x, c.y, z}, {0, 0, z > 0 ? 1.f : -1.f});
}

// The corners must follow the outline in one direction or the other, since the quad is split along
// a-c. Only a, b and c decide the winding, so these three must span an area; d may coincide with
// a, as it does in a disc from AddRing.
void Mesh::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    auto base = static_cast<uint16_t>(vertices.size());
    for (Vec3 p : {a, b, c, d}) vertices.push_back({p, normal});
    // Keep the winding rule whatever order the caller listed the corners in.
    bool along = Vec3::Dot(Vec3::Cross(b - a, c - a), normal) >= 0.f;
    if (along)
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                       uint16_t(base + 3)});
    else
        indices.insert(indices.end(), {base, uint16_t(base + 2), uint16_t(base + 1), base, uint16_t(base + 3),
                                       uint16_t(base + 2)});
}

void Mesh::AddBox() {
    const float h = 0.5f;
    // One face per axis direction; the corners go round the face.
    for (int axis = 0; axis < 3; ++axis)
        for (float sgn : {1.f, -1.f}) {
            Vec3 n{}, u{}, v{};
            float* nf = &n.x;
            nf[axis] = sgn;
            float* uf = &u.x;
            // u and v are the two axes after `axis`, going round: for z they are x and y. u x v
            // therefore points along the positive axis, and on the negative faces AddQuad reverses
            // the order.
            uf[(axis + 1) % 3] = 1.f;
            float* vf = &v.x;
            vf[(axis + 2) % 3] = 1.f;
            Vec3 c = n * h;
            AddQuad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
}

void Mesh::AddPlane() { AddQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}); }

// Rows run from pole to pole with half as many rings as segments: 24 segments give 12 rings and 13
// rows of 25 vertices.
void Mesh::AddSphere(int segments) {
    int rings = std::max(2, segments / 2);
    auto base = static_cast<uint16_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float th = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vec3 n{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            vertices.push_back({n * 0.5f, n});
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The orders used below already wind outwards with this layout, so this method does
            // not test the winding. Changing the direction of either angle would turn the sphere
            // inside out.
            auto i0 = static_cast<uint16_t>(base + r * row + s);
            auto i1 = static_cast<uint16_t>(i0 + 1);
            auto i2 = static_cast<uint16_t>(i0 + row);
            auto i3 = static_cast<uint16_t>(i2 + 1);
            // Degenerate triangles at the poles are left out.
            if (r != 0) indices.insert(indices.end(), {i0, i1, i2});
            // On the last ring i2 and i3 are both at the bottom pole.
            if (r != rings - 1) indices.insert(indices.end(), {i1, i3, i2});
        }
}

// Does not use AddQuad, which gives all four corners one normal. Here each corner takes the normal
// of its own angle, so neighbouring facets shade smoothly although they share no vertices.
void Mesh::AddWall(int segments, float r, bool outward) {
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = 2.f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        float sign = outward ? 1.f : -1.f;
        auto base = static_cast<uint16_t>(vertices.size());
        vertices.push_back({{d0.x * r, -0.5f, d0.z * r}, d0 * sign});
        vertices.push_back({{d1.x * r, -0.5f, d1.z * r}, d1 * sign});
        vertices.push_back({{d1.x * r, 0.5f, d1.z * r}, d1 * sign});
        vertices.push_back({{d0.x * r, 0.5f, d0.z * r}, d0 * sign});
        // Smooth normals: test the winding against the facet's middle direction.
        Vec3 mid = (d0 + d1).Normalized() * sign;
        Vec3 a = vertices[base].position, b = vertices[base + 1].position, c = vertices[base + 2].position;
        bool along = Vec3::Dot(Vec3::Cross(b - a, c - a), mid) >= 0.f;
        if (along)
            indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                                           uint16_t(base + 3)});
        else
            indices.insert(indices.end(), {base, uint16_t(base + 2), uint16_t(base + 1), base, uint16_t(base + 3),
                                           uint16_t(base + 2)});
    }
}

void Mesh::AddRing(int segments, float rInner, float rOuter, float y, bool up) {
    Vec3 n{0, up ? 1.f : -1.f, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = 2.f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = 2.f * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 lift{0, y, 0};
        // The order matters when rInner is 0: the first and last corners then meet on the axis,
        // but the first three still span a triangle from which AddQuad can tell the winding. The
        // second triangle has no area and stays in the indices.
        AddQuad(d0 * rInner + lift, d0 * rOuter + lift, d1 * rOuter + lift, d1 * rInner + lift, n);
    }
}

}  // namespace engine
