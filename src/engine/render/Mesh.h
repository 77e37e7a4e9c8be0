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

// Triangles of one shape, built in code (MeshShape lists the shapes). Every
// triangle (a, b, c) has Cross(b - a, c - a) along its vertices' normal.
// Curved surfaces have smooth normals; flat faces (box, wedge, prism, gear)
// their own face normal.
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
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal);
    // Triangles (i0, i1, i2) of vertices already added, wound along their normals; degenerate ones left out.
    void AddIndexedTriangle(uint16_t i0, uint16_t i1, uint16_t i2);
    // A surface of revolution about y through the profile points (radius,
    // height, radial and vertical normal part), listed from top to bottom.
    struct ProfilePoint {
        float r, y, nr, ny;
    };
    void AddRevolution(int segments, const ProfilePoint* profile, int count);
    void AddRoundedBox(float radius);
    void AddTorus(int segments, float holeFraction);
    void AddGear(int teeth, float rootFraction);
    void AddElbow(int segments, float pipeRadius);
    // A triangle in x-y run along z from -0.5 to 0.5.
    void AddExtrudedTriangle(Vec2 a, Vec2 b, Vec2 c);
};

}  // namespace engine
