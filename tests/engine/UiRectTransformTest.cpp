/*
 * Checks how anchors, pivot and size become rectangles and positions, how canvases scale and keep
 * their place on the screen, and when the layout pass runs or is skipped. Tests build small trees
 * with the fixture's helpers, write fields and compare the outcome with numbers worked out by
 * hand. The setters and SyncPosition take effect at once, while other writes are picked up by the
 * pass that Frame runs. anchoredPosition and localPosition describe the same place and are kept in
 * step, so several tests write one and read the other. The pass counters are compared as
 * differences, since they run on from case to case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/TemplateLoader.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;
using uitest::UiFixture;

namespace {

constexpr float kEps = 1e-3f;

// Reads only x and y, so it takes a Vec2 or a Vec3. The do/while makes both checks one statement
// that ends with the caller's semicolon. The argument actual is evaluated twice, so it must have
// no side effects.
#define EXPECT_VEC2(actual, ex, ey)      \
    do {                                 \
        EXPECT_NEAR((actual).x, ex, kEps); \
        EXPECT_NEAR((actual).y, ey, kEps); \
    } while (0)

// The anchors mark fractions of the parent, and sizeDelta is added to the span between them. In
// the last case .25 to .75 of 400 spans 200, and 10 more makes the width 210. The pivot is the
// lower-left corner, so it lands at -200 + 100 + 3 = -97 across and -150 + 4 = -146 up. When both
// anchors coincide the span is zero and sizeDelta is the size itself.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;        // expected, in the element's own space
    Vec2 local;       // expected localPosition.xy (parent pivot at the origin)
    // Distances from the anchors to the lower-left and upper-right corners: anchoredPosition -
    // sizeDelta x pivot, and anchoredPosition + sizeDelta x (1 - pivot). In the first case that is
    // 10 - 50 = -40 and 10 + 50 = 60 across.
    Vec2 offsetMin, offsetMax;
};

// Parent: 400 x 300, pivot in the middle, so its rectangle is (-200, -150) .. (200, 150).
const LayoutCase kLayoutCases[] = {
    {"centre, fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, 20},
     {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
    {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {5, -5},
     {0, -50, 100, 50}, {-195, 145}, {5, -55}, {105, -5}},
    {"bottom-right corner, pivot centre", {1, 0}, {1, 0}, {.5f, .5f}, {60, 40}, {-30, 20},
     {-30, -20, 60, 40}, {170, -130}, {-60, 0}, {0, 40}},
    {"stretched over the parent with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0},
     {-190, -130, 380, 260}, {0, 0}, {10, 20}, {-10, -20}},
    {"strip along the top edge", {0, 1}, {1, 1}, {.5f, 1}, {0, 80}, {0, 0},
     {-200, -80, 400, 80}, {0, 150}, {0, -80}, {0, 0}},
    {"partial anchors, pivot bottom-left", {.25f, 0}, {.75f, .5f}, {0, 0}, {10, 0}, {3, 4},
     {0, 0, 210, 150}, {-97, -146}, {3, 4}, {13, 4}},
};

class RectLayoutTable : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTable, RectanglePositionCornersAndOffsets) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeRect("Parent", canvas, {400, 300});
    GameObject* child = scene.CreateObject("Child", parent, true);
    RectTransform* rt = RT(child);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;
    // The fields above were written directly, so localPosition has to be worked out from them
    // here; the checks before Frame depend on it.
    rt->SyncPosition();

    Rect r = rt->rect();
    EXPECT_NEAR(r.x, c.rect.x, kEps);
    EXPECT_NEAR(r.y, c.rect.y, kEps);
    EXPECT_NEAR(r.width, c.rect.width, kEps);
    EXPECT_NEAR(r.height, c.rect.height, kEps);
    EXPECT_VEC2(rt->localPosition, c.local.x, c.local.y);
    EXPECT_VEC2(rt->offsetMin(), c.offsetMin.x, c.offsetMin.y);
    EXPECT_VEC2(rt->offsetMax(), c.offsetMax.x, c.offsetMax.y);

    // The canvas sits in the middle of the reference screen at scale 1, so
    // world corners are screen pixels from the bottom-left.
    Frame();
    Vec3 corners[4];
    // Corner 0 is the lower left and corner 2 the upper right. In the first case corner 0 is at
    // 375 + 10 - 50 = 335 across and 667 + 20 - 25 = 662 up.
    rt->GetWorldCorners(corners);
    const Vec2 centre{375.f, 667.f};
    EXPECT_VEC2(corners[0], centre.x + c.local.x + c.rect.xMin(), centre.y + c.local.y + c.rect.yMin());
    EXPECT_VEC2(corners[2], centre.x + c.local.x + c.rect.xMax(), centre.y + c.local.y + c.rect.yMax());
    // An element's position is that of its pivot, so the rectangle's own extent plays no part
    // here.
    EXPECT_VEC2(child->transform()->position(), centre.x + c.local.x, centre.y + c.local.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTable, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and the names must differ within the suite.
                             // "centre, fixed size" becomes "centre__fixed_size", so two cases
                             // must not differ in punctuation alone.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, OffsetSettersKeepTheOtherCorner) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeRect("Parent", canvas, {400, 300});
    RectTransform* rt = RT(MakeStretch("Panel", parent));
    // A panel stretched over its parent starts with both offsets at zero. This call makes it 390 x
    // 280, and the next one 360 x 240 while the lower-left corner stays where it was put.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    Rect r = rt->rect();
    EXPECT_NEAR(r.width, 400 - 10 - 30, kEps);
    EXPECT_NEAR(r.height, 300 - 20 - 40, kEps);
    // Lower-left corner 10 right of and 20 above the parent's lower-left corner.
    EXPECT_NEAR(rt->localPosition.x + r.xMin(), -200 + 10, kEps);
    EXPECT_NEAR(rt->localPosition.y + r.yMin(), -150 + 20, kEps);
    EXPECT_VEC2(rt->offsetMax(), -30, -40);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndInsetFromEdges) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeRect("Parent", canvas, {400, 300});
    RectTransform* stretched = RT(MakeStretch("Stretched", parent));
    // The anchors stay apart, so the height is reached through a negative sizeDelta, 120 - 300 =
    // -180, and the width is left alone.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 120);
    EXPECT_NEAR(stretched->rect().height, 120, kEps);
    EXPECT_NEAR(stretched->rect().width, 400, kEps);
    EXPECT_NEAR(stretched->sizeDelta.y, 120 - 300, kEps);

    RectTransform* row = RT(MakeRect("Row", parent, {10, 10}));
    // Each call settles one axis, so the second must keep what the first one set. The row ends up
    // between 75 and 125 in height and between 95 and 195 across, measured from the parent's
    // centre.
    row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 25, 50);
    row->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 100);
    Rect r = row->rect();
    EXPECT_NEAR(row->localPosition.y + r.yMax(), 150 - 25, kEps);
    EXPECT_NEAR(row->localPosition.y + r.yMin(), 150 - 75, kEps);
    EXPECT_NEAR(row->localPosition.x + r.xMax(), 200 - 5, kEps);
    EXPECT_NEAR(r.width, 100, kEps);
}

TEST_F(RectTransformTest, MovedLocalPositionCarriesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* rt = RT(MakeRect("Form", canvas, {200, 100}, {0, -60}, {0.5f, 1}, {0.5f, 1}));
    Frame();
    // The canvas's top edge is 1334 / 2 = 667 above its centre. The form's pivot is on its own top
    // edge, so it rests at 607.
    const float restY = rt->localPosition.y;
    EXPECT_NEAR(restY, 667 - 60, kEps);

    // A tween moves the form by its local position; the layout pass must keep that.
    rt->localPosition.y = restY + 300;
    Frame();
    EXPECT_NEAR(rt->localPosition.y, restY + 300, kEps);
    // The anchored position is worked back from the moved one: 907 - 667 = 240.
    EXPECT_VEC2(rt->anchoredPosition, 0, 240);

    // When both sides changed, the moved local position wins.
    rt->anchoredPosition = {50, 50};
    rt->localPosition.x = 7;
    rt->SyncPosition();
    EXPECT_NEAR(rt->localPosition.x, 7, kEps);
    EXPECT_NEAR(rt->anchoredPosition.x, 7, kEps);
    // Only x was moved, yet the 50 written to the anchored y is dropped as well: y comes back from
    // the local position as 907 - 667 = 240.
    EXPECT_NEAR(rt->anchoredPosition.y, 240, kEps);
}

TEST_F(RectTransformTest, TallerScreenKeepsTopAndBottomAnchoredElementsOnTheirEdges) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* top = RT(MakeRect("Top", canvas, {750, 100}, {0, 0}, {0.5f, 1}, {0.5f, 1}));
    RectTransform* bottom = RT(MakeRect("Bottom", canvas, {750, 120}, {0, 10}, {0.5f, 0}, {0.5f, 0}));
    Frame();
    EXPECT_NEAR(top->position().y, 1334, kEps);
    EXPECT_NEAR(bottom->position().y, 10, kEps);

    // The width still gives the smaller ratio, 750 / 750 = 1, so the scale stays 1 and the 266
    // extra pixels become canvas height. The elements move with their edges while their anchored
    // positions stay as written.
    Screen::height = 1600;  // same width, taller window
    Frame();
    EXPECT_NEAR(top->position().y, 1600, kEps);
    EXPECT_NEAR(bottom->position().y, 10, kEps);
    EXPECT_VEC2(top->anchoredPosition, 0, 0);
    EXPECT_VEC2(bottom->anchoredPosition, 0, 10);
}

TEST_F(RectTransformTest, ScreenCanvasUnderMovedAncestorsStaysOnTheScreen) {
    // A screen-space canvas below a chain of plain objects keeps its place
    // on the screen (centre, one scale) whichever link of the chain moves
    // between frames, for a short chain and one longer than what is checked
    // link by link; or when the chain grows at its top (moved = depth: the
    // top link is put under a new object, which then moves).
    for (int depth : {1, 2, 6}) {
        // Counts links upwards from the canvas: 0 is its direct parent and depth - 1 the top of
        // the first chain.
        for (int moved = 0; moved <= depth; ++moved) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", link " + std::to_string(moved));
            scene.Clear();
            std::vector<GameObject*> chain;
            for (int i = 0; i < depth; ++i) chain.push_back(scene.CreateObject("Link", i ? chain.back() : nullptr));
            // MakeCanvas creates root objects, so the canvas is put together here to hang below
            // the last link.
            GameObject* canvas = scene.CreateObject("Canvas", chain.back(), true);
            canvas->AddComponent<Canvas>();
            Frame();
            if (moved == depth) {
                // The new object goes to the front because the vector runs from the top link down.
                // The Frame after the change of parent gives the longer chain a pass of its own
                // before its top moves.
                chain.insert(chain.begin(), scene.CreateObject("NewTop"));
                chain[1]->SetParent(chain[0]);
                Frame();
            }
            // With depth 2 and moved 2 the chain has three links, and 3 - 1 - 2 = 0 picks the new
            // top; with moved 0 the index is that of the last link.
            Transform* link = chain[chain.size() - 1 - static_cast<size_t>(moved)]->transform();
            // Ordinary parenting would carry both the shift and the doubled scale down to the
            // canvas, so the checks below hold only if the canvas cancels them.
            link->localPosition = {40.f, -25.f, 3.f};
            link->localScale = {2.f, 2.f, 2.f};
            Frame();
            const Vec3 centre = RT(canvas)->position();
            EXPECT_NEAR(centre.x, Screen::width * 0.5f, kEps);
            EXPECT_NEAR(centre.y, Screen::height * 0.5f, kEps);
            EXPECT_NEAR(RT(canvas)->lossyScale().x, 1.f, kEps);
        }
    }
}

TEST_F(RectTransformTest, QuietFramesSkipTheLayoutPassYetEveryDirectWriteShowsNextFrame) {
    // A panel in the middle of the canvas and a child anchored to its
    // top-left corner, 10 right and 20 up from it; a bar on the screen's top.
    struct Tree {
        GameObject* canvas;
        RectTransform* panel;
        RectTransform* child;
        RectTransform* top;
    };
    auto build = [this] {
        // The pointers of an earlier Tree are not to be used after this; each case works only on
        // the one returned to it.
        scene.Clear();
        GameObject* canvas = MakeCanvas("Canvas");
        RectTransform* panel = RT(MakeRect("Panel", canvas, {400, 200}));
        return Tree{canvas, panel, RT(MakeRect("Child", panel->gameObject(), {50, 50}, {10, 20}, {0, 1})),
                    RT(MakeRect("Top", canvas, {750, 100}, {0, 0}, {0.5f, 1}, {0.5f, 1}))};
    };
    struct Case {
        const char* what;
        std::function<void(Tree&)> write;
        std::function<void(Tree&)> check;
    };
    // At rest the child is at -200 + 10 = -190 and 100 + 20 = 120 from the panel's pivot, and a
    // write changes one term of that. A panel 600 wide has its left edge at -300, so x becomes
    // -290. With the panel's pivot in its lower-left corner, its top-left corner is at (0, 200)
    // and the child at (10, 220). On the canvas, the pass replaces a written scale or rotation,
    // and halving the reference size doubles the scale.
    const Case cases[] = {
        {"anchored position", [](Tree& t) { t.child->anchoredPosition = {30, -40}; },
         [](Tree& t) { EXPECT_VEC2(t.child->localPosition, -170, 60); }},
        {"local position", [](Tree& t) { t.child->localPosition.x = -100; },
         [](Tree& t) { EXPECT_VEC2(t.child->anchoredPosition, 100, 20); }},
        {"the parent's size", [](Tree& t) { t.panel->sizeDelta = {600, 200}; },
         [](Tree& t) { EXPECT_VEC2(t.child->localPosition, -290, 120); }},
        {"anchors", [](Tree& t) { t.child->anchorMin = t.child->anchorMax = {1, 0}; },
         [](Tree& t) { EXPECT_VEC2(t.child->localPosition, 210, -80); }},
        {"the parent's pivot", [](Tree& t) { t.panel->pivot = {0, 0}; },
         [](Tree& t) { EXPECT_VEC2(t.child->localPosition, 10, 220); }},
        {"the screen", [](Tree&) { Screen::height = 1600; },
         [](Tree& t) { EXPECT_NEAR(t.top->position().y, 1600, kEps); }},
        {"the canvas's own scale", [](Tree& t) { RT(t.canvas)->localScale = {3, 3, 3}; },
         [](Tree& t) { EXPECT_NEAR(RT(t.canvas)->lossyScale().x, 1, kEps); }},
        {"the reference size", [](Tree& t) { t.canvas->GetComponent<Canvas>()->referenceResolution = {375, 667}; },
         [](Tree& t) { EXPECT_NEAR(RT(t.canvas)->lossyScale().x, 2, kEps); }},
        {"the canvas's own rotation", [](Tree& t) { RT(t.canvas)->localRotation = Quat::Euler(0, 0, 30); },
         [](Tree& t) { EXPECT_TRUE(RT(t.canvas)->localRotation == Quat::Identity()); }},
        {"local position moved by a step", [](Tree& t) { t.child->localPosition.y -= 15; },
         [](Tree& t) { EXPECT_VEC2(t.child->anchoredPosition, 10, 5); }},
        {"the parent's width scaled", [](Tree& t) { t.panel->sizeDelta.x *= 2; },
         [](Tree& t) { EXPECT_VEC2(t.child->localPosition, -390, 120); }},
        {"one anchor's component", [](Tree& t) { t.child->anchorMax.x = 1; },
         [](Tree& t) { EXPECT_NEAR(t.child->rect().width, 450, kEps); }},
        {"a whole vector copied from another element", [](Tree& t) { t.child->pivot = t.top->pivot; },
         [](Tree& t) { EXPECT_VEC2(t.child->localPosition, -190, 120); EXPECT_VEC2(t.child->anchoredPosition, 10, 20);
                       // The copied pivot is on the top edge, so all 50 units of height lie below
                       // it. The pivot itself stays in place, which is why both positions above
                       // are as before.
                       EXPECT_NEAR(t.child->rect().y, -50, kEps); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One case leaves the screen 1600 high, and clearing the scene does not undo that, so it
        // is put back before the tree is built.
        Screen::height = Screen::kReferenceHeight;
        Tree tree = build();
        Frame();
        // Read after the first Frame, which lays out the new tree and so has to run the pass. What
        // follows is measured from here.
        const unsigned long ran = LayoutRebuilder::PassesRun();
        const unsigned long skipped = LayoutRebuilder::PassesSkipped();
        Frame(3);
        EXPECT_EQ(LayoutRebuilder::PassesRun(), ran) << "nothing was written";
        EXPECT_EQ(LayoutRebuilder::PassesSkipped(), skipped + 3);
        // The skipped frames must leave the result of the last pass standing.
        EXPECT_VEC2(tree.child->localPosition, -190, 120);
        c.write(tree);
        Frame();
        // One write costs exactly one pass.
        EXPECT_EQ(LayoutRebuilder::PassesRun(), ran + 1);
        c.check(tree);
    }
}

TEST_F(RectTransformTest, WritesThatLeaveTheLayoutAsItWasDoNotRunThePass) {
    GameObject* canvas = MakeCanvas("Canvas");
    RectTransform* panel = RT(MakeRect("Panel", canvas, {400, 200}, {30, 40}));
    GameObject* box = scene.CreateObject("Box");  // a 3D object, no canvas above it
    Frame();
    const Vec2 shown = Vec2{panel->localPosition.x, panel->localPosition.y};
    struct Case {
        const char* what;
        std::function<void()> write;
        bool counted;  // whether LayoutWrites moves
    };
    // A write passes two tests here. Writing an equal value does not even move the count of
    // writes. A value put back, or a move outside any canvas, does move it, but the pass is still
    // skipped. The cases share one panel and do not rebuild it, so each has to leave the panel as
    // it found it: 30 is the x it was made with.
    const Case cases[] = {
        {"the same value written again", [&] { panel->sizeDelta = Vec2{400, 200}; }, false},
        {"a step of nothing", [&] { panel->localPosition.x += 0.f; }, false},
        {"a value changed and put back", [&] { panel->anchoredPosition.x = 99; panel->anchoredPosition.x = 30; }, true},
        {"a 3D object moving", [&] { box->transform()->localPosition += Vec3{1, 0, 0}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, so that a write counted in an earlier one does not show up
        // here.
        const uint64_t writes = LayoutWrites::Count();
        const unsigned long ran = LayoutRebuilder::PassesRun();
        c.write();
        EXPECT_EQ(LayoutWrites::Count() != writes, c.counted);
        // The second frame shows that a counted write does not stay pending and set off the pass
        // later.
        Frame(2);
        EXPECT_EQ(LayoutRebuilder::PassesRun(), ran) << "the elements hold what the last pass left";
        EXPECT_VEC2(panel->localPosition, shown.x, shown.y);
    }
    // A real change still runs the pass, after all those skipped.
    panel->anchoredPosition.x = 50;
    Frame();
    // The anchor has not moved, so going from 30 to 50 shifts the panel by exactly 20.
    EXPECT_NEAR(panel->localPosition.x, shown.x + 20, kEps);
}

TEST_F(RectTransformTest, ASortingOrderWrittenDirectlyReordersTheCanvasesOnTheNextPass) {
    GameObject* low = MakeCanvas("Low", 1);
    GameObject* high = MakeCanvas("High", 2);
    Frame(2);
    auto order = [&] {
        std::vector<std::string> names;
        // RebuildScene is called directly because it returns the canvases in their order, which
        // Frame does not. It also means that no Frame is needed between a write and the next
        // check.
        for (Canvas* c : LayoutRebuilder::RebuildScene(&scene)) names.push_back(c->gameObject()->name);
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"Low", "High"}));
    // Low now has 3 against High's 2, so the two change places.
    low->GetComponent<Canvas>()->sortingOrder = 3;
    EXPECT_EQ(order(), (std::vector<std::string>{"High", "Low"}));
    high->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    EXPECT_EQ(order(), (std::vector<std::string>{"High", "Low"})) << "world-space canvases come first";
    // With both canvases in world space the mode no longer separates them, and 2 goes before 3.
    low->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    EXPECT_EQ(order(), (std::vector<std::string>{"High", "Low"})) << "then by sorting order";
}

// Records the local position its object has when it is created.
class PositionProbe : public Component {
    GW_COMPONENT(PositionProbe)
public:
    // Starts at zero, and both expected positions have a y other than zero, so a probe whose Awake
    // ran before the position was set would fail the test.
    Vec3 atAwake{};
    void Awake() override { atAwake = transform()->localPosition; }
};

TEST_F(RectTransformTest, CopiedTemplateHasItsLocalPositionBeforeItsCreationStepsRun) {
    // Close is given no pivot, and the expected values do not depend on one: the anchored position
    // places the pivot, wherever in the rectangle it lies.
    auto tmpl = TemplateLoader::Build(nlohmann::json::parse(R"({
        "name": "Popup",
        "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "size": [300, 200], "pos": [0, 40]},
        "components": [{"type": "PositionProbe"}],
        "children": [{"name": "Close", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "size": [50, 50], "pos": [-25, -25]},
                      "components": [{"type": "PositionProbe"}]}]
    })"),
                                      "test");
    GameObject* canvas = MakeCanvas("Canvas");
    // No Frame runs in this test, so the recorded positions come from instantiation alone. The
    // canvas must already have its full 1334 of height here, or the 667 below would not hold.
    GameObject* popup = Instantiate(tmpl.get(), canvas);
    // Bottom-anchored: 667 below the canvas pivot, then 40 up.
    EXPECT_VEC2(popup->GetComponent<PositionProbe>()->atAwake, 0, -667 + 40);
    // Upper-right corner of a 300 x 200 rectangle whose pivot is its bottom edge.
    EXPECT_VEC2(popup->FindChild("Close")->GetComponent<PositionProbe>()->atAwake, 150 - 25, 200 - 25);
}

// The scale is the smaller of width / 750 and height / 1334, and the canvas size is the screen
// divided by it. For 1080 x 2340 the ratios are 1.44 and about 1.75, so 1.44 is used and the
// height becomes 2340 / 1.44 = 1625.
struct ScaleCase {
    int width, height;
    float scale;
    Vec2 canvasSize;
};

class CanvasScaleTable : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTable, ReferenceFillsTheWidthAndExtraHeightGoesToTheEdges) {
    const ScaleCase& c = GetParam();
    // The size is set before the canvas is created, and the fixture's TearDown restores it for the
    // tests that follow.
    Screen::width = c.width;
    Screen::height = c.height;
    GameObject* canvasObject = MakeCanvas("Canvas");
    auto* canvas = canvasObject->GetComponent<Canvas>();
    RectTransform* top = RT(MakeRect("Top", canvasObject, {100, 100}, {0, -50}, {0.5f, 1}));
    RectTransform* bottomLeft = RT(MakeRect("BL", canvasObject, {100, 100}, {50, 50}, {0, 0}));
    Frame();

    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.5f);
    EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.5f);
    // 50 reference units from the top and from the lower-left corner, in pixels.
    EXPECT_NEAR(top->position().y, c.height - 50 * c.scale, 0.01f);
    EXPECT_NEAR(top->position().x, c.width * 0.5f, 0.01f);
    // Anchored distances are in canvas units and position() is in pixels: at a scale of 1.44 the
    // 50 units become 72 pixels.
    EXPECT_NEAR(bottomLeft->position().x, 50 * c.scale, 0.01f);
    EXPECT_NEAR(bottomLeft->position().y, 50 * c.scale, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTable,
                         ::testing::Values(ScaleCase{750, 1334, 1.f, {750, 1334}},
                                           ScaleCase{1080, 2340, 1.44f, {750, 1625}},
                                           ScaleCase{375, 667, 0.5f, {750, 1334}},
                                           // Wider than the reference shape: the height is matched.
                                           ScaleCase{1334, 750, 750.f / 1334.f, {1334.f * 1334.f / 750.f, 1334}}));

}  // namespace
