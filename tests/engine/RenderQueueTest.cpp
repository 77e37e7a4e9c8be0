/*
 * Builds small scenes and checks what RenderQueue::Collect gathers from them: mesh items with
 * their placement and colours, blob shadows, cameras, one light and the particle systems worth
 * drawing. Each test fills the fixture's scene, calls Collect and then reads the queue's lists. A
 * test that changes the scene afterwards collects again before it reads.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/TemplateLoader.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

class RenderQueueTest : public ::testing::Test {
protected:
    // The scene owns the object, and the returned pointer is only for further set-up. With no
    // parent the object becomes a root; the default colour is opaque white, so the shape counts as
    // visible.
    GameObject* Shape(const char* name, ShapeKind kind, GameObject* parent = nullptr, Color color = {1, 1, 1, 1}) {
        GameObject* g = scene.CreateObject(name, parent);
        g->AddComponent<MeshFilter>()->SetShape(kind);
        g->AddComponent<MeshRenderer>()->color = color;
        return g;
    }
    // The nine floats are stored column by column, so (1, 0, 0) gives k[0], k[1], k[2]. The result
    // is not normalised: use its direction, not its length.
    Vec3 Normal(const RenderQueue::MeshItem& m, Vec3 n) {
        const float* k = m.normal;
        return Vec3{k[0] * n.x + k[3] * n.y + k[6] * n.z, k[1] * n.x + k[4] * n.y + k[7] * n.z,
                    k[2] * n.x + k[5] * n.y + k[8] * n.z};
    }
    Scene scene;
    RenderQueue queue;
};

TEST_F(RenderQueueTest, TakesWhatIsVisibleWithItsWorldPlacement) {
    GameObject* row = scene.CreateObject("Row");
    row->transform()->localPosition = {30, 43, 0};
    row->transform()->localScale = {2, 2, 2};
    GameObject* pipe = Shape("Pipe", ShapeKind::Tube, row);
    pipe->transform()->localPosition = {1, 0, 0};
    pipe->GetComponent<MeshFilter>()->size = {0.5f, 3, 0.5f};
    pipe->GetComponent<MeshFilter>()->offset = {0, 0.5f, 0};
    // Four ways to be left out: an inactive object, a disabled renderer, an alpha of zero, and a
    // filter with no renderer beside it.
    Shape("Hidden", ShapeKind::Box)->SetActive(false);
    Shape("Off", ShapeKind::Box)->GetComponent<MeshRenderer>()->SetEnabled(false);
    Shape("Clear", ShapeKind::Box, nullptr, {1, 1, 1, 0});
    scene.CreateObject("NoRenderer")->AddComponent<MeshFilter>();

    queue.Collect(scene);
    ASSERT_EQ(queue.meshes().size(), 1u);
    const auto& m = queue.meshes()[0];
    EXPECT_EQ(m.shape.kind, ShapeKind::Tube);
    // The top of the unit shape: offset, then size, then the hierarchy.
    Vec3 top = m.model.MultiplyPoint({0, 0.5f, 0});
    // The local top is at y = 0.5 * 3 + 0.5 = 2. The row's scale of 2 puts the pipe at (32, 43, 0)
    // and its top at (32, 47, 0).
    Vec3 expected = pipe->transform()->TransformPoint({0, 0.5f * 3 + 0.5f, 0});
    EXPECT_NEAR(Vec3::Distance(top, expected), 0.f, 1e-4f);
}

TEST_F(RenderQueueTest, CarriesTheGradientAndGlossOfEachShape) {
    // Giving colorTop in a template turns the gradient on; assigning the field from code, as for
    // the plain box below, does not.
    auto tank = TemplateLoader::Build(nlohmann::json::parse(R"({
        "name": "Tank",
        "components": [{"type": "MeshFilter", "shape": "capsule"},
                       {"type": "MeshRenderer", "color": "#204080", "colorTop": "#80C0FF", "gloss": 0.5}]})"),
                                      "World/Test");
    auto* r = tank->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r->gradient);
    // Half way up: half way between the two colours.
    Color mid = r->ColorAt(0.5f);
    // Red: (32 + 128) / 2 = 80, or about 0.314 once divided by 255.
    EXPECT_NEAR(mid.r, (0x20 + 0x80) / 2.f / 255.f, 1e-3f);
    EXPECT_NEAR(mid.b, (0x80 + 0xFF) / 2.f / 255.f, 1e-3f);
    // Collect sees only what the scene holds, so the tank is handed over first; the local variable
    // is moved from and must not be used again.
    scene.Adopt(std::move(tank), nullptr);
    GameObject* plain = Shape("Plain", ShapeKind::Box, nullptr, {0.9f, 0.2f, 0.1f, 1});
    plain->GetComponent<MeshRenderer>()->colorTop = {0, 1, 0, 1};  // set without asking for the gradient
    plain->GetComponent<MeshRenderer>()->occlusion = 3.f;          // beyond the range

    queue.Collect(scene);
    ASSERT_EQ(queue.meshes().size(), 2u);
    // Items are told apart by shape, because the queue groups them and need not keep creation
    // order.
    for (const auto& m : queue.meshes()) {
        if (m.shape.kind == ShapeKind::Capsule) {
            EXPECT_NEAR(m.colorTop.g, 0xC0 / 255.f, 1e-3f);
            EXPECT_NEAR(m.color.g, 0x40 / 255.f, 1e-3f);
            EXPECT_FLOAT_EQ(m.gloss, 0.5f);
            // The template sets no occlusion, so this is the component's default carried through.
            EXPECT_FLOAT_EQ(m.occlusion, 0.15f);
        } else {
            EXPECT_EQ(m.colorTop, m.color);  // one colour top to bottom
            EXPECT_FLOAT_EQ(m.gloss, 0.f);
            // The 3 set above is clamped to 1 by the time it reaches the item.
            EXPECT_FLOAT_EQ(m.occlusion, 1.f);
        }
    }
}

TEST_F(RenderQueueTest, BlobShadowsLieUnderTheirObjectsAndFollowTheirScale) {
    GameObject* row = scene.CreateObject("Row");
    row->transform()->localPosition = {30, 43, 0};
    GameObject* machine = Shape("Machine", ShapeKind::Box, row);
    machine->transform()->localPosition = {2, 1, 0};
    machine->transform()->localScale = {3, 2, 1.5f};
    machine->transform()->localRotation = Quat::Euler(0, 45, 0);
    auto* blob = machine->AddComponent<BlobShadow>();
    blob->size = {1.2f, 1.4f};
    blob->offset = {0, -1, 0};
    GameObject* faded = Shape("Faded", ShapeKind::Box, row);
    // A shadow with no opacity is dropped, although its object is itself visible.
    faded->AddComponent<BlobShadow>()->opacity = 0.f;
    GameObject* hidden = Shape("Hidden", ShapeKind::Box, row);
    hidden->AddComponent<BlobShadow>();
    hidden->SetActive(false);

    queue.Collect(scene);
    ASSERT_EQ(queue.shadows().size(), 1u);
    const auto& s = queue.shadows()[0];
    // Row plus machine gives (32, 44, 0), and the offset lowers it by 1. The machine's y scale of
    // 2 does not stretch the offset, or y would be 42.
    EXPECT_NEAR(Vec3::Distance(s.centre, Vec3{32, 43, 0}), 0.f, 1e-4f);
    EXPECT_NEAR(s.halfSize.x, 0.5f * 1.2f * 3, 1e-4f);
    // The shadow lies flat, so its second side follows the z scale: 0.5 * 1.4 * 1.5 = 1.05. The
    // height scale of 2 plays no part.
    EXPECT_NEAR(s.halfSize.y, 0.5f * 1.4f * 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(s.opacity, 0.45f);
}

TEST_F(RenderQueueTest, NormalsStayPerpendicularUnderStretching) {
    GameObject* g = Shape("Beam", ShapeKind::Box);
    g->transform()->localRotation = Quat::Euler(0, 0, 30);
    // Before the rotation this turns the edge (1, -1, 0) into (4, -1, 0). A normal stretched the
    // same way would be (4, 1, 0), with a dot product of 15; dividing by the scale gives (1/4, 1,
    // 0) and a dot product of 0.
    g->transform()->localScale = {4, 1, 1};
    queue.Collect(scene);
    const auto& m = queue.meshes()[0];
    // The face whose normal is (1, 1, 0) in the unit shape's space, along (1, -1, 0).
    Vec3 n = Normal(m, Vec3{1, 1, 0});
    Vec3 along = m.model.MultiplyVector(Vec3{1, -1, 0});
    EXPECT_NEAR(Vec3::Dot(n, along), 0.f, 1e-4f);
}

TEST_F(RenderQueueTest, GroupsOpaqueShapesAndPutsSeeThroughOnesLast) {
    Shape("a", ShapeKind::Sphere);
    Shape("glass", ShapeKind::Box, nullptr, {1, 1, 1, 0.5f});
    Shape("b", ShapeKind::Box);
    Shape("c", ShapeKind::Sphere);
    Shape("d", ShapeKind::Box);
    queue.Collect(scene);
    const auto& ms = queue.meshes();
    ASSERT_EQ(ms.size(), 5u);
    EXPECT_EQ(queue.opaqueCount(), 4u);
    int runs = 1;
    // Counts changes of shape between neighbours, starting at 1 for the first item. Sphere,
    // sphere, box, box makes 2 runs, while creation order would make 4.
    for (size_t i = 1; i < queue.opaqueCount(); ++i) runs += ms[i].shape != ms[i - 1].shape;
    EXPECT_EQ(runs, 2);  // one draw per shape
    EXPECT_TRUE(ms.back().transparent);
}

TEST_F(RenderQueueTest, OrdersCamerasAndTakesTheFirstLight) {
    // Created first, so its last place in the list cannot come from creation order.
    Camera* overlay = scene.CreateObject("Preview")->AddComponent<Camera>();
    overlay->overlay = true;
    Camera* late = scene.CreateObject("Late")->AddComponent<Camera>();
    late->depth = 5;
    Camera* early = scene.CreateObject("Early")->AddComponent<Camera>();
    early->depth = -1;
    queue.Collect(scene);
    ASSERT_EQ(queue.cameras().size(), 3u);
    EXPECT_EQ(queue.cameras()[0], early);
    EXPECT_EQ(queue.cameras()[1], late);
    EXPECT_EQ(queue.cameras()[2], overlay);

    // With no light in the scene, the queue has to report the defaults of LightInfo.
    RenderQueue::LightInfo defaults;
    EXPECT_EQ(queue.light().direction, defaults.direction);
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform()->localRotation = Quat::Euler(90, 0, 0);  // shining straight down
    sun->AddComponent<Light>()->intensity = 0.5f;
    // This one is not rotated, so a direction of -1 in y shows that the first light was taken.
    // Intensity is already multiplied into the colour.
    scene.CreateObject("Second")->AddComponent<Light>();
    queue.Collect(scene);
    EXPECT_NEAR(queue.light().direction.y, -1.f, 1e-5f);
    EXPECT_NEAR(queue.light().color.r, 0.5f, 1e-5f);
}

TEST_F(RenderQueueTest, ListsOnlyEffectsWithParticlesAndReusesItsStorage) {
    for (int i = 0; i < 50; ++i) Shape("s", i % 2 ? ShapeKind::Box : ShapeKind::Cylinder);
    auto* idle = scene.CreateObject("Idle")->AddComponent<ParticleSystem>();
    idle->Stop();
    auto* burst = scene.CreateObject("Burst")->AddComponent<ParticleSystem>();
    burst->Stop();
    burst->burstCount = 5;
    // No frame runs between this and Collect, so the burst must have its particles as soon as Play
    // returns.
    burst->Play();
    queue.Collect(scene);
    ASSERT_EQ(queue.particleSystems().size(), 1u);
    EXPECT_EQ(queue.particleSystems()[0], burst);

    const void* meshes = queue.meshes().data();
    const void* cameras = queue.cameras().data();
    // Collecting again must refill the same buffer: an unchanged pointer shows no reallocation,
    // and a size still at 50 shows that old items were cleared, not added to.
    for (int frame = 0; frame < 5; ++frame) queue.Collect(scene);
    EXPECT_EQ(queue.meshes().data(), meshes);
    EXPECT_EQ(queue.cameras().data(), cameras);
    EXPECT_EQ(queue.meshes().size(), 50u);
}

}  // namespace
