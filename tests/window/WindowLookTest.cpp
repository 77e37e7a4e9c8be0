// The world's look and the sprite atlas on a real (software) GL context: run under Xvfb.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralSprites.h"
#include "engine/render/Sky.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PreviewView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    // A rough brightness from 0 for black to 765 for white, for checks where the hue does not
    // matter.
    int sum() const { return r + g + b; }
};

// A phone-shaped window, so that sprites can be painted large.
class WindowLookTest : public ::testing::Test {
protected:
    // The platform is held by a raw static pointer from here to TearDownTestSuite. A failed ASSERT
    // leaves just this function, so SetUp tests the pointer again before a test runs.
    static void SetUpTestSuite() {
        PlatformOptions o;
        // Against a canvas 750 units wide, 450 pixels give 0.6 pixels per unit. The tests below
        // turn canvas positions into pixels with that factor.
        o.windowWidth = 450;
        o.windowHeight = 800;
        o.vsync = false;
        std::string error;
        platform_ = SdlPlatform::Create(o, error).release();
        ASSERT_NE(platform_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        std::unique_ptr<SdlPlatform> p(platform_);
        platform_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(platform_, nullptr);
        // Time and Input are static and would carry one test's state into the next.
        Time::Reset();
        Input::Reset();
        scene = std::make_unique<Scene>();
    }
    void TearDown() override { scene.reset(); }

    // Runs one frame from events to read-back and returns the renderer's own statistics by
    // reference, so copy what you need before drawing again. The read is checked with EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    const RenderStats& Draw() {
        platform_->PollEvents(scene.get());
        scene->Frame(1.0 / 60.0);
        collector.Build(*scene, list);
        platform_->PresentFrame(*scene, &list);
        EXPECT_TRUE(platform_->renderer().ReadPixels(frame));
        return platform_->renderer().stats();
    }
    Rgb At(int x, int y) const {
        // Rows are stored from the top, and y is counted from the bottom: in a window 800 high, y
        // = 795 reads row 4.
        const uint8_t* p = frame.at(x, frame.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    Camera* LevelCamera() {
        GameObject* g = scene->CreateObject("Main Camera");
        // Two units up and twelve back, with no rotation, so the camera looks level along +z.
        g->transform()->localPosition = {0, 2, -12};
        auto* c = g->AddComponent<Camera>();
        c->isMain = true;
        // Magenta stands out from the skies and shapes in these tests, so a pixel showing it was
        // painted by the flat clear alone.
        c->backgroundColor = {1, 0, 1, 1};
        return c;
    }
    // Builds a shape from a mesh and a renderer. The size goes to the mesh and the transform's
    // scale stays untouched. The renderer is returned because callers change its colour and reach
    // the transform and game object through it.
    MeshRenderer* Shape(const char* name, ShapeKind kind, Vec3 pos, Vec3 size, Color color) {
        GameObject* g = scene->CreateObject(name);
        g->transform()->localPosition = pos;
        auto* f = g->AddComponent<MeshFilter>();
        f->SetShape(kind);
        f->size = size;
        auto* r = g->AddComponent<MeshRenderer>();
        r->color = color;
        return r;
    }

    static SdlPlatform* platform_;
    static UIDrawList list;
    std::unique_ptr<Scene> scene;
    UIRenderCollector collector;
    RgbaImage frame;
};
SdlPlatform* WindowLookTest::platform_ = nullptr;
UIDrawList WindowLookTest::list;

TEST_F(WindowLookTest, TheSkyRunsFromItsTopColourToTheGroundInsteadOfAFlatClear) {
    Camera* cam = LevelCamera();
    auto* sky = cam->gameObject()->AddComponent<Sky>();
    sky->topColor = {0.1f, 0.3f, 0.9f, 1};
    sky->horizonColor = {0.9f, 0.95f, 1.f, 1};
    sky->groundColor = {0.2f, 0.7f, 0.2f, 1};
    // Clouds would add their own brightness to the samples, so they are turned off and the
    // gradient is left alone.
    sky->clouds = 0;
    Draw();
    // The camera looks level, so the horizon lies at half the height, y = 400. The samples sit
    // near the top edge, just above the horizon and near the bottom edge.
    Rgb top = At(225, 795), mid = At(225, 420), bottom = At(225, 5);
    EXPECT_GT(top.b, top.r + 100) << "deep blue overhead";
    EXPECT_GT(mid.sum(), top.sum() + 150) << "pale at the horizon";
    EXPECT_GT(bottom.g, bottom.r + 60) << "ground below the horizon";
    // Full red together with full blue is the camera's magenta, which the sky has to replace.
    EXPECT_FALSE(top.r == 255 && top.b == 255) << "not the camera's flat clear colour";
    // The shader and Sky::ColorToward agree on what a direction shows.
    Vec3 far = cam->ScreenToWorldPoint({225, 795, 100});
    // ColorToward takes a direction, so the camera's position is subtracted from the point seen at
    // that pixel. The result runs from 0 to 1 and is multiplied by 255 for the comparison.
    Color expect = sky->ColorToward(far - cam->transform()->position());
    EXPECT_NEAR(top.b, expect.b * 255, 8);
    EXPECT_NEAR(top.r, expect.r * 255, 8);
}

TEST_F(WindowLookTest, GradientsRunUpTheShapeAndBlobShadowsDarkenTheGround) {
    Camera* cam = LevelCamera();
    cam->transform()->localPosition = {0, 6, -12};
    // LookAt has to follow the move, since the direction to the origin depends on where the camera
    // stands.
    cam->transform()->LookAt({0, 0, 0});
    MeshRenderer* floor = Shape("Floor", ShapeKind::Plane, {0, 0, 0}, {30, 1, 30}, {0.8f, 0.75f, 0.6f, 1});
    // An unlit floor has the same colour throughout, so a difference between two floor samples
    // comes from the shadow and not from shading.
    floor->unlit = true;
    MeshRenderer* post = Shape("Post", ShapeKind::Box, {-3, 2, 0}, {1, 4, 1}, {1, 0, 0, 1});
    // The first colour belongs to the foot and the second to the top. The post is 4 high around y
    // = 2, so it runs from 0 to 4.
    post->SetGradient({1, 0, 0, 1}, {0, 0, 1, 1});
    post->unlit = true;
    GameObject* crate = scene->CreateObject("Crate");
    crate->transform()->localPosition = {3, 3, 0};  // floating: its shadow lies on the floor in the open
    // Three units down from a crate at height 3 puts the shadow on the floor at y = 0. The crate
    // has no mesh, so nothing hides it from the camera.
    crate->AddComponent<BlobShadow>()->offset = {0, -3, 0};
    crate->GetComponent<BlobShadow>()->size = {3, 3};
    Draw();
    // Both points lie on the face turned to the camera, half the post's depth in front of its
    // centre and 0.3 from either end.
    Vec3 low = cam->WorldToScreenPoint({-3, 0.3f, -0.5f}), high = cam->WorldToScreenPoint({-3, 3.7f, -0.5f});
    Rgb a = At(int(low.x), int(low.y)), b = At(int(high.x), int(high.y));
    EXPECT_GT(a.r, a.b + 150) << "red at the foot";
    EXPECT_GT(b.b, b.r + 150) << "blue at the top";
    // The shadow is 3 wide, so it reaches 1.5 from its centre. A point six units nearer the camera
    // is plain floor.
    Vec3 under = cam->WorldToScreenPoint({3, 0, 0}), open = cam->WorldToScreenPoint({3, 0, -6});
    Rgb shade = At(int(under.x), int(under.y)), lit = At(int(open.x), int(open.y));
    EXPECT_LT(shade.sum(), lit.sum() - 90) << "dark under the crate";
    EXPECT_GT(shade.sum(), 120) << "a soft shade, not a black hole";
    // At x = 4.4 the sample is 1.4 from the centre, just inside the rim at 1.5, where the shade
    // has nearly gone.
    Vec3 rim = cam->WorldToScreenPoint({4.4f, 0, 0});
    Rgb edge = At(int(rim.x), int(rim.y));
    EXPECT_GT(edge.sum(), shade.sum() + 40) << "fading out towards its rim";
}

TEST_F(WindowLookTest, MultisamplingSmoothsTheEdgesWhereTheContextOffersIt) {
    // Starts at 1 so that the check below skips the test if the query writes nothing.
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most < 2) GTEST_SKIP() << "this GL offers no multisampling";
    EXPECT_GE(static_cast<GlRenderer&>(platform_->renderer()).samples(), 2);
    Camera* cam = LevelCamera();
    cam->backgroundColor = {0, 0, 0, 1};
    MeshRenderer* r = Shape("Slab", ShapeKind::Box, {0, 2, 0}, {4, 4, 0.1f}, {1, 1, 1, 1});
    r->unlit = true;
    // A turn about the viewing axis keeps the slab facing the camera and slants its edges across
    // the pixel grid. Upright edges could fall between pixels and leave none part covered.
    r->transform()->localRotation = Quat::Euler(0, 0, 20);
    Draw();
    // Along a slanted edge some pixels are part covered: neither black nor white.
    int between = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 100; x < 350; ++x) {
            // The slab is unlit white on a black sky, so values between the two limits come from
            // partly covered edge pixels.
            int v = At(x, y).r;
            between += v > 30 && v < 225;
        }
    EXPECT_GT(between, 40);
}

TEST_F(WindowLookTest, APreviewStageDrawsIntoItsElementUnderWhatComesAfterAndNowhereElse) {
    Camera* world = LevelCamera();
    world->transform()->localPosition = {0, 0, -10};
    world->backgroundColor = {0, 0, 1, 1};
    // All layers except 30. The model stands at the origin, in this camera's view as well, and
    // only its layer keeps it out of the world picture.
    world->cullingMask = ~(1 << 30);
    GameObject* stage = scene->CreateObject("UICamera");
    stage->transform()->localPosition = {0, 0, -4.5f};
    auto* stageCam = stage->AddComponent<Camera>();
    // A view-only camera does not paint the window by itself; its picture appears where a
    // PreviewView names its object.
    stageCam->viewOnly = true;
    // Clearing depth alone leaves the card's colour in place behind the model.
    stageCam->clearFlags = Camera::ClearFlags::DepthOnly;
    stageCam->cullingMask = 1 << 30;
    MeshRenderer* model = Shape("Model", ShapeKind::Box, {0, 0, 0}, {2, 2, 2}, {1, 0, 0, 1});
    model->unlit = true;
    model->layer = 30;
    EXPECT_EQ(Camera::main(), world) << "the stage is never the main camera";

    // A card, the preview on it, and a toast drawn after it across its top.
    GameObject* ui = scene->CreateObject("UI", nullptr, true);
    ui->AddComponent<Canvas>();
    // Elements keep their default anchors and are placed from the canvas's centre, which is why px
    // below starts from (225, 400).
    auto element = [&](const char* name, GameObject* parent, Vec2 size, Vec2 pos) {
        GameObject* g = scene->CreateObject(name, parent, true);
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return g;
    };
    GameObject* card = element("Card", ui, {600, 600}, {0, -300});
    card->AddComponent<Image>()->color = {0, 1, 0, 1};
    // The preview spans 200 units either side of the card's centre and the card 300, leaving a
    // green border 100 wide to sample at x = 250.
    GameObject* view = element("Preview", card, {400, 400}, {0, 0});
    view->AddComponent<PreviewView>()->stage = "UICamera";
    // The toast covers y from -230 to -130, inside the preview's -500 to -100. Being created after
    // the card puts it later in the drawing order.
    element("Toast", ui, {750, 100}, {0, -180})->AddComponent<Image>()->color = {1, 1, 1, 1};
    Draw();
    const float k = 450.f / 750.f;
    // Turns canvas units from the centre into pixels: (250, -300) becomes (375, 220).
    auto px = [&](float x, float y) { return At(int(225 + x * k), int(400 + y * k)); };
    Rgb centre = px(0, -300), cardOnly = px(250, -300), toast = px(0, -180), above = px(0, 300);
    EXPECT_GT(centre.r, 200) << "the model in the preview";
    EXPECT_LT(centre.g, 60);
    EXPECT_GT(cardOnly.g, 200) << "the card round the preview";
    EXPECT_LT(cardOnly.r, 60);
    EXPECT_GT(toast.sum(), 700) << "the toast over the preview";
    EXPECT_GT(above.b, 200) << "the world camera does not see the stage's layer";
    EXPECT_LT(above.r, 60);

    // The form gone, the stage draws nowhere.
    view->SetActive(false);
    Draw();
    // Counts model-coloured samples over the whole window, looking at every fourth pixel both
    // ways. The card stays visible but is green and does not count.
    int red = 0;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) red += At(x, y).r > 200 && At(x, y).g < 60;
    EXPECT_EQ(red, 0);
}

// Screens shown one after another, each with a few sprites drawn large: far
// more pictures at full size than the atlas's pages hold at once.
TEST_F(WindowLookTest, TheSpriteAtlasHoldsEveryScreenInTurnAndNeverDrawsASpriteUntextured) {
    // Sprites with a border on any side are left out, so the pictures here are the ones drawn
    // whole and not stretched between borders.
    std::vector<std::string> names;
    for (const auto& r : ProceduralSprites::All())
        if (r.border[0] == 0 && r.border[1] == 0 && r.border[2] == 0 && r.border[3] == 0) names.push_back(r.name);
    // Thirty names make at least six screens of five. The crowded screen at the end needs 25
    // different ones.
    ASSERT_GE(names.size(), 30u);
    GameObject* ui = scene->CreateObject("UI", nullptr, true);
    ui->AddComponent<Canvas>();
    constexpr int kPerScreen = 5;
    std::vector<Image*> images;
    for (int i = 0; i < kPerScreen; ++i) {
        GameObject* g = scene->CreateObject("Sprite", ui, true);
        // The images lie on top of one another at the same place. That does not matter here,
        // because the test reads the renderer's counts and not the pixels.
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->sizeDelta = {740, 1300};  // about the whole screen
        images.push_back(g->AddComponent<Image>());
    }
    const auto& atlas = static_cast<GlRenderer&>(platform_->renderer()).spriteAtlas();
    int untextured = 0, screens = 0;
    // Steps through the names five at a time and drops a short last group: with 32 names, first
    // takes 0 to 25 and the last two names are not used.
    for (size_t first = 0; first + kPerScreen <= names.size(); first += kPerScreen, ++screens) {
        for (int i = 0; i < kPerScreen; ++i) images[static_cast<size_t>(i)]->sprite = names[(first + i) % names.size()];
        // The first frame may leave a picture for the next; by the second every one shows.
        const RenderStats& s1 = Draw();
        untextured += s1.spritesUntextured;
        // Copied out before the next Draw, because s1 refers to statistics that the second frame
        // overwrites.
        int drawn = s1.spritesDrawn, deferred = s1.spritesDeferred;
        if (deferred > 0) {
            const RenderStats& s2 = Draw();
            untextured += s2.spritesUntextured;
            // The second frame's counts replace the first's, while untextured adds up over both,
            // since a plain sprite is wrong in either frame.
            drawn = s2.spritesDrawn;
            deferred = s2.spritesDeferred;
        }
        EXPECT_EQ(drawn, kPerScreen) << "screen " << screens;
        EXPECT_EQ(deferred, 0) << "screen " << screens;
    }
    EXPECT_EQ(untextured, 0);
    // The atlas must stay at four pages however many screens have passed, making room by emptying
    // pages and not by adding more.
    EXPECT_EQ(atlas.pages(), 4);
    EXPECT_GT(atlas.evictions(), 0) << "old pages were emptied and used again";
    // Painted no larger than the screen shows.
    EXPECT_LE(atlas.maxSide(), 800);

    // One screen needing more than every page holds: what does not fit waits, none is drawn plain.
    for (int i = 0; i < 20; ++i) {
        GameObject* g = scene->CreateObject("Extra", ui, true);
        static_cast<RectTransform*>(g->transform())->sizeDelta = {740, 1300};
        g->AddComponent<Image>()->sprite = names[static_cast<size_t>(i) % names.size()];
    }
    // The extras above hold names 0 to 19, so the first five images take 20 to 24. That makes 25
    // different pictures in one frame.
    for (int i = 0; i < kPerScreen; ++i) images[static_cast<size_t>(i)]->sprite = names[(20 + i) % names.size()];
    const RenderStats& crowded = Draw();
    EXPECT_EQ(crowded.spritesUntextured, 0);
    EXPECT_GT(crowded.spritesDeferred, 0);
    const RenderStats& again = Draw();
    // Nothing in the scene changed, which would normally mean no upload. The pictures put off in
    // the last frame are the reason for building the interface again.
    EXPECT_EQ(again.uiUploads, 1) << "the frame after is built again to try";
}

}  // namespace

namespace {

// A frame drawn again only where it changed shows exactly the pixels the
// whole frame drawn anew shows: for each kind of change, the partly drawn
// frame is read back and compared with a whole redraw of the same state.
TEST_F(WindowLookTest, AFrameDrawnOnlyWhereItChangedMatchesTheWholeFrameDrawnAnew) {
    // A cast to a reference throws if the renderer is of another type, so the test stops here and
    // does not run on with a bad object.
    auto& gl = dynamic_cast<GlRenderer&>(platform_->renderer());
    Camera* cam = LevelCamera();
    cam->gameObject()->AddComponent<Sky>();
    scene->CreateObject("Sun")->AddComponent<Light>();
    Shape("Floor", ShapeKind::Box, {0, -2, 0}, {12, 0.5f, 8}, {0.5f, 0.5f, 0.55f, 1});
    MeshRenderer* mover = Shape("Mover", ShapeKind::RoundedBox, {-3, 0, 0}, {1, 1, 1}, {0.9f, 0.3f, 0.2f, 1});
    mover->gameObject()->AddComponent<BlobShadow>();
    MeshRenderer* glass = Shape("Glass", ShapeKind::Cylinder, {2, 0, -1}, {1.5f, 3, 1.5f}, {0.4f, 0.7f, 1, 0.5f});
    MeshRenderer* far = Shape("Far", ShapeKind::Sphere, {3, 2, 4}, {2, 2, 2}, {0.2f, 0.8f, 0.3f, 1});

    GameObject* ui = scene->CreateObject("UI", nullptr, true);
    ui->AddComponent<Canvas>();
    auto element = [&](const char* name, Vec2 size, Vec2 pos, Color color) {
        GameObject* g = scene->CreateObject(name, ui, true);
        auto* rt = static_cast<RectTransform*>(g->transform());
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        g->AddComponent<Image>()->color = color;
        return g;
    };
    GameObject* bar = element("Bar", {700, 120}, {0, 500}, {0.1f, 0.15f, 0.3f, 1});
    GameObject* badge = element("Badge", {160, 160}, {-200, -300}, {1, 0.8f, 0.2f, 1});
    // This element and the next overlap between x 120 and 250 and y -350 and -220. Both are partly
    // see-through, so swapping their order changes the colours there.
    GameObject* under = element("Under", {200, 200}, {150, -250}, {0.9f, 0.2f, 0.6f, 0.8f});
    GameObject* over = element("Over", {200, 200}, {220, -320}, {0.2f, 0.9f, 0.6f, 0.8f});
    GameObject* popup = element("Popup", {300, 120}, {0, 150}, {1, 1, 1, 0.9f});
    // Hidden at first, so that one change can make it appear and the next can take it away.
    popup->SetActive(false);
    GameObject* labelObject = scene->CreateObject("Label", bar, true);
    static_cast<RectTransform*>(labelObject->transform())->sizeDelta = {600, 100};
    auto* label = labelObject->AddComponent<Text>();
    label->fontSize = 48;
    label->SetText("1.25K");
    auto* burst = scene->CreateObject("Burst")->AddComponent<ParticleSystem>();
    burst->ApplyPreset("landing");
    burst->transform()->localPosition = {0, 1, 0};

    // One change and the way it should be drawn. Changes that touch the whole picture or the
    // drawing order expect a whole frame.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool inParts;  // drawn in parts (else whole)
    };
    // The cases run in this order on one scene and build on each other: the popup must appear
    // before it can go, and the particles must burst before they can move on.
    const std::vector<Case> cases = {
        {"a shape moves clear of where it was", [&] { far->transform()->localPosition.x -= 5.f; }, true},
        {"a shape moves and its shadow with it", [&] { mover->transform()->localPosition.x += 0.7f; }, true},
        {"a see-through shape changes colour", [&] { glass->color = {1, 0.6f, 0.2f, 0.4f}; }, true},
        {"a label reads another number", [&] { label->SetText("1.26K"); }, true},
        {"an element changes colour", [&] { badge->GetComponent<Image>()->color = {0.3f, 1, 0.3f, 1}; }, true},
        {"an element moves clear of where it was",
         [&] { static_cast<RectTransform*>(badge->transform())->SetAnchoredPosition({-200, 300}); }, true},
        {"an element appears", [&] { popup->SetActive(true); }, true},
        {"an element goes", [&] { popup->SetActive(false); }, true},
        {"particles burst", [&] { burst->Burst(16); }, true},
        {"the particles move on", [] {}, true},
        {"two overlapping elements swap places in the drawing order",
         [&] { under->transform()->SetAsLastSibling(); }, false},
        {"a shape is hidden", [&] { mover->gameObject()->SetActive(false); }, true},
        {"the camera moves", [&] { cam->transform()->localPosition.x += 0.5f; }, false},
    };
    (void)over;
    // Two frames settle the scene, so that the first case is judged by its own change and not by
    // the first full drawing.
    Draw();
    Draw();
    RgbaImage parts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Draw also steps the scene by 1/60 s, which is why a case with an empty change still
        // moves the particles.
        Draw();
        // Kept as a copy, because the whole redraw below is read into the same frame.
        parts = frame;
        EXPECT_EQ(gl.damage().whole(), !c.inParts);
        if (c.inParts) {
            EXPECT_FALSE(gl.damage().rects().empty()) << "drawn in parts";
        }
        // The same state drawn whole.
        ASSERT_TRUE(gl.PrepareFrame(*scene, &list, Screen::width, Screen::height, true));
        // The scene is not stepped and the list is not built again before this redraw. Otherwise
        // the particles would have moved on and the two pictures would show different moments.
        gl.DrawFrame(*scene, &list);
        gl.EndFrame();
        ASSERT_TRUE(gl.ReadPixels(frame));
        // Fatal when the sizes differ, since the loop below uses one index for both images.
        ASSERT_EQ(parts.pixels.size(), frame.pixels.size());
        size_t differing = 0;
        // Compares stored values one by one with no tolerance, so a single channel off by one
        // counts.
        for (size_t i = 0; i < frame.pixels.size(); ++i) differing += parts.pixels[i] != frame.pixels[i];
        EXPECT_EQ(differing, 0u);
    }
    // Nothing changed (the particles gone): nothing is drawn.
    burst->Clear();
    Draw();
    // The first Draw wipes the particles from the picture, which is itself a change. The second is
    // the one that finds nothing to do.
    Draw();
    EXPECT_TRUE(gl.damage().unchanged());
}

TEST_F(WindowLookTest, AWindowThatKeepsItsBufferGetsOnlyThePartsThatChangedAndShowsTheWholeFrame) {
    // The check below reads the window's buffer after the swap, which means something only where
    // the window keeps its contents.
    if (platform_->windowCopy() != SdlPlatform::WindowCopy::KeptBuffer)
        GTEST_SKIP() << "this window copies frames " << SdlPlatform::WindowCopyName(platform_->windowCopy());
    auto& gl = dynamic_cast<GlRenderer&>(platform_->renderer());
    LevelCamera()->gameObject()->AddComponent<Sky>();
    scene->CreateObject("Sun")->AddComponent<Light>();
    Shape("Floor", ShapeKind::Box, {0, -2, 0}, {12, 0.5f, 8}, {0.5f, 0.5f, 0.55f, 1});
    MeshRenderer* mover = Shape("Mover", ShapeKind::RoundedBox, {-3, 0, 0}, {1, 1, 1}, {0.9f, 0.3f, 0.2f, 1});
    GameObject* ui = scene->CreateObject("UI", nullptr, true);
    ui->AddComponent<Canvas>();
    GameObject* badge = scene->CreateObject("Badge", ui, true);
    static_cast<RectTransform*>(badge->transform())->sizeDelta = {120, 120};
    static_cast<RectTransform*>(badge->transform())->SetAnchoredPosition({-150, -250});
    badge->AddComponent<Image>()->color = {1, 0.8f, 0.2f, 1};
    auto* label = scene->CreateObject("Label", ui, true)->AddComponent<Text>();
    static_cast<RectTransform*>(label->transform())->sizeDelta = {400, 90};
    static_cast<RectTransform*>(label->transform())->SetAnchoredPosition({0, 300});
    label->fontSize = 48;
    label->SetText("100");

    // Applied in turn to one scene. The mover goes from x = -3 to -1.5 and then to 0, so its
    // second step also has to clear the place the first one put it in.
    const std::vector<std::function<void()>> changes = {
        [&] { mover->transform()->localPosition.x += 1.5f; },
        [&] { label->SetText("125"); },
        [&] { static_cast<RectTransform*>(badge->transform())->SetAnchoredPosition({150, -250}); },
        [&] { mover->transform()->localPosition.x += 1.5f; },
        [&] { label->SetText("1.50K"); },
    };
    // The first frame has to fill the window completely. After the second, the window and the
    // renderer's own picture agree, and the changes can go out in parts.
    Draw();
    Draw();
    RgbaImage window;
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        Draw();
        // Fatal, because a whole redraw would make the comparison below pass without testing the
        // copying of parts.
        ASSERT_FALSE(gl.damage().whole());
        EXPECT_FALSE(gl.presentedWhole()) << "only the changed parts go to the window";
        // After the swap the back buffer still holds what was presented: the
        // frame the changed parts were copied over must read as the whole frame.
        ASSERT_TRUE(gl.ReadWindowPixels(window));
        // Here window holds what the window's buffer shows, and frame holds the renderer's picture
        // as Draw read it back.
        ASSERT_EQ(window.pixels.size(), frame.pixels.size());
        size_t differing = 0;
        for (size_t p = 0; p < frame.pixels.size(); ++p) differing += window.pixels[p] != frame.pixels[p];
        // A part left out of the copy would still show the older picture and be counted here.
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
