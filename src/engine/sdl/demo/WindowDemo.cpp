// Opens the game window and draws a little of everything the drivers can
// draw: lit shapes, particles, procedural sprites, text (screen and world
// space), fills and a debug panel. With --check it reads the frame back and
// verifies that the key regions were drawn; the window smoke test runs it so.
//
//   gw_window_demo [--frames N] [--size WxH] [--screenshot FILE] [--check] [--imgui] [--desktop-gl] [--msaa N]
//                  [--zoom X,Y,W,H FILE]   (a part of the frame, enlarged four times)
//                  [--world]               (a factory scene instead: sky, shapes, gradients, shadows, effects)
//                  [--shapes]              (every mesh shape, lit, in a grid)
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Sky.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;

namespace {

// The defaults hold for options not given. An empty `screenshot` or `zoomFile` means that picture
// is not written, and `world` and `shapes` pick another scene; when both are set, main builds the
// shapes.
struct Options {
    int frames = -1;  // run until the window closes
    int width = 450, height = 800;
    std::string screenshot;
    bool check = false;
    bool imgui = false;
    bool desktopGl = false;
    int msaa = 4;
    bool world = false;
    bool shapes = false;
    int zoom[4] = {0, 0, 0, 0};  // x, y (from the top-left), width, height
    std::string zoomFile;
};

// Returns false for an unknown option, a missing value or a badly formed size or zoom area. `o`
// may be partly changed by then, so the caller must not go on with it.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves `i` on by itself, so that the loop does not read the value as an option in turn.
        // Gives null when the command line ends there.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            // 0 draws no frame at all, and a negative number runs until the window closes, as the
            // default does.
            o.frames = std::atoi(v);
        } else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--world") {
            o.world = true;
        } else if (a == "--shapes") {
            o.shapes = true;
        } else if (a == "--imgui") {
            o.imgui = true;
        } else if (a == "--desktop-gl") {
            o.desktopGl = true;
        } else if (a == "--msaa") {
            const char* v = next();
            if (!v) return false;
            o.msaa = std::atoi(v);
        } else if (a == "--zoom") {
            const char* v = next();
            const char* f = next();
            if (!v || !f || std::sscanf(v, "%d,%d,%d,%d", &o.zoom[0], &o.zoom[1], &o.zoom[2], &o.zoom[3]) != 4)
                return false;
            o.zoomFile = f;
        } else {
            return false;
        }
    }
    return true;
}

// The cast is unchecked: `g` must have been created with a RectTransform, which is what the third
// argument `true` of CreateObject asks for.
RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

// Both anchors get the same point, so the rectangle keeps its size and only its place follows the
// parent: {0.5, 1} hangs it from the middle of the top edge, {0.5, 0} from the middle of the
// bottom edge.
GameObject* MakeRect(Scene& s, const char* name, GameObject* parent, Vec2 size, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
    GameObject* g = s.CreateObject(name, parent, true);
    RectTransform* rt = RT(g);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return g;
}

Image* Picture(Scene& s, const char* name, GameObject* parent, const char* sprite, Vec2 size, Vec2 pos,
               Vec2 anchor = {0.5f, 0.5f}) {
    auto* img = MakeRect(s, name, parent, size, pos, anchor)->AddComponent<Image>();
    img->sprite = sprite;
    return img;
}

Text* Label(Scene& s, const char* name, GameObject* parent, const char* text, int fontSize, Vec2 size, Vec2 pos,
            Color color, TextAnchor align = TextAnchor::MiddleCenter, Vec2 anchor = {0.5f, 0.5f}) {
    auto* t = MakeRect(s, name, parent, size, pos, anchor)->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->SetText(text);
    return t;
}

// Sizes the shape through the transform's scale, where Part sets the mesh's own size instead, and
// gives it one flat colour, where Part gives a gradient.
GameObject* Shape(Scene& s, const char* name, ShapeKind kind, Vec3 pos, Vec3 scale, Color color,
                  GameObject* parent = nullptr) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform()->localPosition = pos;
    g->transform()->localScale = scale;
    g->AddComponent<MeshFilter>()->SetShape(kind);
    g->AddComponent<MeshRenderer>()->color = color;
    return g;
}

// Objects kept from Build for main and CheckFrame to reach later. The pointers stay null when
// another scene is built, which is why main tests them before use.
struct Demo {
    Text* money = nullptr;
    Image* coin = nullptr;
    Image* greenButton = nullptr;
    Text* buttonLabel = nullptr;
    GameObject* workshop = nullptr;
    Image* radial = nullptr;
};

// CheckFrame depends on what is set up here: the coin's gold, the green of the button, pale text
// for the money, and the workshop's orange box in view of the main camera. Change the check along
// with any of them.
Demo Build(Scene& s) {
    Demo d;
    // The world: a factory floor with a row of machines and a pipe.
    GameObject* cam = s.CreateObject("Main Camera");
    cam->transform()->localPosition = {0, 5, -16};
    cam->transform()->LookAt({0, 1.5f, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->backgroundColor = {0.53f, 0.75f, 0.93f, 1};
    GameObject* sun = s.CreateObject("Sun");
    sun->transform()->localRotation = Quat::Euler(50, -30, 0);
    sun->AddComponent<Light>();

    Shape(s, "Floor", ShapeKind::Plane, {0, 0, 0}, {30, 1, 30}, {0.45f, 0.62f, 0.36f, 1});
    d.workshop = Shape(s, "Workshop", ShapeKind::Box, {-3, 1, 0}, {3, 2, 2}, {0.93f, 0.55f, 0.2f, 1});
    Shape(s, "Roof", ShapeKind::Box, {-3, 2.3f, 0}, {3.4f, 0.6f, 2.4f}, {0.8f, 0.25f, 0.22f, 1});
    Shape(s, "Tank", ShapeKind::Cylinder, {2.5f, 1.25f, 0.5f}, {1.6f, 2.5f, 1.6f}, {0.6f, 0.66f, 0.75f, 1});
    Shape(s, "Ball", ShapeKind::Sphere, {5, 0.75f, -1.5f}, {1.5f, 1.5f, 1.5f}, {0.3f, 0.55f, 0.95f, 1});
    GameObject* pipe = Shape(s, "Pipe", ShapeKind::Tube, {0.2f, 2.6f, 0.5f}, {0.6f, 3.4f, 0.6f}, {0.85f, 0.85f, 0.88f, 1});
    // A quarter turn about z lays the upright tube along x: 3.4 long around x 0.2, it reaches from
    // -1.5, the workshop's right side, to 1.9, past the tank's left side at 1.7.
    pipe->transform()->localRotation = Quat::Euler(0, 0, 90);
    pipe->GetComponent<MeshFilter>()->SetInnerRadius(0.6f);
    Shape(s, "Glass", ShapeKind::Box, {-6, 1, -2}, {1.5f, 2, 1.5f}, {0.6f, 0.9f, 1.f, 0.45f});

    GameObject* sparks = s.CreateObject("Sparks");
    sparks->transform()->localPosition = {2.5f, 2.6f, 0.5f};
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->emissionRate = 40;
    ps->startSpeed = 3;
    ps->startSize = 0.35f;
    ps->startLifetime = 1.2f;
    ps->gravityModifier = 0.4f;
    ps->startColor = {1, 0.85f, 0.3f, 1};
    ps->endColor = {1, 0.4f, 0.1f, 0};
    ps->spreadAngle = 35;
    ps->Simulate(1.f);  // already sparkling in the first frame

    // A label standing in the world above the workshop.
    GameObject* wc = s.CreateObject("WorkshopCanvas", nullptr, true);
    auto* worldCanvas = wc->AddComponent<Canvas>();
    worldCanvas->renderMode = Canvas::RenderMode::WorldSpace;
    // At z -1.3 the board stands just in front of the roof, whose front is at -1.2. The scale
    // below turns interface units into hundredths of a world unit, so 300 by 90 becomes 3 by 0.9,
    // as wide as the workshop.
    wc->transform()->localPosition = {-3, 3.6f, -1.3f};
    wc->transform()->localScale = {0.01f, 0.01f, 0.01f};
    RT(wc)->sizeDelta = {300, 90};
    Picture(s, "Board", wc, "panel_dark", {300, 90}, {0, 0});
    Label(s, "Level", wc, "Lv. 12  <sprite=0> 4.2K/s", 34, {290, 80}, {0, 0}, {1, 1, 1, 1});

    // The interface.
    GameObject* ui = s.CreateObject("UI", nullptr, true);
    ui->AddComponent<Canvas>();
    Image* bar = Picture(s, "TopBar", ui, "panel_dark", {730, 110}, {0, -70}, {0.5f, 1});
    d.coin = Picture(s, "Coin", bar->gameObject(), "coin", {72, 72}, {-300, 0});
    d.money = Label(s, "Money", bar->gameObject(), "1,234,567", 44, {300, 70}, {-110, 0}, {1, 0.93f, 0.55f, 1},
                    TextAnchor::MiddleLeft);
    Picture(s, "Gem", bar->gameObject(), "diamond", {64, 64}, {150, 0});
    Label(s, "Gems", bar->gameObject(), "250", 40, {120, 70}, {250, 0}, {0.7f, 0.92f, 1, 1}, TextAnchor::MiddleLeft);

    const char* icons[] = {"gift", "tip", "new", "clock", "lightning", "lock", "unlock", "star", "ad", "check",
                           "plus", "gear", "finger", "trophy", "task", "research", "factory", "magnet", "shop",
                           "info", "home", "speed", "coins", "coin_plus", "close", "arrow_up", "chevron_right",
                           "star_empty"};
    int i = 0;
    // Seven icons to a row, counted from the middle of the top edge: icon 9 is in column 2 of row
    // 1, at x -300 + 200 = -100 and y -190 - 95 = -285. The name serves both as object name and as
    // sprite name.
    for (const char* name : icons) {
        float x = -300.f + static_cast<float>(i % 7) * 100.f;
        float y = -190.f - static_cast<float>(i / 7) * 95.f;
        Picture(s, name, ui, name, {80, 80}, {x, y}, {0.5f, 1});
        ++i;
    }

    Image* panel = Picture(s, "Panel", ui, "panel", {700, 330}, {0, 340}, {0.5f, 0});
    d.greenButton = Picture(s, "Button", panel->gameObject(), "button_green", {300, 90}, {-170, -90});
    d.buttonLabel = Label(s, "Label", d.greenButton->gameObject(), "Level Up", 40, {280, 80}, {0, 4}, {1, 1, 1, 1});
    Image* blue = Picture(s, "Blue", panel->gameObject(), "button_blue", {300, 90}, {170, -90});
    Label(s, "Label", blue->gameObject(), "<sprite=0> 12.5K", 36, {280, 80}, {0, 4}, {1, 1, 1, 1});
    Picture(s, "BarBg", panel->gameObject(), "bar_bg", {600, 36}, {0, 20});
    Image* fill = Picture(s, "BarFill", panel->gameObject(), "bar_fill", {596, 32}, {0, 20});
    fill->fillAmount = 0.62f;
    Label(s, "Title", panel->gameObject(), "Research: faster belts", 34, {640, 60}, {0, 110},
          {0.2f, 0.24f, 0.32f, 1});
    d.radial = Picture(s, "Cooldown", ui, "clock", {120, 120}, {-280, 85}, {0.5f, 0});
    d.radial->fillMethod = Image::FillMethod::Radial360;
    d.radial->fillAmount = 0.65f;
    d.radial->fillOrigin = 2;
    Picture(s, "Wheel", ui, "wheel", {150, 150}, {270, 85}, {0.5f, 0});
    Picture(s, "Pointer", ui, "wheel_pointer", {30, 45}, {270, 165}, {0.5f, 0});
    Image* hbar = Picture(s, "Cut", ui, "button_orange", {200, 70}, {-40, 85}, {0.5f, 0});
    hbar->fillMethod = Image::FillMethod::Radial180;
    hbar->fillAmount = 0.5f;
    return d;
}

GameObject* Part(Scene& s, const char* name, GameObject* parent, ShapeKind kind, Vec3 pos, Vec3 size, Color bottom,
               Color top, float gloss = 0.f) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform()->localPosition = pos;
    auto* f = g->AddComponent<MeshFilter>();
    f->SetShape(kind);
    f->size = size;
    auto* r = g->AddComponent<MeshRenderer>();
    r->SetGradient(bottom, top);
    r->gloss = gloss;
    return g;
}

// Unpacks 0xRRGGBB into channels from 0 to 1, always opaque: 0xF6B93B is 246, 185, 59, so about
// 0.96, 0.73, 0.23.
Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, 1.f};
}
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// One workshop row: a floor, a machine of its own shape and colour, a pipe
// up to the row above, a few products with shadows.
void WorkshopRow(Scene& s, GameObject* parent, int row, float y) {
    // Indexed with row % 4, so a fifth row would start the colours again; `row` must not be
    // negative. Row 0 has to come out gold, because CheckWorld tests for it.
    const unsigned accents[] = {0xF6B93B, 0x4CC552, 0x3DD6F5, 0xE8474C};
    const Color accent = Hex(accents[row % 4]);
    GameObject* r = s.CreateObject("Row", parent);
    // Everything in the row is placed relative to it, with the top of the floor at 0: the slab is
    // 0.8 thick and centred at -0.4.
    r->transform()->localPosition = {0, y, 0};
    Part(s, "Floor", r, ShapeKind::RoundedBox, {0, -0.4f, 0}, {19, 0.8f, 6}, Hex(0x6E5E50), Hex(0xB8A486));
    Part(s, "Stripe", r, ShapeKind::Box, {0, 0.02f, -2.6f}, {18.6f, 0.06f, 0.35f}, accent, accent);
    // The machine: a body, a roof and something that turns.
    GameObject* body = Part(s, "Body", r, ShapeKind::RoundedBox, {-5, 1.4f, 0.5f}, {4.5f, 2.8f, 3}, Darker(accent, 0.7f),
                            accent, 0.3f);
    body->AddComponent<BlobShadow>()->size = {1.2f, 1.4f};
    // Down by half the body's height of 2.8, which puts the shadow at floor level; the tank does
    // the same with 1.6.
    body->GetComponent<BlobShadow>()->offset = {0, -1.4f, 0};
    Part(s, "Roof", r, ShapeKind::Prism, {-5, 3.3f, 0.5f}, {4.9f, 1.0f, 3.3f}, Hex(0x5B6B8C), Hex(0x7D8DB0));
    GameObject* gear = Part(s, "Gear", r, ShapeKind::Gear, {-5, 1.6f, -1.05f}, {1.6f, 0.3f, 1.6f}, Hex(0xB8C2D6),
                            Hex(0xE6ECF5), 0.6f);
    // The gear is thin along y, so a quarter turn about x makes it face the camera. It and the hub
    // sit on the machine's front at z -1: the hub reaches out to -1.35, past the gear's -1.2, and
    // so stays visible.
    gear->transform()->localRotation = Quat::Euler(90, static_cast<float>(row) * 11.f, 0);
    Part(s, "Hub", r, ShapeKind::Cylinder, {-5, 1.6f, -1.25f}, {0.5f, 0.2f, 0.5f}, Hex(0x14213D), Hex(0x2A3B5E))
        ->transform()
        ->localRotation = Quat::Euler(90, 0, 0);
    GameObject* chimney = Part(s, "Chimney", r, ShapeKind::Cone, {-3.6f, 4.2f, 1.2f}, {0.9f, 1.8f, 0.9f}, Hex(0x6B7A99),
                               Hex(0x9AA8C4));
    chimney->GetComponent<MeshFilter>()->SetTopRadius(0.6f);
    GameObject* smoke = s.CreateObject("Smoke", r);
    smoke->transform()->localPosition = {-3.6f, 5.2f, 1.2f};
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->ApplyPreset("smoke");
    // Each row gets its own seed (11, 12, 13), so the plumes do not all follow one random
    // sequence.
    ps->randomSeed = 11 + row;
    // A tank with a dome, and the pipe that leaves it.
    GameObject* tank = Part(s, "Tank", r, ShapeKind::Capsule, {1.5f, 1.6f, 1}, {1.8f, 3.2f, 1.8f}, Hex(0x3A7BD5),
                            Hex(0x9FD3FF), 0.7f);
    tank->AddComponent<BlobShadow>()->offset = {0, -1.6f, 0};
    tank->GetComponent<BlobShadow>()->size = {1.6f, 1.6f};
    Part(s, "Band", r, ShapeKind::Torus, {1.5f, 1.6f, 1}, {2.0f, 0.35f, 2.0f}, Hex(0xF6B93B), Hex(0xFFD56B), 0.5f);
    Part(s, "PipeUp", r, ShapeKind::Cylinder, {7.5f, 3.1f, 0.5f}, {0.7f, 6.2f, 0.7f}, Hex(0xC0C8D8), Hex(0xE8EDF5), 0.6f);
    GameObject* elbow = Part(s, "Elbow", r, ShapeKind::Elbow, {7.15f, 0.35f, 0.5f}, {1.4f, 1.4f, 1.4f}, Hex(0xC0C8D8),
                             Hex(0xE8EDF5), 0.6f);
    elbow->transform()->localRotation = Quat::Euler(0, 0, 180);
    // Laid along x, this pipe is 4.6 long around 4.5 and so begins at 2.2, slightly inside the
    // tank, whose side is at 2.4.
    Part(s, "PipeAlong", r, ShapeKind::Cylinder, {4.5f, 0.7f, 0.5f}, {0.7f, 4.6f, 0.7f}, Hex(0xC0C8D8), Hex(0xE8EDF5),
         0.6f)
        ->transform()
        ->localRotation = Quat::Euler(0, 0, 90);
    // Products on their way: each row its own silhouette.
    const ShapeKind products[] = {ShapeKind::Sphere, ShapeKind::RoundedBox, ShapeKind::Capsule, ShapeKind::Cone};
    // Three products 1.5 apart, at x -1.2, 0.3 and 1.8. Their shadows lie at 0.55 - 0.5 = 0.05, a
    // little above the floor.
    for (int i = 0; i < 3; ++i) {
        GameObject* p = Part(s, "Product", r, products[row % 4], {-1.2f + 1.5f * static_cast<float>(i), 0.55f, -1.4f},
                             {0.9f, 0.9f, 0.9f}, Darker(accent, 0.75f), Hex(0xFFF4DC), 0.4f);
        p->AddComponent<BlobShadow>()->offset = {0, -0.5f, 0};
    }
}

// A factory seen the way the game shows it: rows stacked up to the ship.
GameObject* BuildWorld(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    // As the game's camera: level, looking along +z, the rows below it.
    cam->transform()->localPosition = {0, 12, -36};
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->fieldOfView = 45;
    auto* sky = cam->AddComponent<Sky>();
    sky->horizonAngle = -12;
    GameObject* sun = s.CreateObject("Sun");
    sun->transform()->localRotation = Quat::Euler(40, 30, 0);
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.95f;

    GameObject* factory = s.CreateObject("Factory1");
    // Rows go from the top down, at y 8, 0 and -8. They all share the name "Row", and CheckWorld
    // looks up "Row/Body" expecting the gold machine of row 0, so that row has to be built first.
    for (int row = 0; row < 3; ++row) WorkshopRow(s, factory, row, 8.f - 8.f * static_cast<float>(row));
    // The airship above the top row, with its propellers.
    GameObject* ship = s.CreateObject("Ship", factory);
    ship->transform()->localPosition = {0, 19, 2};
    Part(s, "Envelope", ship, ShapeKind::Capsule, {0, 0, 0}, {3.2f, 9, 3.2f}, Hex(0xE8474C), Hex(0xFF8A80), 0.4f)
        ->transform()
        ->localRotation = Quat::Euler(0, 0, 90);
    Part(s, "Gondola", ship, ShapeKind::RoundedBox, {0, -2.1f, 0}, {3.6f, 1.1f, 1.6f}, Hex(0x8C5A2B), Hex(0xC98B4F));
    Part(s, "Fin", ship, ShapeKind::Wedge, {-4.3f, 0.9f, 0}, {1.6f, 1.8f, 0.2f}, Hex(0xF6B93B), Hex(0xFFD56B));
    for (float side : {-1.f, 1.f}) {
        Part(s, "Propeller", ship, ShapeKind::RoundedBox, {side * 2.6f, -2.1f, -0.9f}, {0.25f, 1.6f, 0.08f},
             Hex(0x14213D), Hex(0x5B6B8C))
            ->transform()
            ->localRotation = Quat::Euler(0, 0, side * 30);
    }
    // main finds this effect by the path "Ship/Landing" and the next by "LevelUp", both from the
    // returned factory, and starts them there. Renaming one makes main skip it without a message.
    GameObject* glint = s.CreateObject("Landing", ship);
    glint->transform()->localPosition = {0, -2.6f, 0};
    auto* landing = glint->AddComponent<ParticleSystem>();
    landing->ApplyPreset("landing");
    GameObject* lv = s.CreateObject("LevelUp", factory);
    lv->transform()->localPosition = {-5, 11.5f, -1};
    auto* levelUp = lv->AddComponent<ParticleSystem>();
    levelUp->ApplyPreset("levelUp");
    return factory;
}

// Every shape the meshes know, turned a little so that three faces show.
void BuildShapes(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->transform()->localPosition = {0, 1, -34};
    auto* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->fieldOfView = 40;
    cam->AddComponent<Sky>()->clouds = 0;
    GameObject* sun = s.CreateObject("Sun");
    sun->transform()->localRotation = Quat::Euler(40, 30, 0);
    sun->AddComponent<Light>();
    const ShapeKind kinds[] = {ShapeKind::Box,     ShapeKind::RoundedBox, ShapeKind::Cylinder, ShapeKind::Tube,
                               ShapeKind::Cone,    ShapeKind::Sphere,     ShapeKind::Dome,     ShapeKind::Capsule,
                               ShapeKind::Torus,   ShapeKind::Gear,       ShapeKind::Wedge,    ShapeKind::Prism,
                               ShapeKind::Elbow,   ShapeKind::Plane};
    int i = 0;
    for (ShapeKind k : kinds) {
        // Three to a row: the fourteen kinds fill four rows and two places of a fifth. The last, i
        // = 13, is at x 0 and y 10 - 16 = -6.
        float x = -3.6f + 3.6f * static_cast<float>(i % 3), y = 10.f - 4.f * static_cast<float>(i / 3);
        // Sizes that show each shape as a person would use it.
        Vec3 size = k == ShapeKind::Torus ? Vec3{2.2f, 0.6f, 2.2f}
                    : k == ShapeKind::Gear ? Vec3{2.2f, 0.5f, 2.2f}
                    : k == ShapeKind::Dome ? Vec3{2.2f, 1.1f, 2.2f}
                    : k == ShapeKind::Capsule ? Vec3{1.3f, 2.6f, 1.3f}
                                              : Vec3{2, 2, 2};
        GameObject* g = Part(s, MeshShape::NameOf(k), nullptr, k, {x, y, 0}, size, Hex(0x3A7BD5), Hex(0xF6B93B), 0.5f);
        g->transform()->localRotation = Quat::Euler(-20, 30, 0);
        ++i;
    }
}

// Average colour of the frame inside a screen rectangle (pixels, origin bottom-left).
Color Average(const RgbaImage& img, const Rect& r) {
    double c[3] = {0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            // Screen y counts up from the bottom, image rows down from the top: in a frame 800
            // high, y 0 is row 799.
            int row = img.height - 1 - y;
            if (x < 0 || row < 0 || x >= img.width || row >= img.height) continue;
            const uint8_t* p = img.at(x, row);
            for (int k = 0; k < 3; ++k) c[k] += p[k];
            ++n;
        }
    // Nothing of the rectangle is in the frame. Black makes the callers' colour tests fail, since
    // each asks one channel to exceed another by a margin.
    if (n == 0) return {0, 0, 0, 0};
    return {static_cast<float>(c[0] / n / 255), static_cast<float>(c[1] / n / 255), static_cast<float>(c[2] / n / 255),
            1};
}

// The rectangle of an interface object with `shrink` of its width and height cut off at every
// side, which keeps its edges out of an average. At 0.25 the middle half is left: a width of 72
// gives 36, starting 18 in. The corners are taken as screen pixels, so this does not suit objects
// in the world.
Rect ScreenRect(GameObject* g, float shrink = 0.25f) {
    Vec3 c[4];
    RT(g)->GetWorldCorners(c);
    float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
    return {c[0].x + w * shrink, c[0].y + h * shrink, w * (1 - 2 * shrink), h * (1 - 2 * shrink)};
}

int BrightPixels(const RgbaImage& img, const Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            int row = img.height - 1 - y;
            if (x < 0 || row < 0 || x >= img.width || row >= img.height) continue;
            const uint8_t* p = img.at(x, row);
            // Blue is not tested, so the pale yellow of the money label counts: 1, 0.93, 0.55 is
            // 255, 237, 140.
            n += p[0] > 200 && p[1] > 180;
        }
    return n;
}

// What a person would check first: something is drawn, and the parts are where they belong.
bool CheckFrame(const RgbaImage& img, const Demo& d, std::string& why) {
    std::vector<bool> seen(1 << 15, false);
    int distinct = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        // Drops the low 3 bits of each channel, so colours that differ only slightly usually count
        // as one. 255, 237, 140 becomes 31, 29, 17 and the key 31 * 1024 + 29 * 32 + 17 = 32689,
        // within the 32768 flags of `seen`.
        int key = (img.pixels[i] >> 3) << 10 | (img.pixels[i + 1] >> 3) << 5 | (img.pixels[i + 2] >> 3);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++distinct;
        }
    }
    // The comma sets `why` first and then returns false; the later tests do the same.
    if (distinct < 64) return why = "the frame is (nearly) blank: " + std::to_string(distinct) + " colours", false;
    Color coin = Average(img, ScreenRect(d.coin->gameObject()));
    if (!(coin.r > coin.b + 0.25f && coin.g > coin.b + 0.1f)) return why = "the coin is not gold", false;
    // Only a tenth is cut off here, so the white label is part of the average; green must still
    // lead both other channels by 0.1.
    Color button = Average(img, ScreenRect(d.greenButton->gameObject(), 0.1f));
    if (!(button.g > button.r + 0.1f && button.g > button.b + 0.1f)) return why = "the button is not green", false;
    Rect label = ScreenRect(d.money->gameObject(), 0.f);
    if (BrightPixels(img, label) < 30) return why = "the money label shows no text", false;
    const Camera* cam = Camera::main();
    // The workshop is in the world, not on the canvas, so its place comes from the main camera's
    // projection. The test takes 8 by 8 pixels around the box's centre.
    Vec3 w = cam->WorldToScreenPoint(d.workshop->transform()->position());
    Color box = Average(img, {w.x - 4, w.y - 4, 8, 8});
    if (!(box.r > box.b + 0.2f)) return why = "the orange workshop box is not in the world view", false;
    return true;
}

// The factory scene: many colours (shading, not flat fills), a blue sky at
// the top, the first machine in its gold.
bool CheckWorld(const RgbaImage& img, const GameObject* factory, std::string& why) {
    std::vector<bool> seen(1 << 15, false);
    int distinct = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        int key = (img.pixels[i] >> 3) << 10 | (img.pixels[i + 1] >> 3) << 5 | (img.pixels[i + 2] >> 3);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++distinct;
        }
    }
    if (distinct < 256) return why = "the world is (nearly) flat: " + std::to_string(distinct) + " colours", false;
    const Camera* cam = Camera::main();
    // A patch of 20 by 10 pixels in the middle, from 10 to 20 pixels below the top edge.
    Color sky = Average(img, {static_cast<float>(img.width) / 2 - 10, static_cast<float>(img.height) - 20, 20, 10});
    if (!(sky.b > sky.r + 0.15f)) return why = "no blue sky at the top", false;
    const Transform* body = factory->transform()->Find("Row/Body");
    // Relative to the body's centre: 1.5 to the right clears the gear, whose radius is 0.8; 0.8 up
    // is towards the accent end of the gradient; and -1.6 is 0.1 in front of the face at -1.5.
    Vec3 b = cam->WorldToScreenPoint(body->position() + Vec3{1.5f, 0.8f, -1.6f});
    Color machine = Average(img, {b.x - 3, b.y - 3, 6, 6});
    if (!(machine.r > machine.b + 0.3f && machine.g > machine.b + 0.2f)) return why = "the first machine is not gold", false;
    return true;
}

}  // namespace

// Parses the options, opens the platform, builds one of three scenes, runs the frame loop and then
// handles screenshot, zoom and check on the last frame. The exit code is 2 for bad arguments, 1
// when the platform cannot start or a screenshot or check fails, and 0 otherwise.
int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: gw_window_demo [--frames N] [--size WxH] [--screenshot FILE] [--check] [--imgui] [--desktop-gl] [--msaa N] "
                             "[--zoom X,Y,W,H FILE]\n");
        return 2;
    }
    PlatformOptions po;
    po.title = "Gildworks drivers";
    po.windowWidth = opt.width;
    po.windowHeight = opt.height;
    po.desktopGlFirst = opt.desktopGl;
    po.msaaSamples = opt.msaa;
    std::string error;
    auto platform = CreateSdlPlatform(po, &error);
    if (!platform) {
        std::fprintf(stderr, "gw_window_demo: %s\n", error.c_str());
        return 1;
    }
    Scene scene;
    Demo demo;
    GameObject* factory = nullptr;
    if (opt.shapes) {
        BuildShapes(scene);
    } else if (opt.world) {
        factory = BuildWorld(scene);
        // Let the chimneys smoke before the first picture, then level up and land.
        for (int i = 0; i < 150; ++i) scene.Frame(1.f / 60.f);
        // Started after the 2.5 seconds simulated above (150 steps of 1/60), so that these effects
        // are about 0.3 seconds old in the first picture instead of having run through those steps
        // too.
        for (const char* name : {"LevelUp", "Ship/Landing"})
            if (Transform* t = factory->transform()->Find(name)) {
                auto* effect = t->gameObject()->GetComponent<ParticleSystem>();
                effect->Play();
                effect->Simulate(0.3f);
            }
    } else {
        demo = Build(scene);
    }
    UIRenderCollector collector;
    UIDrawList list;
    int clicks = 0;
    if (opt.imgui)
        platform->SetDebugPanel([&clicks] {
            ImGui::SetNextWindowPos(ImVec2(10, 300), ImGuiCond_Once);
            ImGui::Begin("Debug");
            ImGui::Text("frame %.1f ms", 1000.0f / ImGui::GetIO().Framerate);
            if (ImGui::Button("Add gold")) ++clicks;
            ImGui::Text("clicks %d", clicks);
            ImGui::End();
        });
    long money = 1234567;
    for (int frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        // The order inside the loop matters: input first, then the scene's step with the elapsed
        // time, then the label changes, and only then the draw list, so that changes made in a
        // frame show in that same frame.
        if (!platform->PollEvents(&scene)) break;
        scene.Frame(platform->WaitForNextFrame());
        money += 137;
        // Updated on frame 0 and then every tenth frame. Frame 0 already replaces "1,234,567" with
        // 1234567 + 137, shown as "1234704".
        if (demo.money && frame % 10 == 0) demo.money->SetText(std::to_string(money));
        if (demo.radial) demo.radial->fillAmount = 0.65f;
        collector.Build(scene, list);
        platform->PresentFrame(scene, &list);
    }
    int status = 0;
    // A failed screenshot sets the exit code but does not stop the zoom and the check.
    if (!opt.screenshot.empty() && !platform->Screenshot(opt.screenshot, &error)) {
        std::fprintf(stderr, "gw_window_demo: screenshot: %s\n", error.c_str());
        status = 1;
    }
    if (!opt.zoomFile.empty()) {
        RgbaImage frame, part;
        constexpr int k = 4;
        if (platform->renderer().ReadPixels(frame)) {
            part.Resize(opt.zoom[2] * k, opt.zoom[3] * k);
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    // Integer division repeats each source pixel in a 4 by 4 block: with a zoom x
                    // of 100, columns 4 to 7 of the enlarged picture read column 101. Zoom
                    // coordinates count from the top like image rows, so nothing is flipped here.
                    // Past the right or bottom edge the last column or row repeats.
                    int sx = std::min(frame.width - 1, opt.zoom[0] + x / k);
                    int sy = std::min(frame.height - 1, opt.zoom[1] + y / k);
                    std::memcpy(part.at(x, y), frame.at(sx, sy), 4);
                }
            PngWriter::Write(opt.zoomFile, part, &error);
        }
    }
    if (opt.check) {
        RgbaImage img;
        std::string why;
        bool drawn = platform->renderer().ReadPixels(img);
        // With --shapes, reading the frame back is the whole check. `why` stays empty if the read
        // itself fails, and the message then says "no frame".
        bool fine = drawn && (opt.shapes || (factory ? CheckWorld(img, factory, why) : CheckFrame(img, demo, why)));
        if (!fine) {
            std::fprintf(stderr, "gw_window_demo: check failed: %s\n", why.empty() ? "no frame" : why.c_str());
            status = 1;
        } else {
            std::fprintf(stderr, "gw_window_demo: frame checked\n");
        }
    }
    return status;
}
