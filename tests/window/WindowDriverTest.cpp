// The window build's drivers on a real (software) GL context: run under Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputQueue.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;

namespace {

// Channels run from 0 to 255. At fills them from a frame's bytes, and the tests write the expected
// colours as plain braces, so {255, 0, 0} is full red.
struct Rgb {
    int r, g, b;
};

// Remembers whether the scene told it about going to the background.
class PauseProbe : public Component {
    GW_COMPONENT(PauseProbe)
public:
    int pauses = 0, resumes = 0;
    // The conditional picks one of the two counters itself, not a copy of its value, so the
    // increment lands in pauses when paused is true and in resumes otherwise.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

// One window for the whole suite (opening one is the slow part); each test
// gets a fresh scene.
class WindowTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. A failed ASSERT here leaves just this
    // function, which is why SetUp checks the pointer again before a test uses it.
    static void SetUpTestSuite() {
        PlatformOptions o;
        o.windowWidth = 300;
        o.windowHeight = 400;
        // Without vsync a present does not wait for the display, so the tests run as fast as they
        // can draw.
        o.vsync = false;
        std::string error;
        // Ownership leaves the unique_ptr here and stays with the raw static pointer until
        // TearDownTestSuite takes it back.
        platform_ = SdlPlatform::Create(o, error).release();
        ASSERT_NE(platform_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        // Wrapping the raw pointer again destroys the platform at the end of this function, while
        // the program is still running normally, and not during static destruction at exit.
        std::unique_ptr<SdlPlatform> p(platform_);
        platform_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a
        // null platform.
        ASSERT_NE(platform_, nullptr);
        // Time and Input are reached through static calls and so outlive a scene. Resetting them
        // keeps one test's clock and buttons out of the next.
        Time::Reset();
        Input::Reset();
        scene = std::make_unique<Scene>();
    }
    // The scene goes while the window is still open, since the platform lives until the suite
    // ends.
    void TearDown() override { scene.reset(); }

    Camera* MakeCamera(Color background) {
        GameObject* g = scene->CreateObject("Main Camera");
        // The camera stands ten units back on z and looks towards +z, so an object left at the
        // origin appears in the middle of the window.
        g->transform()->localPosition = {0, 0, -10};
        auto* c = g->AddComponent<Camera>();
        c->isMain = true;
        c->backgroundColor = background;
        return c;
    }
    GameObject* MakeCanvas() {
        // The last argument asks for an interface object, whose transform is a RectTransform.
        // Element passes it too and relies on it for its cast.
        GameObject* g = scene->CreateObject("UI", nullptr, true);
        g->AddComponent<Canvas>();
        return g;
    }
    // An element with both anchors at the canvas's lower-left, placed by its lower-left corner (canvas units).
    GameObject* Element(GameObject* parent, Vec2 size, Vec2 lowerLeft) {
        GameObject* g = scene->CreateObject("e", parent, true);
        // The cast is unchecked. It holds because the object was created as an interface object on
        // the line before.
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(lowerLeft);
        return g;
    }
    // One whole turn of the game loop: events, a scene step of 1/60 s, the interface's draw list,
    // the present, then the read-back that At samples. The list has to be built after the step to
    // show that step's changes. The ASSERT leaves Draw alone, so a test goes on with the older
    // frame after a failed read.
    void Draw() {
        platform_->PollEvents(scene.get());
        scene->Frame(1.0 / 60.0);
        collector.Build(*scene, list);
        platform_->PresentFrame(*scene, &list);
        ASSERT_TRUE(platform_->renderer().ReadPixels(frame));
    }
    // Pixel at screen coordinates (origin bottom-left).
    Rgb At(int x, int y) const {
        // The image stores its top row first while the tests count y from the bottom. In a frame
        // 400 high, y = 5 reads row 400 - 1 - 5 = 394.
        const uint8_t* p = frame.at(x, frame.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    // The tolerance applies to each channel on its own. Against 255 with the default of 6, a
    // channel of 249 passes and 248 fails.
    static bool Near(Rgb a, Rgb b, int tol = 6) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // Canvas units to screen pixels on this window.
    float Scale() const { return Canvas::ScaleFor(float(Screen::width), float(Screen::height), {750, 1334}); }

    static SdlPlatform* platform_;
    // The interface's draw list lives as long as the window, as in the game.
    static UIDrawList list;
    // Replaced in SetUp for each test, unlike the static window and draw list above.
    std::unique_ptr<Scene> scene;
    UIRenderCollector collector;
    RgbaImage frame;
};
SdlPlatform* WindowTest::platform_ = nullptr;
UIDrawList WindowTest::list;

TEST_F(WindowTest, OpensAPortraitGlWindowOfTheAskedSize) {
    EXPECT_NE(platform_->glVersion().find("OpenGL"), std::string::npos);
    Draw();
    // The frame's size is filled in by the read-back, so it can be checked only after Draw.
    EXPECT_EQ(frame.width, 300);
    EXPECT_EQ(frame.height, 400);
    EXPECT_EQ(Screen::width, 300);
    // Addresses are compared, not measurements: the interface must measure text with the very
    // object the platform owns.
    EXPECT_EQ(&FontMetrics::Active(), &platform_->fontMetrics());
}

TEST_F(WindowTest, CamerasClearTheirViewportsAndDrawLitShapes) {
    MakeCamera({0.f, 0.f, 1.f, 1.f});
    Camera* corner = scene->CreateObject("Corner")->AddComponent<Camera>();
    corner->backgroundColor = {0, 1, 0, 1};
    corner->depth = 1;
    // Fractions of the window: on 300 by 400 this viewport starts at pixel (150, 200) and reaches
    // the upper right corner. The samples below at (5, 5) and (145, 195) therefore lie outside it,
    // and (295, 395) lies inside.
    corner->viewportOrigin = {0.5f, 0.5f};
    corner->viewportSize = {0.5f, 0.5f};
    corner->cullingMask = 0;  // draws no shapes, only its background
    GameObject* box = scene->CreateObject("Box");
    box->AddComponent<MeshFilter>()->SetShape(ShapeKind::Box);
    auto* paint = box->AddComponent<MeshRenderer>();
    paint->color = {1, 0, 0, 1};
    // Unlit, the box shows its own colour whatever the lights do, so the sample can be held to a
    // tolerance of 2.
    paint->unlit = true;
    Draw();
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 255}));         // main camera's sky
    EXPECT_TRUE(Near(At(295, 395), {0, 255, 0}));     // the corner camera
    EXPECT_TRUE(Near(At(145, 195), {255, 0, 0}, 2));  // the unlit box straight ahead

    // Lit: the face turned to the light is brighter than the one turned away.
    paint->unlit = false;
    // Turned by 45 degrees, the box points an edge at the camera and shows two side faces, one
    // looking towards -x and one towards +x.
    box->transform()->localRotation = Quat::Euler(0, 45, 0);
    GameObject* sun = scene->CreateObject("Sun");
    sun->transform()->localRotation = Quat::LookRotation({1, 0, 0.3f});  // shining towards +x
    sun->AddComponent<Light>();
    Draw();
    int left = At(140, 200).r, right = At(160, 200).r;
    EXPECT_GT(left, right + 40) << "the left face looks towards -x, into the light";
}

TEST_F(WindowTest, SeeThroughShapesAndWorldLabelsRespectDepth) {
    MakeCamera({0, 0, 0, 1});
    GameObject* wall = scene->CreateObject("Wall");
    wall->transform()->localScale = {4, 4, 1};
    wall->AddComponent<MeshFilter>();
    auto* wr = wall->AddComponent<MeshRenderer>();
    wr->color = {1, 1, 1, 1};
    wr->unlit = true;
    // A label behind the wall (hidden) and one in front of it (shown).
    for (float z : {3.f, -3.f}) {
        // The camera stands at z = -10, so z = 3 is beyond the wall at the origin and z = -3 is
        // before it.
        GameObject* c = scene->CreateObject(z > 0 ? "Behind" : "Front", nullptr, true);
        auto* canvas = c->AddComponent<Canvas>();
        canvas->renderMode = Canvas::RenderMode::WorldSpace;
        // The labels stand on opposite sides of the middle, so that each has a screen position of
        // its own to sample.
        c->transform()->localPosition = {z > 0 ? -1.f : 1.f, 0, z};
        // A canvas 100 units wide at a scale of 0.01 becomes a label one world unit wide.
        c->transform()->localScale = {0.01f, 0.01f, 0.01f};
        static_cast<RectTransform*>(c->transform())->sizeDelta = {100, 100};
        GameObject* img = scene->CreateObject("Img", c, true);
        static_cast<RectTransform*>(img->transform())->sizeDelta = {100, 100};
        img->AddComponent<Image>()->color = {1, 0, 0, 1};
    }
    GameObject* glass = scene->CreateObject("Glass");
    glass->transform()->localPosition = {0, -0.8f, -5};
    glass->AddComponent<MeshFilter>();
    auto* gr = glass->AddComponent<MeshRenderer>();
    gr->color = {0, 0, 1, 0.5f};
    gr->unlit = true;
    Draw();
    // MakeCamera set isMain, so this is the camera it made.
    Camera* cam = Camera::main();
    // Screen points count pixels from the bottom-left, the same way At does, so they can be passed
    // on after truncation to int.
    Vec3 behind = cam->WorldToScreenPoint({-1, 0, 2.9f}), front = cam->WorldToScreenPoint({1, 0, -3});
    EXPECT_TRUE(Near(At(int(behind.x), int(behind.y)), {255, 255, 255}, 2)) << "hidden behind the wall";
    EXPECT_TRUE(Near(At(int(front.x), int(front.y)), {255, 0, 0}, 2)) << "in front of the wall";
    // Its far and near faces each let half through: a quarter of the white is left.
    Vec3 g = cam->WorldToScreenPoint({0, -0.8f, -5});
    // Two blends at alpha 0.5 take red and green from 255 to 127.5 and then to about 64. Blue
    // stays at 255, because each blend adds back the half it takes away.
    EXPECT_TRUE(Near(At(int(g.x), int(g.y)), {64, 64, 255}, 3)) << "blue glass over the white wall";
}

TEST_F(WindowTest, InterfaceQuadsClipFillAndTint) {
    GameObject* ui = MakeCanvas();
    // Positions below are in canvas units, and multiplying by s turns them into window pixels.
    const float s = Scale();
    // A red rectangle, and a green one cut by a mask to its lower half.
    Element(ui, {100, 100}, {0, 0})->AddComponent<Image>()->color = {1, 0, 0, 1};
    // The mask covers x from 200 to 400 and y from 0 to 100. Its child starts at the same corner
    // but is 200 high, so the part above y = 100 must be cut off.
    GameObject* mask = Element(ui, {200, 100}, {200, 0});
    mask->AddComponent<RectMask2D>();
    GameObject* tall = Element(mask, {200, 200}, {0, 0});
    tall->AddComponent<Image>()->color = {0, 1, 0, 1};
    // A quarter of a white disc: a radial fill from the top, clockwise.
    Image* radial = Element(ui, {200, 200}, {450, 0})->AddComponent<Image>();
    radial->sprite = "white";
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = 2;
    // The element spans 450 to 650 by 0 to 200, so its centre is (550, 100). A clockwise quarter
    // from the top covers what lies right of and above that point, where (600, 150) is sampled.
    radial->fillAmount = 0.25f;
    Draw();
    auto px = [&](float x, float y) { return At(int(x * s), int(y * s)); };
    EXPECT_TRUE(Near(px(50, 50), {255, 0, 0}));
    // A point in the gap between the red square, which ends at x = 100, and the mask, which starts
    // at 200. No camera paints a sky in this scene, so uncovered pixels read black.
    EXPECT_TRUE(Near(px(150, 50), {0, 0, 0}));
    EXPECT_TRUE(Near(px(300, 50), {0, 255, 0}));
    EXPECT_TRUE(Near(px(300, 150), {0, 0, 0})) << "outside the mask";
    EXPECT_TRUE(Near(px(600, 150), {255, 255, 255})) << "upper-right quarter";
    EXPECT_TRUE(Near(px(500, 150), {0, 0, 0})) << "upper-left not yet filled";
    EXPECT_TRUE(Near(px(600, 50), {0, 0, 0})) << "lower-right not yet filled";
}

TEST_F(WindowTest, SpritesAndTextAreDrawnWhereTheirElementsAre) {
    GameObject* ui = MakeCanvas();
    const float s = Scale();
    Image* coin = Element(ui, {128, 128}, {20, 20})->AddComponent<Image>();
    coin->sprite = "coin";
    Text* t = Element(ui, {400, 100}, {200, 20})->AddComponent<Text>();
    t->fontSize = 60;
    t->color = {1, 1, 1, 1};
    t->SetText("WWW");
    Draw();
    // The coin spans 20 to 148 on both axes, so x = 84 is its middle and y = 90 lies slightly
    // above it.
    Rgb centre = At(int(84 * s), int(90 * s));
    EXPECT_GT(centre.r, centre.b + 80) << "gold";
    int lit = 0, outside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // White needs blue as well as red. Gold is low in blue, which keeps the coin from
            // being counted as text.
            bool bright = At(x, y).r > 200 && At(x, y).b > 200;
            // The label's rectangle, 200 to 600 by 20 to 120 in canvas units. The flag picks the
            // counter, and the bool adds 1 or 0 to it.
            bool inLabel = x >= 200 * s && x < 600 * s && y >= 20 * s && y < 120 * s;
            (inLabel ? lit : outside) += bright;
        }
    EXPECT_GT(lit, 100) << "the label's glyphs";
    EXPECT_EQ(outside, 0) << "nothing white outside the label";
}

TEST_F(WindowTest, AnUnchangedInterfaceIsNotSentAgain) {
    GameObject* ui = MakeCanvas();
    Text* t = Element(ui, {400, 100}, {0, 0})->AddComponent<Text>();
    t->SetText("1000");
    Draw();
    // The statistics describe the latest frame and are not a running total, so the second Draw can
    // bring this back to 0.
    EXPECT_EQ(platform_->renderer().stats().uiUploads, 1);
    Draw();
    EXPECT_EQ(platform_->renderer().stats().uiUploads, 0);
    // Without this check an empty interface would also pass with no uploads. The quads are still
    // there; they just need no sending.
    EXPECT_GT(platform_->renderer().stats().uiQuads, 0);
    t->SetText("1001");
    Draw();
    EXPECT_EQ(platform_->renderer().stats().uiUploads, 1);
}

TEST_F(WindowTest, ParticlesShowAsSoftSprites) {
    MakeCamera({0, 0, 0, 1});
    auto* ps = scene->CreateObject("Puff")->AddComponent<ParticleSystem>();
    // Stop and Clear come first so that nothing emitted under the default settings is left over
    // when the settings below take effect.
    ps->Stop();
    ps->Clear();
    // With no speed and a burst of one, a single particle stays at the origin, which the camera
    // shows at the window's centre, (150, 200).
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 10;
    ps->emissionRate = 0;
    ps->burstCount = 1;
    // Equal start and end colours keep the particle's tint the same at any age.
    ps->startColor = ps->endColor = {1, 1, 0, 1};
    ps->Play();
    Draw();
    EXPECT_GT(At(150, 200).r, 200);
    EXPECT_EQ(At(150, 300).r, 0) << "beyond the particle's size";
    EXPECT_EQ(platform_->renderer().stats().particles, 1);
}

TEST_F(WindowTest, TheBackgroundPausesTheGameAndStopsDrawing) {
    auto* probe = scene->CreateObject("Probe")->AddComponent<PauseProbe>();
    Draw();
    // Taken after a normal Draw, so both comparisons below start from a frame that really reached
    // the window.
    long drawn = platform_->framesPresented();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // The event carries the window's own ID, as one from the system would, so that it counts as
    // meant for this window.
    e.window.windowID = SDL_GetWindowID(platform_->window());
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // SDL copies the event into its queue, so e can be altered and pushed again for the restore.
    SDL_PushEvent(&e);
    platform_->PollEvents(scene.get());
    EXPECT_TRUE(platform_->inBackground());
    EXPECT_TRUE(scene->applicationPaused());
    EXPECT_EQ(probe->pauses, 1);
    // PresentFrame is called directly, with the list left from the last Draw, so that nothing else
    // runs between the event and the count.
    platform_->PresentFrame(*scene, &list);
    EXPECT_EQ(platform_->framesPresented(), drawn) << "nothing is drawn in the background";
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    platform_->PollEvents(scene.get());
    EXPECT_FALSE(scene->applicationPaused());
    EXPECT_EQ(probe->resumes, 1);
    platform_->PresentFrame(*scene, &list);
    // The scene was not altered in between, yet one frame is expected: coming back has to put the
    // picture up again.
    EXPECT_EQ(platform_->framesPresented(), drawn + 1);
}

TEST_F(WindowTest, MouseEventsReachTheInputQueueFromTheBottomLeft) {
    // SetUp resets Input but does not clear this queue, and the size check below needs it to start
    // empty.
    InputQueue::Clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(platform_->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 30;
    e.button.y = 10;  // near the top of the window
    SDL_PushEvent(&e);
    platform_->PollEvents(scene.get());
    ASSERT_EQ(InputQueue::size(), 1u);
    // PollEvents leaves the press waiting in the queue. Input reports it only once Update has
    // taken it in.
    Input::Update();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 30.f);
    // SDL counts y from the top, so 10 becomes 400 - 1 - 10 = 389, the same flip that At makes.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 400.f - 1.f - 10.f);
}

TEST_F(WindowTest, ScreenshotsArePngFiles) {
    MakeCamera({0.2f, 0.4f, 0.6f, 1});
    Draw();
    // The process ID in the name keeps test runs going on at the same time from writing to one
    // file.
    auto path = std::filesystem::temp_directory_path() / ("gw_window_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(platform_->Screenshot(path.string(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // Zeroed, so a file that is too short fails the comparison below and does not leave unset
    // bytes in it.
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file starts with a non-letter byte followed by the three letters, hence the offset of
    // one.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    // 480000 bytes is the picture's raw size at four bytes per pixel. A flat colour goes over that
    // only if its pixels are stored uncompressed.
    EXPECT_GT(std::filesystem::file_size(path), 300u * 400u * 4u);
    std::filesystem::remove(path);
    // The folder does not exist, so the file cannot be opened and the failure must come back as
    // false.
    EXPECT_FALSE(platform_->Screenshot("/nonexistent-dir/shot.png", &error));
}

TEST_F(WindowTest, SoundsPlayThroughTheMixer) {
    ASSERT_STREQ(platform_->audio().name(), "sdl_mixer") << "run with SDL_AUDIODRIVER=dummy where there is no sound card";
    auto* src = scene->CreateObject("Speaker")->AddComponent<AudioSource>();
    src->clip = "reward";
    src->Play();
    // No frame runs between the calls, so the state has to change within Play and Stop themselves.
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(WindowTest, FontMeasuresScaleAndTellGlyphsApart) {
    const FontMetrics& m = platform_->fontMetrics();
    EXPECT_GT(m.Advance(U'W', 20), m.Advance(U'i', 20) * 2);
    // Widths must grow in step with the font size. The small margin leaves room for float
    // rounding.
    EXPECT_NEAR(m.Advance(U'W', 40), 2 * m.Advance(U'W', 20), 1e-4);
    EXPECT_NEAR(m.LineHeight(30), 3 * m.LineHeight(10), 1e-4);
    EXPECT_GT(m.LineHeight(20), m.Ascent(20));
}

TEST_F(WindowTest, HapticsWithoutADeviceWriteALine) {
    // The capture has to exist before the impact, or the line would be written without being
    // counted.
    LogCapture log;
    platform_->haptics().LightImpact();
    EXPECT_EQ(log.Count("haptics: light impact"), 1);
}

// A frame that would look like the one on screen is neither drawn nor
// presented; every change a person would see is.
TEST_F(WindowTest, OnlyFramesThatLookDifferentArePresented) {
    Camera* camera = MakeCamera({0.1f, 0.1f, 0.2f, 1});
    GameObject* box = scene->CreateObject("Box");
    box->AddComponent<MeshFilter>()->SetShape(ShapeKind::Box);
    auto* paint = box->AddComponent<MeshRenderer>();
    paint->color = {1, 0, 0, 1};
    GameObject* ui = MakeCanvas();
    Text* label = Element(ui, {400, 100}, {20, 20})->AddComponent<Text>();
    label->color = {1, 1, 1, 1};
    label->SetText("00:00:10");
    Image* panel = Element(ui, {100, 100}, {500, 900})->AddComponent<Image>();
    panel->color = {0, 1, 0, 1};
    Draw();
    // A copy, because the next Draw overwrites frame.
    RgbaImage shown = frame;

    // Makes a change, runs one full Draw and returns how many frames reached the window because of
    // it. The scene step and the list build still run when nothing changed; just the present is
    // expected to be skipped.
    auto presentedBy = [&](const std::function<void()>& change) {
        const long before = platform_->framesPresented();
        change();
        Draw();
        return platform_->framesPresented() - before;
    };
    EXPECT_EQ(presentedBy([] {}), 0) << "nothing changed";
    EXPECT_EQ(frame.pixels, shown.pixels) << "the screen still holds the last frame";
    EXPECT_EQ(platform_->renderer().stats().drawCalls, 0);

    // The changes capture the objects above by reference and pile up: each starts from the state
    // the one before left. Hiding the panel comes last because the fade and the move need it
    // visible.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a countdown label ticks", [&] { label->SetText("00:00:09"); }},
        {"a mesh moves", [&] { box->transform()->localPosition.x += 0.25f; }},
        {"a mesh changes colour", [&] { paint->color = {1, 1, 0, 1}; }},
        {"the camera moves", [&] { camera->transform()->localPosition.y += 0.5f; }},
        {"the camera's sky changes", [&] { camera->backgroundColor = {0.3f, 0.1f, 0.1f, 1}; }},
        {"an image fades", [&] { panel->color.a = 0.5f; }},
        {"an element moves", [&] { static_cast<RectTransform*>(panel->transform())->localPosition.x -= 10; }},
        {"an element is hidden", [&] { panel->gameObject()->SetActive(false); }},
    };
    for (const auto& c : changes) {
        EXPECT_EQ(presentedBy(c.change), 1) << c.what;
        // The extra Draw without a change shows that the new picture has been taken as the current
        // one and is not presented over and over.
        EXPECT_EQ(presentedBy([] {}), 0) << "after: " << c.what;
    }
}

TEST_F(WindowTest, LiveParticlesArePresentedEveryFrameAndClearedAfterwards) {
    MakeCamera({0, 0, 0, 1});
    auto* ps = scene->CreateObject("Puff")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    // With looping off the burst is not repeated, so the particle count can fall to zero.
    ps->looping = false;
    ps->startSpeed = 0;
    ps->startSize = 2;
    // At 1/60 s a frame, 0.05 s is about three frames, and a variation of 0 keeps that lifetime
    // from being spread.
    ps->startLifetime = 0.05f;
    ps->variation = 0;
    ps->emissionRate = 0;
    ps->burstCount = 1;
    ps->startColor = ps->endColor = {1, 1, 0, 1};
    ps->Play();
    Draw();
    long presented = platform_->framesPresented();
    int frames = 0;
    // The count is read before Draw, so the last turn is the frame in which the particle dies, and
    // that frame must be presented too to wipe it off. The limit of 30 ends the loop if it never
    // dies.
    while (ps->particleCount() > 0 && frames < 30) {
        Draw();
        ++frames;
        EXPECT_EQ(platform_->framesPresented(), presented + frames) << "a live particle moves or fades";
    }
    ASSERT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(At(150, 200).r, 0) << "the frame after the last particle no longer shows it";
    presented = platform_->framesPresented();
    Draw();
    EXPECT_EQ(platform_->framesPresented(), presented);
}

TEST_F(WindowTest, TheLoopSleepsToTheFrameCap) {
    // The frame rate is shared by the whole program, so it is put back before the last checks.
    const int saved = Application::targetFrameRate;
    Application::targetFrameRate = 20;
    EXPECT_EQ(platform_->frameCap(), 20);
    // The first wait depends on how long ago the previous frame was, so its result is dropped and
    // measuring starts from its end.
    platform_->WaitForNextFrame();
    const auto start = std::chrono::steady_clock::now();
    double total = 0;
    for (int i = 0; i < 4; ++i) total += platform_->WaitForNextFrame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Application::targetFrameRate = saved;
    // Four frames at 20 a second take 0.2 s. The bound of 0.18 s leaves a tenth for timers that
    // wake early.
    EXPECT_GT(total, 4 * 0.045) << "frames of about 1/20 s";
    EXPECT_NEAR(total, wall, 0.02) << "the frame times add up to the real time";
}

}  // namespace
