/*
 * Checks that a camera's mappings between screen and world agree with plain trigonometry, with
 * each other and with its matrices. Screen points carry pixels in x and y and the view distance in
 * z, and most tests send a point out and bring it back. The aspect comes from the static Screen
 * size, which the fixture sets before each test and puts back afterwards. The remaining tests
 * cover how the main camera is chosen and the matrix arithmetic behind the projections.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Mat4.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A portrait window and the world camera of a factory: at row height,
// looking along +z at the factory plane.
class CameraTest : public ::testing::Test {
protected:
    // With the camera at z = -30, a screen point at distance 30 lands on the plane z = 0, which
    // keeps the expected values below simple.
    void SetUp() override {
        Screen::width = 450;
        Screen::height = 800;
        GameObject* g = scene.CreateObject("Main Camera");
        g->transform()->localPosition = {0, 56, -30};
        cam = g->AddComponent<Camera>();
        cam->fieldOfView = 60.f;
        cam->nearClipPlane = 0.3f;
        cam->isMain = true;
    }
    // The screen size is static and outlives the fixture, so without this later tests would run
    // with a 450 x 800 window.
    void TearDown() override {
        Screen::width = Screen::kReferenceWidth;
        Screen::height = Screen::kReferenceHeight;
    }
    Scene scene;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenPointsMapOntoTheViewAtTheirDistance) {
    // The field of view is vertical, so half of its 60 degrees gives the half height: tan 30 =
    // 0.577, or 17.32 at distance 30. The half width follows from the aspect: 0.577 x 0.5625 =
    // 0.325.
    const float halfH = std::tan(30.f * kDeg2Rad);  // per unit of distance
    const float halfW = halfH * 450.f / 800.f;
    struct Case {
        Vec3 screen;
        Vec3 world;
    } cases[] = {
        {{225, 400, 30}, {0, 56, 0}},                             // centre: straight ahead
        {{225, 800, 30}, {0, 56 + 30 * halfH, 0}},                // top edge
        {{225, 0, 30}, {0, 56 - 30 * halfH, 0}},                  // bottom edge (origin is bottom-left)
        {{450, 400, 10}, {10 * halfW, 56, -20}},                  // right edge, nearer
        {{0, 0, 0.3f}, {-0.3f * halfW, 56 - 0.3f * halfH, -29.7f}},  // corner of the near plane
    };
    for (const auto& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.01f);  // pixels
    }
}

TEST_F(CameraTest, RoundTripsThroughARotatedAndOffsetViewport) {
    cam->transform()->localRotation = Quat::Euler(35.f, -20.f, 10.f);
    // Origin and size are fractions of the screen. Here the viewport covers x from 112.5 to 337.5
    // and y from 80 to 560, so the first sample is its lower left corner and its centre is (225,
    // 320).
    cam->viewportOrigin = {0.25f, 0.1f};
    cam->viewportSize = {0.5f, 0.6f};
    for (Vec3 s : {Vec3{112.5f, 80, 5}, Vec3{300, 500, 42}, Vec3{150, 200, 0.3f}}) {
        Vec3 w = cam->ScreenToWorldPoint(s);
        ExpectNear(cam->WorldToScreenPoint(w), s, 5e-3f);
        // z is the distance along the view direction, not the straight-line distance.
        Vec3 forward = cam->transform()->rotation() * Vec3::Forward();
        EXPECT_NEAR(Vec3::Dot(w - cam->transform()->position(), forward), s.z, 1e-3f);
    }
    // The centre of the viewport looks straight ahead.
    Vec3 centre = cam->ScreenToWorldPoint({225, 320, 8});
    ExpectNear(centre, cam->transform()->position() + cam->transform()->rotation() * Vec3{0, 0, 8});
}

TEST_F(CameraTest, ADragAtTheNearPlaneMovesByTheNearPlaneHeightPerScreenHeight) {
    // The world camera scrolls by the difference of two touches projected at the near plane.
    Vec3 a = cam->ScreenToWorldPoint({200, 100, cam->nearClipPlane});
    // The touches are 800 pixels apart, one full screen height, and the second lies above the
    // window's top edge. The mapping must therefore extend past the screen without clamping; the
    // expected move is 2 x 0.3 x 0.577 = 0.346.
    Vec3 b = cam->ScreenToWorldPoint({200, 900, cam->nearClipPlane});
    EXPECT_NEAR(b.y - a.y, 2.f * 0.3f * std::tan(30.f * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(b.x - a.x, 0.f, 1e-6f);
}

TEST_F(CameraTest, MatricesAgreeWithThePointMappings) {
    cam->transform()->localRotation = Quat::Euler(10.f, 25.f, 0.f);
    // The view matrix stands on the right because it applies first, taking world points to camera
    // space before the projection.
    Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (Vec3 s : {Vec3{10, 20, 1}, Vec3{440, 790, 50}, Vec3{225, 400, cam->nearClipPlane}}) {
        Vec3 w = cam->ScreenToWorldPoint(s);
        Vec3 ndc = viewProj.MultiplyPoint(w);
        // Maps the -1 to 1 range back to pixels: 0 becomes 225, the middle of the 450 wide window.
        EXPECT_NEAR((ndc.x + 1.f) * 0.5f * 450.f, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1.f) * 0.5f * 800.f, s.y, 0.05f);
    }
    // Depth: the near plane maps to -1, the far plane to +1.
    Vec3 forward = cam->transform()->rotation() * Vec3::Forward();
    Vec3 origin = cam->transform()->position();
    EXPECT_NEAR(viewProj.MultiplyPoint(origin + forward * cam->nearClipPlane).z, -1.f, 1e-3f);
    EXPECT_NEAR(viewProj.MultiplyPoint(origin + forward * cam->farClipPlane).z, 1.f, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Vec3 right = cam->ScreenToWorldPoint({450, 400, 1});
    Screen::width = 800;  // landscape now
    Vec3 wider = cam->ScreenToWorldPoint({800, 400, 1});
    // The camera sits at x = 0, so each x is the half width at distance 1. The vertical field of
    // view stays fixed while the aspect goes from 0.5625 to 1, so the half width grows from 0.325
    // to 0.577, a factor of 1.78.
    EXPECT_NEAR(wider.x / right.x, (800.f / 800.f) / (450.f / 800.f), 1e-3f);
}

TEST(CameraMainTest, PrefersTheFlaggedCameraAndSkipsInactiveOnes) {
    Scene scene;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* stage = scene.CreateObject("PreviewStage");
    Camera* preview = stage->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), preview);  // nothing flagged: the first active one

    GameObject* world = scene.CreateObject("World");
    // The flagged camera hangs below World, so switching off the parent alone must be enough to
    // rule it out.
    Camera* main = scene.CreateObject("Main Camera", world)->AddComponent<Camera>();
    main->isMain = true;
    EXPECT_EQ(Camera::main(), main);

    world->SetActive(false);
    EXPECT_EQ(Camera::main(), preview);
    world->SetActive(true);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::main(), preview);
    main->SetEnabled(true);
    GameObject::Destroy(main->gameObject());
    // No frame runs after Destroy, so the destroyed camera must drop out of the choice at once.
    EXPECT_EQ(Camera::main(), preview);
}

TEST(Mat4Test, InverseUndoesTransformsAndProjections) {
    Mat4 trs = Mat4::TRS({3, -2, 7}, Quat::Euler(20, 45, -70), {2, 0.5f, 3});
    Mat4 proj = Mat4::Perspective(60.f, 0.5625f, 0.3f, 1000.f);
    // The scales are all nonzero and the near and far planes differ, so each matrix has an
    // inverse. The product also covers a projection mixed with rotation and uneven scale.
    for (const Mat4& m : {trs, proj, proj * trs}) {
        Mat4 id = m * m.Inverse();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.at(r, c), r == c ? 1.f : 0.f, 1e-4f) << r << "," << c;
    }
}

TEST(Mat4Test, TrsMatchesTheTransformHierarchy) {
    Scene scene;
    GameObject* parent = scene.CreateObject("Parent");
    parent->transform()->localPosition = {10, 0, -4};
    parent->transform()->localRotation = Quat::Euler(0, 90, 30);
    parent->transform()->localScale = {2, 1, 0.5f};
    GameObject* child = scene.CreateObject("Child", parent);
    child->transform()->localPosition = {1, 2, 3};
    child->transform()->localRotation = Quat::Euler(15, 0, 0);
    child->transform()->localScale = {1, 3, 1};
    auto local = [](const Transform* t) { return Mat4::TRS(t->localPosition, t->localRotation, t->localScale); };
    // The child's matrix applies first, then the parent's. The child's origin (1, 2, 3) is scaled
    // by the parent to (2, 2, 1.5), then rotated, then moved by (10, 0, -4). Uneven parent scale
    // over a rotated child shears, so merging the scales into one would not match.
    Mat4 world = local(parent->transform()) * local(child->transform());
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, -1, 2}, Vec3{-3, 4, 0.5f}})
        ExpectNear(world.MultiplyPoint(p), child->transform()->TransformPoint(p));
}

}  // namespace
