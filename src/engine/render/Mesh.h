#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/render/MeshShape.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// Triangles of one shape, built in code. Every triangle (a, b, c) has
// Cross(b - a, c - a) along its vertices' normal.
class Mesh {
public:
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    static Mesh Build(const MeshShape& shape);

    size_t triangleCount() const { return indices.size() / 3; }

private:
    void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
    void AddBox();
    void AddPlane();
    void AddSphere(int segments);
    // Side wall of radius r between y = -0.5 and 0.5; `outward` false faces the axis.
    void AddWall(int segments, float r, bool outward);
    // Flat ring (or disc when rInner is 0) at height y facing up (+y) or down.
    void AddRing(int segments, float rInner, float rOuter, float y, bool up);
};

}  // namespace engine
