/*
 * Builds meshes from shape descriptions and measures what comes out: extents, winding, enclosed
 * volume and where the vertices of a tube, gear and elbow lie. One parameterised test runs the
 * same checks over a table of shapes, whose expected volumes come from closed formulas and the
 * small helpers here; separate tests take the details the table can't express. The last two tests
 * follow a shape through the mesh cache, which must build equal shapes once, and from template
 * JSON into a MeshFilter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/TemplateLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshCache.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {

// Signed volume by the divergence theorem: only right when every triangle
// winds the same way round the solid.
double SignedVolume(const Mesh& m) {
    double v = 0;
    // Adding 2 to i, instead of subtracting it from the size, keeps the unsigned bound from
    // wrapping when there are no indices; the result is then 0.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        // Each triangle spans a tetrahedron with the origin, and this is its signed volume. What
        // lies outside the solid is counted once with each sign and cancels, so the origin need
        // not be inside. Winding every triangle the other way gives the same number negated.
        v += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
    }
    return v;
}

// Area of a regular n-gon with corners at distance r, as n triangles of r * r * sin(2 pi / n) / 2.
// For n = 4 and r = 0.5 that is 0.5, well below the circle's 0.785, which is why faceted solids
// are not compared with round formulas.
double PolygonArea(int n, double r) { return 0.5 * n * r * r * std::sin(2.0 * 3.14159265358979 / n); }

// Volume of a frustum of height 1 between two n-gons, from the two end areas and their geometric
// mean. With r1 = 0 it becomes a pyramid: for n = 4 and r0 = 0.5 it gives 0.5 / 3, about 0.167.
double ConeVolume(int n, double r0, double r1) {
    double a0 = PolygonArea(n, r0), a1 = PolygonArea(n, r1);
    return (a0 + a1 + std::sqrt(a0 * a1)) / 3.0;
}

constexpr double kPiD = 3.14159265358979;

// One row of the shape table. The defaults suit a closed shape that fills the unit box in x and z,
// so a row spells out only what differs. A volume of 0 skips the comparison but still leaves the
// sign check for closed solids.
struct ShapeCase {
    const char* label;
    MeshShape shape;
    double volume;  // of the faceted solid; 0: not checked
    double volumeTolerance = 1e-3;
    bool closed = true;     // open shapes (the elbow's ends) have no volume
    float halfX = 0.5f;     // half extents across x and z
    float halfZ = 0.5f;
    float extentTolerance = 1e-3f;
};

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, AreClosedConsistentlyWoundAndInsideTheUnitBox) {
    const ShapeCase& c = GetParam();
    Mesh m = Mesh::Build(c.shape);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex sets both corners.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : m.vertices) {
        EXPECT_NEAR(v.normal.Magnitude(), 1.f, 1e-4f);
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    EXPECT_NEAR(lo.x, -c.halfX, c.extentTolerance) << c.label;
    EXPECT_NEAR(hi.x, c.halfX, c.extentTolerance) << c.label;
    EXPECT_NEAR(lo.z, -c.halfZ, c.extentTolerance) << c.label;
    EXPECT_NEAR(hi.z, c.halfZ, c.extentTolerance) << c.label;
    // A plane lies flat at y = 0 and has no height; the other shapes must run from -0.5 to 0.5.
    EXPECT_NEAR(lo.y, c.shape.kind == ShapeKind::Plane ? 0.f : -0.5f, 1e-3f) << c.label;
    EXPECT_NEAR(hi.y - lo.y, c.shape.kind == ShapeKind::Plane ? 0.f : 1.f, 1e-3f);

    // Every face turns its front towards its normals.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &d = m.vertices[m.indices[i + 2]];
        // The cross product points to the side the winding makes the front. Summing the three
        // corner normals lets smooth-shaded faces pass, whose normals lean away from the face's
        // own.
        Vec3 n = Vec3::Cross(b.position - a.position, d.position - a.position);
        // The length is twice the triangle's area. A triangle without area has no usable
        // direction, so its dot product would say nothing.
        if (n.Magnitude() < 1e-7f) continue;  // degenerate centre wedge of a disc
        EXPECT_GT(Vec3::Dot(n, a.normal + b.normal + d.normal), 0.f) << c.label << " triangle " << i / 3;
    }
    if (c.volume > 0) {
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volumeTolerance) << c.label;
    }
    // Catches a closed solid wound inside out even when its row gives no volume, as with the
    // sphere and the gear.
    if (c.shape.kind != ShapeKind::Plane && c.closed) {
        EXPECT_GT(SignedVolume(m), 0.0) << c.label;
    }
}

// The numbers after the kind are segments, inner radius, top radius and rounding, the last three
// in thousandths. The radii are fractions of the outer radius 0.5: a tube with 600 has a bore of
// 0.3. The rounded box's 200 gives an edge radius of 0.1, so its volume is the 0.8 core (0.512),
// six face slabs (0.384), the quarter cylinders along the edges and one sphere from the corners.
// The capsule's 250 is the height of each cap, leaving a cylinder 0.5 high. The torus is an
// ellipse with half axes 0.125 and 0.5 swept round radius 0.375.
INSTANTIATE_TEST_SUITE_P(
    All, MeshShapes,
    ::testing::Values(ShapeCase{"box", {ShapeKind::Box}, 1.0},
                      ShapeCase{"cylinder", {ShapeKind::Cylinder, 24}, PolygonArea(24, 0.5)},
                      ShapeCase{"cylinder8", {ShapeKind::Cylinder, 8}, PolygonArea(8, 0.5)},
                      ShapeCase{"tube", {ShapeKind::Tube, 32, 600}, PolygonArea(32, 0.5) - PolygonArea(32, 0.3)},
                      ShapeCase{"solidTube", {ShapeKind::Tube, 16, 0}, PolygonArea(16, 0.5)},
                      ShapeCase{"sphere", {ShapeKind::Sphere, 64}, 0.0},
                      ShapeCase{"plane", {ShapeKind::Plane}, 0.0},
                      ShapeCase{"cone", {ShapeKind::Cone, 24}, ConeVolume(24, 0.5, 0.0)},
                      ShapeCase{"frustum", {ShapeKind::Cone, 24, 0, 500}, ConeVolume(24, 0.5, 0.25)},
                      ShapeCase{"pyramid", {ShapeKind::Cone, 4}, ConeVolume(4, 0.5, 0.0)},
                      ShapeCase{"wedge", {ShapeKind::Wedge}, 0.5},
                      ShapeCase{"prism", {ShapeKind::Prism}, 0.5},
                      // Rounded solids: against the round volume, less what the facets cut off.
                      ShapeCase{"roundedbox", {ShapeKind::RoundedBox, 0, 0, 0, 200},
                                0.512 + 0.384 + 0.024 * kPiD + 0.004 / 3.0 * kPiD, 0.006},
                      ShapeCase{"torus", {ShapeKind::Torus, 48, 500}, 2 * kPiD * 0.375 * kPiD * 0.125 * 0.5, 0.012},
                      ShapeCase{"capsule", {ShapeKind::Capsule, 48, 0, 0, 250},
                                kPiD * 0.25 * 0.5 + 4.0 / 3.0 * kPiD * 0.25 * 0.25, 0.012},
                      ShapeCase{"dome", {ShapeKind::Dome, 48}, 2.0 / 3.0 * kPiD * 0.25, 0.012},
                      ShapeCase{"gear", {ShapeKind::Gear, 12, 780}, 0.0, 1e-3, true, 0.5f, 0.5f, 0.01f},
                      ShapeCase{"elbow", {ShapeKind::Elbow, 24, 0, 0, 250}, 0.0, 1e-3, false, 0.5f, 0.25f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MeshTest, SphereApproachesTheRoundVolume) {
    // The faceted volume grows towards 4/3 pi r^3 with more facets.
    double coarse = SignedVolume(Mesh::Build({ShapeKind::Sphere, 12}));
    double fine = SignedVolume(Mesh::Build({ShapeKind::Sphere, 96}));
    // Radius 0.5 cubed is 0.125, which makes about 0.5236.
    const double round = 4.0 / 3.0 * 3.14159265358979 * 0.125;
    EXPECT_LT(coarse, fine);
    EXPECT_NEAR(fine, round, 0.004);
}

TEST(MeshTest, TubeKeepsItsBoreOpen) {
    Mesh m = Mesh::Build({ShapeKind::Tube, 20, 500});
    int innerWall = 0;
    for (const MeshVertex& v : m.vertices) {
        float r = std::sqrt(v.position.x * v.position.x + v.position.z * v.position.z);
        // An inner radius of 500 thousandths of 0.5 is 0.25, and no vertex may lie closer to the
        // axis, or a cap would cover the hole.
        EXPECT_GE(r, 0.25f - 1e-4f);
        // The caps also have vertices at the bore's radius, but theirs point up or down. Asking
        // for a level normal leaves just the wall.
        if (std::fabs(r - 0.25f) < 1e-4f && std::fabs(v.normal.y) < 1e-4f) {
            ++innerWall;
            // The bore's wall faces the axis.
            EXPECT_LT(v.normal.x * v.position.x + v.normal.z * v.position.z, 0.f);
        }
    }
    // Each of the 20 segments has a wall quad with four vertices of its own.
    EXPECT_EQ(innerWall, 20 * 4);
}

TEST(MeshTest, GearHasItsTeethBetweenRootAndTip) {
    Mesh m = Mesh::Build({ShapeKind::Gear, 10, 600});
    int tips = 0, roots = 0;
    for (const MeshVertex& v : m.vertices) {
        float r = std::sqrt(v.position.x * v.position.x + v.position.z * v.position.z);
        if (r < 1e-5f) continue;  // the caps' centre
        // The root radius is 600 thousandths of 0.5, so 0.3. Vertices may lie on the two radii but
        // not between them.
        EXPECT_TRUE(std::fabs(r - 0.5f) < 1e-4f || std::fabs(r - 0.3f) < 1e-4f) << r;
        (r > 0.4f ? tips : roots)++;
    }
    // Each tooth: two tip and two root corners, each in the two wall quads
    // beside it (top and bottom) and in the two cap triangles on either cap.
    EXPECT_EQ(tips, roots);
    // Eight copies of each corner, four from the walls and four from the caps, make 160 tip
    // vertices.
    EXPECT_EQ(tips, 10 * 2 * 8);
}

TEST(MeshTest, ElbowEndsOnTheBottomAndRightFaces) {
    // A rounding of 200 gives the pipe a radius of 0.2. Its openings touch the box's sides, so
    // their centres lie at x = -0.5 + 0.2 = -0.3 on the bottom and y = 0.5 - 0.2 = 0.3 on the
    // right.
    Mesh m = Mesh::Build({ShapeKind::Elbow, 16, 0, 0, 200});
    int bottom = 0, right = 0;
    for (const MeshVertex& v : m.vertices) {
        if (std::fabs(v.position.y + 0.5f) < 1e-4f) {
            ++bottom;
            EXPECT_NEAR(v.normal.y, 0.f, 1e-4f);  // the end's rim runs round the opening
            EXPECT_NEAR(std::hypot(v.position.x + 0.3f, v.position.z), 0.2f, 1e-4f);
        }
        if (std::fabs(v.position.x - 0.5f) < 1e-4f) {
            ++right;
            EXPECT_NEAR(std::hypot(v.position.y - 0.3f, v.position.z), 0.2f, 1e-4f);
        }
    }
    // One more than the 16 segments, as a ring has when its seam is stored at both ends.
    EXPECT_EQ(bottom, 17);
    EXPECT_EQ(right, 17);
}

TEST(MeshTest, PlaneFacesUp) {
    Mesh m = Mesh::Build({ShapeKind::Plane});
    EXPECT_EQ(m.triangleCount(), 2u);
    for (const MeshVertex& v : m.vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
}

// The build counter runs on through the whole test, so each expected count is the one before plus
// a single new mesh. Comparing addresses shows that the second request returns the same object and
// not an equal copy.
TEST(MeshCacheTest, BuildsEachDistinctShapeOnce) {
    MeshCache cache;
    const Mesh& a = cache.Get({ShapeKind::Cylinder, 24});
    const Mesh& b = cache.Get({ShapeKind::Cylinder, 24});
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(cache.builds(), 1);
    cache.Get({ShapeKind::Cylinder, 32});
    EXPECT_EQ(cache.builds(), 2);
    // Settings that do not shape a box do not make another box.
    cache.Get({ShapeKind::Box, 24, 700});
    cache.Get({ShapeKind::Box, 8, 100});
    EXPECT_EQ(cache.builds(), 3);
    // Out-of-range facet counts clamp to the same mesh.
    cache.Get({ShapeKind::Sphere, 1000});
    cache.Get({ShapeKind::Sphere, 128});
    EXPECT_EQ(cache.builds(), 4);
}

TEST(MeshFilterTest, TemplatesNameTheShape) {
    auto root = TemplateLoader::Build(nlohmann::json::parse(R"({
        "name": "Pipe",
        "components": [{"type": "MeshFilter", "shape": "tube", "innerRadius": 0.8, "segments": 12,
                        "size": [0.5, 4, 0.5]},
                       {"type": "MeshRenderer", "color": "#336699"}]})"),
                                      "World/Test");
    auto* f = root->GetComponent<MeshFilter>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->shape.kind, ShapeKind::Tube);
    // Fractions from the template are held as whole thousandths, which lets shapes be compared
    // exactly.
    EXPECT_EQ(f->shape.innerPermille, 800);
    EXPECT_EQ(f->shape.segments, 12);
    EXPECT_EQ(f->size, (Vec3{0.5f, 4, 0.5f}));

    struct FieldCase {
        const char* json;
        MeshShape expected;  // after normalising
    };
    const FieldCase cases[] = {
        {R"({"shape": "cone", "topRadius": 0.4})", {ShapeKind::Cone, 24, 0, 400, 0}},
        {R"({"shape": "roundedbox", "round": 0.3})", {ShapeKind::RoundedBox, 0, 0, 0, 300}},
        // A gear brings its own teeth and root unless the template names them.
        {R"({"shape": "gear"})", {ShapeKind::Gear, 12, 780, 0, 0}},
        {R"({"shape": "gear", "segments": 20, "innerRadius": 0.6})", {ShapeKind::Gear, 20, 600, 0, 0}},
        {R"({"shape": "torus"})", {ShapeKind::Torus, 24, 500, 0, 0}},
        {R"({"shape": "capsule"})", {ShapeKind::Capsule, 24, 0, 0, 250}},
        {R"({"shape": "elbow", "round": 0.2})", {ShapeKind::Elbow, 24, 0, 0, 200}},
        {R"({"shape": "wedge", "segments": 7})", {ShapeKind::Wedge, 0, 0, 0, 0}},
    };
    // The comparison uses the normalised shape because the raw one may still carry settings its
    // kind ignores: the wedge's 7 segments become 0. Where a template is silent, the kind's own
    // defaults show, such as 24 segments for a cone.
    for (const FieldCase& c : cases) {
        auto json = nlohmann::json::parse(c.json);
        json["type"] = "MeshFilter";
        // The inner braces hold an object, not a key and value, so the JSON library makes them an
        // array of one component.
        auto obj = TemplateLoader::Build(nlohmann::json{{"components", {json}}}, "World/Shape");
        EXPECT_EQ(obj->GetComponent<MeshFilter>()->shape.Normalized(), c.expected) << c.json;
    }

    try {
        TemplateLoader::Build(nlohmann::json::parse(R"({"components": [{"type": "MeshFilter", "shape": "cube"}]})"),
                              "World/Bad");
        FAIL() << "an unknown shape must not load";
    } catch (const TemplateError& e) {
        // The message must name both the field and the rejected value, so that a template's writer
        // can find the mistake.
        EXPECT_NE(std::string(e.what()).find("'shape'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("cube"), std::string::npos) << e.what();
    }
}

}  // namespace
