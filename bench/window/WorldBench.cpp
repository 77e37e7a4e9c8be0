// The world's frame: a factory of ten rows (100 static shapes, blob
// shadows, smoking chimneys, a sky) with 100 products moving every frame,
// against a frame that only clears and presents, measured interleaved in the
// same run on the same window.
#include "WorldBench.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "HeapCounter.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sky.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/Screen.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Builds one shape as a child of parent, with pos read in the parent's space, and returns the
// object so the caller can chain a shadow or a rotation onto it.
GameObject* Part(Scene& s, GameObject* parent, ShapeKind kind, Vec3 pos, Vec3 size, Color bottom, Color top) {
    GameObject* g = s.CreateObject("part", parent);
    g->transform()->localPosition = pos;
    auto* f = g->AddComponent<MeshFilter>();
    f->SetShape(kind);
    f->size = size;
    g->AddComponent<MeshRenderer>()->SetGradient(bottom, top);
    return g;
}

// Keeps bare pointers to transforms that live in the scene given to Build, so that scene must
// outlive every call to Move.
struct World {
    std::vector<Transform*> products;
    float t = 0.f;

    void Build(Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->transform()->localPosition = {0, 20, -34};
        auto* camera = cam->AddComponent<Camera>();
        camera->isMain = true;
        camera->fieldOfView = 50;
        cam->AddComponent<Sky>();
        GameObject* sun = s.CreateObject("Sun");
        sun->transform()->localRotation = Quat::Euler(40, 30, 0);
        sun->AddComponent<Light>();
        const Color grey{0.5f, 0.55f, 0.65f, 1}, pale{0.85f, 0.88f, 0.95f, 1}, gold{0.96f, 0.73f, 0.23f, 1};
        for (int r = 0; r < 10; ++r) {
            GameObject* row = s.CreateObject("row");
            // Rows stand 8 units apart, from y = 43 for row 0 down to y = 43 - 72 = -29 for row 9.
            row->transform()->localPosition = {0, 43.f - 8.f * static_cast<float>(r), 0};
            Part(s, row, ShapeKind::RoundedBox, {0, -0.4f, 0}, {19, 0.8f, 6}, grey, pale);
            // The shadow offset is half the box's height: 1.4 - 1.4 = 0, level with the top of the
            // slab at -0.4 + 0.4 = 0.
            Part(s, row, ShapeKind::RoundedBox, {-5, 1.4f, 0.5f}, {4.5f, 2.8f, 3}, gold, pale)
                ->AddComponent<BlobShadow>()
                ->offset = {0, -1.4f, 0};
            Part(s, row, ShapeKind::Prism, {-5, 3.3f, 0.5f}, {4.9f, 1, 3.3f}, grey, pale);
            Part(s, row, ShapeKind::Gear, {-5, 1.6f, -1.05f}, {1.6f, 0.3f, 1.6f}, grey, pale);
            Part(s, row, ShapeKind::Cone, {-3.6f, 4.2f, 1.2f}, {0.9f, 1.8f, 0.9f}, grey, pale);
            Part(s, row, ShapeKind::Capsule, {1.5f, 1.6f, 1}, {1.8f, 3.2f, 1.8f}, grey, pale)
                ->AddComponent<BlobShadow>();
            Part(s, row, ShapeKind::Torus, {1.5f, 1.6f, 1}, {2, 0.35f, 2}, gold, pale);
            Part(s, row, ShapeKind::Cylinder, {7.5f, 4, 0.5f}, {0.7f, 8, 0.7f}, grey, pale);
            Part(s, row, ShapeKind::Elbow, {7.15f, 0.35f, 0.5f}, {1.4f, 1.4f, 1.4f}, grey, pale);
            // Turned 90 degrees about Z, so that its 4.6 length lies along the row instead of
            // standing up.
            Part(s, row, ShapeKind::Cylinder, {4.5f, 0.7f, 0.5f}, {0.7f, 4.6f, 0.7f}, grey, pale)
                ->transform()
                ->localRotation = Quat::Euler(0, 0, 90);
            // The smoke shares the cone's x and z and starts just above its tip, at 5.2 against
            // 4.2 + 0.9 = 5.1.
            GameObject* smoke = s.CreateObject("smoke", row);
            smoke->transform()->localPosition = {-3.6f, 5.2f, 1.2f};
            smoke->AddComponent<ParticleSystem>()->ApplyPreset("smoke");
            // All ten products of a row share one shape. They are appended row by row, so index %
            // 10 in Move is a product's place in its row; the position given here is overwritten
            // there.
            for (int i = 0; i < 10; ++i) {
                const ShapeKind kinds[] = {ShapeKind::Sphere, ShapeKind::RoundedBox, ShapeKind::Capsule, ShapeKind::Cone};
                GameObject* p = Part(s, row, kinds[r % 4], {0, 0.5f, -1.4f}, {0.8f, 0.8f, 0.8f}, gold, pale);
                p->AddComponent<BlobShadow>();
                products.push_back(p->transform());
            }
        }
        // Spreads the products out before the first frame; until then the ten of each row sit on
        // one spot.
        Move();
    }
    // Every product a step further along its row, bobbing and turning.
    void Move() {
        // A fixed step, not measured time, so the motion per frame is the same however fast the
        // machine draws.
        t += 1.f / 60.f;
        for (size_t i = 0; i < products.size(); ++i) {
            // Products are a tenth of the row apart, and the fraction of phase wraps them from the
            // right end to the left. At t = 1, product 3 has phase 0.7 and x = 3.2; product 7 has
            // phase 1.1, which wraps to 0.1 and x = -6.4.
            float phase = t * 0.4f + static_cast<float>(i % 10) * 0.1f;
            float x = -8.f + 16.f * (phase - std::floor(phase));
            products[i]->localPosition = {x, 0.5f + 0.15f * std::sin(t * 6.f + static_cast<float>(i)), -1.4f};
            products[i]->localRotation = Quat::Euler(0, t * 90.f + static_cast<float>(i) * 10.f, 0);
        }
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

// Returns 0 once the figures are printed, or 1 before any frame is drawn if the platform or its
// renderer is not of the expected type.
int RunWorldFrames(Platform& p) {
    Scene empty;
    Scene scene;
    World world;
    world.Build(scene);
    // The baseline clears and presents every frame (the game would skip an
    // unchanged frame altogether).
    auto* sdl = dynamic_cast<SdlPlatform*>(&p);
    auto* gl = dynamic_cast<GlRenderer*>(&p.renderer());
    if (!sdl || !gl) {
        std::fprintf(stderr, "world frames need the window's OpenGL renderer\n");
        return 1;
    }
    // Polls and steps an empty scene just as the full frame does, so those fixed costs are on both
    // sides of the ratio. glFinish makes the timing include the GL work, not just its submission.
    auto bare = [&] {
        p.PollEvents(&empty);
        empty.Frame(1.0 / 60.0);
        gl->BeginFrame(Screen::width, Screen::height);
        gl->EndFrame();
        gl->PresentToWindow();
        SDL_GL_SwapWindow(sdl->window());
        glFinish();
    };
    // Moves the products before the scene steps, so that the frame presented shows their new
    // places. There is no interface list to draw.
    auto full = [&] {
        p.PollEvents(&scene);
        world.Move();
        scene.Frame(1.0 / 60.0);
        p.PresentFrame(scene, nullptr);
        glFinish();
    };
    // Warm-up outside the timing, so that first-use costs do not count against either side.
    for (int i = 0; i < 30; ++i) {
        bare();
        full();
    }
    // Rounds of each in turn; the best round of each stands.
    const int rounds = 7, perRound = 40;
    double bestBare = 1e30, bestWorld = 1e30;
    // Alternating the two lets a slow spell of the machine fall on both. A round of 40 frames that
    // takes 20 ms counts as 0.5 ms per frame.
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (int i = 0; i < perRound; ++i) bare();
        bestBare = std::min(bestBare, Ms(Clock::now() - t0) / perRound);
        t0 = Clock::now();
        for (int i = 0; i < perRound; ++i) full();
        bestWorld = std::min(bestWorld, Ms(Clock::now() - t0) / perRound);
    }
    // A copy taken while the last frame drawn is a world frame; the counted frames below cannot
    // change it.
    const RenderStats st = p.renderer().stats();
    // Counted apart from the timed rounds and after 30 + 7 * 40 = 310 world frames, so buffers
    // that grow early have had time to settle.
    HeapCounter::Start();
    const int counted = 120;
    for (int i = 0; i < counted; ++i) full();
    long allocations = HeapCounter::Stop();

    std::printf("world: clear and present only          %7.3f ms\n", bestBare);
    std::printf("world: 10 rows, 100 moving products    %7.3f ms  ratio %.2f\n", bestWorld, bestWorld / bestBare);
    std::printf("       %d mesh instances, %d particles, %d draw calls, %zu bytes sent in the last frame\n",
                st.meshInstances, st.particles, st.drawCalls, st.uploadBytes);
    std::printf("heap: world frames  %.3f allocations per frame (%ld in %d frames)\n",
                static_cast<double>(allocations) / counted, allocations, counted);
    return 0;
}
