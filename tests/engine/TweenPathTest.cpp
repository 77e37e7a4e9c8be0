// Path geometry: the Catmull-Rom curve and the constant-speed walk along it.
#include <cmath>

#include "TweenFixture.h"
#include "engine/tween/TweenPath.h"

using namespace engine;

namespace {

// The path (0,0) -> (5,5) -> (10,0) with mirrored end neighbours has, on its
// first segment, x = 5u and y = 5u + 5u^2 - 5u^3 (worked out from the
// Catmull-Rom basis with neighbours (-5,-5) and (10,0)).
float CurveY(float u) { return 5 * u + 5 * u * u - 5 * u * u * u; }

// Arc length of that first segment from 0 to u, by fine numeric integration.
double ArcLength(double u) {
    const int steps = 20000;
    double len = 0, px = 0, py = 0;
    for (int i = 1; i <= steps; ++i) {
        double v = u * i / steps;
        double x = 5 * v, y = 5 * v + 5 * v * v - 5 * v * v * v;
        len += std::hypot(x - px, y - py);
        px = x;
        py = y;
    }
    return len;
}

class TweenPathTest : public TweenFixture {};

TEST_F(TweenPathTest, CatmullRomQuarterTimeIsOnTheCurveAtAQuarterOfItsLength) {
    GameObject* g = Make("g");
    Tween::Path(g->transform(), {{5, 5, 0}, {10, 0, 0}}, 2, PathType::CatmullRom, 10).SetEase(Ease::Linear);
    Run(0.5f);
    const Vec3 p = g->transform()->position();
    const float u = p.x / 5;
    ASSERT_GT(u, 0.f);
    ASSERT_LT(u, 1.f);
    EXPECT_NEAR(p.y, CurveY(u), 1e-4f);  // on the curve ...
    EXPECT_GT(p.y - p.x, 0.1f);          // ... which bulges above the straight leg
    const double total = 2 * ArcLength(1.0);
    EXPECT_NEAR(ArcLength(u) / total, 0.25, 0.005);  // constant speed: a quarter of the length
}

TEST_F(TweenPathTest, DoubledWaypointsNeitherStallNorBreakTheCurve) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameObject* g = Make("g");
        Tween::Path(g->transform(), {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, 1, type).SetEase(Ease::Linear);
        for (int i = 0; i < 16; ++i) {
            scene.Frame(1.0 / 16);
            const Vec3 p = g->transform()->position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        ExpectNear(g->transform()->position(), {10, 0, 0});
        GameObject::Destroy(g);
    }
}

TEST(TweenPathGeometry, LinearPathIsWalkedByLength) {
    TweenPath path;
    path.Build({0, 0, 0}, {{3, 0, 0}, {3, 4, 0}, {3, 4, 3}}, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(path.length(), 10.f);
    struct Row {
        float fraction;
        Vec3 expected;
    };
    for (Row r : {Row{0.f, {0, 0, 0}}, Row{0.2f, {2, 0, 0}}, Row{0.5f, {3, 2, 0}}, Row{0.85f, {3, 4, 1.5f}},
                  Row{1.f, {3, 4, 3}}}) {
        SCOPED_TRACE(r.fraction);
        ExpectNear(path.Evaluate(r.fraction), r.expected);
    }
}

TEST(TweenPathGeometry, CatmullRomPassesThroughEveryPoint) {
    TweenPath path;
    const std::vector<Vec3> pts = {{2, 1, 0}, {4, -1, 2}, {7, 3, 1}};
    path.Build({0, 0, 0}, pts, PathType::CatmullRom, 10);
    ExpectNear(path.SegmentPoint(0, 0.f), {0, 0, 0});
    for (size_t i = 0; i < pts.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(path.SegmentPoint(i, 1.f), pts[i]);
    }
    // A straight, evenly spaced path stays straight and even.
    path.Build({0, 0, 0}, {{1, 1, 0}, {2, 2, 0}}, PathType::CatmullRom, 10);
    ExpectNear(path.Evaluate(0.25f), {0.5f, 0.5f, 0});
}

}  // namespace
