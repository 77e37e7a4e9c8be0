#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

Mesh Mesh::Build(const MeshShape& requested) {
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
            float inner = 0.5f * static_cast<float>(shape.innerPermille) / 1000.f;
            m.AddWall(shape.segments, 0.5f, true);
            if (inner > 0.f) m.AddWall(shape.segments, inner, false);
            m.AddRing(shape.segments, inner, 0.5f, 0.5f, true);
            m.AddRing(shape.segments, inner, 0.5f, -0.5f, false);
            break;
        }
    }
    return m;
}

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
            uf[(axis + 1) % 3] = 1.f;
            float* vf = &v.x;
            vf[(axis + 2) % 3] = 1.f;
            Vec3 c = n * h;
            AddQuad(c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
        }
}

void Mesh::AddPlane() { AddQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}); }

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
            auto i0 = static_cast<uint16_t>(base + r * row + s);
            auto i1 = static_cast<uint16_t>(i0 + 1);
            auto i2 = static_cast<uint16_t>(i0 + row);
            auto i3 = static_cast<uint16_t>(i2 + 1);
            // Degenerate triangles at the poles are left out.
            if (r != 0) indices.insert(indices.end(), {i0, i1, i2});
            if (r != rings - 1) indices.insert(indices.end(), {i1, i3, i2});
        }
}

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
        AddQuad(d0 * rInner + lift, d0 * rOuter + lift, d1 * rOuter + lift, d1 * rInner + lift, n);
    }
}

}  // namespace engine
