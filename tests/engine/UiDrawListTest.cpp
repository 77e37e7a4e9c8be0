/*
 * Builds small canvases, collects them into a draw list and checks the quads that come out: order,
 * pixel corners, folded colours, fill cuts, clipping and the version counter. UiDrawListTest keeps
 * one collector and one list for a whole test, and its helpers look quads up by the object that
 * produced them. A changed scene shows in the list after another Build, so the tests alter it,
 * build, and look the quad up again. The fill table reuses the same fixture with one row per case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/Sprite.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;
using uitest::UiFixture;

namespace {

constexpr float kEps = 1e-3f;

class UiDrawListTest : public UiFixture {
protected:
    // Refills the same list each time, which is what lets a test compare versions across builds.
    // Pointers from QuadOf point into that list, so fetch them again after a build.
    const UIDrawList& Build() {
        collector.Build(scene, list);
        return list;
    }
    std::vector<const GameObject*> Sources() const {
        std::vector<const GameObject*> out;
        for (const auto& q : list.quads()) out.push_back(q.source);
        return out;
    }
    // Null means that the object drew nothing, which several tests expect; otherwise this is the
    // first quad it produced.
    const UIQuad* QuadOf(const GameObject* g) const {
        for (const auto& q : list.quads())
            if (q.source == g) return &q;
        return nullptr;
    }

    UIDrawList list;
    UIRenderCollector collector;
};

TEST_F(UiDrawListTest, QuadsComeInDrawOrder) {
    // The canvas with the higher order is made first, so creation order alone would give the wrong
    // sequence.
    GameObject* top = MakeCanvas("Top", 3);
    GameObject* main = MakeCanvas("Main", 0);
    GameObject* world = scene.CreateObject("World", nullptr, true);
    world->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    GameObject* sign = MakeImage("Sign", world, {10, 10});

    GameObject* toast = MakeImage("Toast", top, {100, 100});
    GameObject* back = MakeImage("Back", main, {100, 100});
    GameObject* child = MakeImage("Child", back, {50, 50});
    GameObject* front = MakeImage("Front", main, {100, 100});
    Build();
    // World-space quads come first, then canvases by rising order; inside a canvas a parent
    // precedes its children and siblings keep their order.
    EXPECT_EQ(Sources(), (std::vector<const GameObject*>{sign, back, child, front, toast}));
    EXPECT_TRUE(QuadOf(sign)->world);
    EXPECT_FALSE(QuadOf(toast)->world);
    EXPECT_EQ(list.CountUnder(main), 3u);
    EXPECT_EQ(list.CountUnder(top), 1u);
}

TEST_F(UiDrawListTest, CornersAreScreenPixels) {
    // Two pixels per canvas unit: the offset (-100, 200) becomes (-200, 400) and the 100 x 50
    // image 200 x 100, so its lower-left corner is at 550 - 100 = 450 and 1734 - 50 = 1684.
    Screen::width = 1500;
    Screen::height = 2668;
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* image = MakeImage("Image", canvas, {100, 50}, {-100, 200});
    Build();
    const UIQuad* q = QuadOf(image);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->kind, UIQuad::Kind::Solid);
    // Centre at (750 - 200, 1334 + 400), 200 x 100 pixels.
    EXPECT_NEAR(q->corners[0].x, 450, kEps);
    EXPECT_NEAR(q->corners[0].y, 1684, kEps);
    EXPECT_NEAR(q->corners[2].x, 650, kEps);
    EXPECT_NEAR(q->corners[2].y, 1784, kEps);
    // Corner 1 is the upper left: the corners run clockwise from the lower left, with y up.
    EXPECT_NEAR(q->corners[1].x, 450, kEps);
    EXPECT_NEAR(q->corners[1].y, 1784, kEps);

    // A name of this test's own: the sprite table is shared by every test of
    // the binary, and the game's "panel" must keep its real size.
    SpriteLibrary::Register("drawlist_test_sprite", {32, 32});
    image->GetComponent<Image>()->SetSprite("drawlist_test_sprite");
    Build();
    EXPECT_EQ(QuadOf(image)->kind, UIQuad::Kind::Sprite);
    EXPECT_EQ(QuadOf(image)->sprite->name, "drawlist_test_sprite");
}

TEST_F(UiDrawListTest, GroupAlphaAndButtonTintFoldIntoTheColour) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* form = MakeRect("Form", canvas, {400, 400});
    form->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* panel = MakeImage("Panel", form, {300, 300});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->GetComponent<Image>()->color = {1, 0.5f, 0, 0.8f};
    GameObject* hidden = MakeImage("Hidden", canvas, {10, 10});
    hidden->GetComponent<Image>()->color = {1, 1, 1, 0};
    int clicks = 0;
    Button* button = MakeButton("Button", canvas, {100, 100}, {0, 0}, clicks);
    button->normalColor = {1, 1, 1, 1};
    button->disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    Build();

    // The panel's group multiplies with the form's, 0.5 * 0.5 = 0.25, and then with the image's
    // alpha, giving 0.2; red, green and blue stay as they are.
    EXPECT_EQ(QuadOf(panel)->color, Color(1, 0.5f, 0, 0.8f * 0.25f));
    EXPECT_EQ(QuadOf(hidden), nullptr);  // nothing to see
    EXPECT_EQ(QuadOf(button->gameObject())->color, Color(1, 1, 1, 1));

    button->interactable = false;
    Build();
    EXPECT_EQ(QuadOf(button->gameObject())->color, Color(0.5f, 0.5f, 0.5f, 0.5f));
    button->interactable = true;
    // The button itself is interactable again; a group above it is enough to bring the disabled
    // colour back.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Build();
    EXPECT_EQ(QuadOf(button->gameObject())->color, Color(0.5f, 0.5f, 0.5f, 0.5f));

    form->GetComponent<CanvasGroup>()->alpha = 0;  // a form faded out draws nothing
    Build();
    EXPECT_EQ(list.CountUnder(form), 0u);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // For straight fills 0 starts at the left or bottom and 1 at the right or top.
    int origin;
    float amount;
    bool drawn;
    // Written as x, y, width, height: {150, 0, 50, 40} spans x 150 to 200.
    Rect corners;  // expected lower-left to upper-right, canvas units from the image's lower-left corner
    Vec2 uvMin, uvMax;
    UIQuad::Radial radial;
};

class UiFillTable : public UiDrawListTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTable, FillAmountCutsThePicture) {
    const FillCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeImage("Bar", canvas, {200, 40});
    auto* image = bar->GetComponent<Image>();
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    Build();
    const UIQuad* q = QuadOf(bar);
    ASSERT_EQ(q != nullptr, c.drawn);
    if (!q) return;
    // The bar is centred, so its lower-left corner is half its size away. The differences below
    // match canvas units because one unit is one pixel at this screen size.
    const Vec2 origin = ScreenAt({-100, -20});
    EXPECT_NEAR(q->corners[0].x - origin.x, c.corners.xMin(), kEps);
    EXPECT_NEAR(q->corners[0].y - origin.y, c.corners.yMin(), kEps);
    EXPECT_NEAR(q->corners[2].x - origin.x, c.corners.xMax(), kEps);
    EXPECT_NEAR(q->corners[2].y - origin.y, c.corners.yMax(), kEps);
    EXPECT_NEAR(q->uvMin.x, c.uvMin.x, kEps);
    EXPECT_NEAR(q->uvMin.y, c.uvMin.y, kEps);
    EXPECT_NEAR(q->uvMax.x, c.uvMax.x, kEps);
    EXPECT_NEAR(q->uvMax.y, c.uvMax.y, kEps);
    EXPECT_EQ(q->radial, c.radial);
    // A radial fill leaves corners and uv whole and hands amount and origin on with the quad; a
    // straight fill is already cut into the corners.
    if (c.radial != UIQuad::Radial::None) {
        EXPECT_NEAR(q->fillAmount, c.amount, kEps);
        EXPECT_EQ(q->fillOrigin, c.origin);
    }
}

using FM = Image::FillMethod;
using R = UIQuad::Radial;
// A quarter of 200 is 50, so FromRight starts at x 150 with uv 0.75. Overfull is held at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiFillTable,
    ::testing::Values(FillCase{"Full", FM::Horizontal, 0, 1.f, true, {0, 0, 200, 40}, {0, 0}, {1, 1}, R::None},
                      FillCase{"Overfull", FM::Horizontal, 0, 1.7f, true, {0, 0, 200, 40}, {0, 0}, {1, 1}, R::None},
                      FillCase{"Empty", FM::Horizontal, 0, 0.f, false, {}, {}, {}, R::None},
                      FillCase{"FromLeft", FM::Horizontal, 0, 0.25f, true, {0, 0, 50, 40}, {0, 0}, {0.25f, 1}, R::None},
                      FillCase{"FromRight", FM::Horizontal, 1, 0.25f, true, {150, 0, 50, 40}, {0.75f, 0}, {1, 1}, R::None},
                      FillCase{"FromBottom", FM::Vertical, 0, 0.5f, true, {0, 0, 200, 20}, {0, 0}, {1, 0.5f}, R::None},
                      FillCase{"FromTop", FM::Vertical, 1, 0.5f, true, {0, 20, 200, 20}, {0, 0.5f}, {1, 1}, R::None},
                      FillCase{"Radial", FM::Radial360, 2, 0.3f, true, {0, 0, 200, 40}, {0, 0}, {1, 1}, R::Radial360}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiDrawListTest, MaskClipsAndCullsWhatIsOutside) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* viewport = MakeRect("Viewport", canvas, {400, 200});
    viewport->AddComponent<RectMask2D>();
    GameObject* inside = MakeImage("Inside", viewport, {100, 100}, {0, 0});
    GameObject* straddling = MakeImage("Straddling", viewport, {100, 100}, {0, 120});
    GameObject* outside = MakeImage("Outside", viewport, {100, 100}, {0, 400});
    GameObject* free = MakeImage("Free", canvas, {10, 10}, {0, 600});
    Build();
    // The clip is in pixels around the centre (375, 667). Straddling spans 70 to 170 above it and
    // the mask ends at 100, so it stays and carries the clip; Outside begins at 350 and is
    // dropped.
    const Rect expected = Rect::MinMax(375 - 200, 667 - 100, 375 + 200, 667 + 100);
    ASSERT_NE(QuadOf(inside), nullptr);
    EXPECT_TRUE(QuadOf(inside)->clipped);
    EXPECT_EQ(QuadOf(inside)->clip, expected);
    ASSERT_NE(QuadOf(straddling), nullptr);
    EXPECT_EQ(QuadOf(straddling)->clip, expected);
    EXPECT_EQ(QuadOf(outside), nullptr);
    EXPECT_FALSE(QuadOf(free)->clipped);
}

TEST_F(UiDrawListTest, VersionChangesOnlyWithTheContent) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* image = MakeImage("Image", canvas, {100, 100});
    MakeRect("Label", canvas, {200, 50})->AddComponent<Text>()->SetText("Gold");
    Build();
    const auto v = list.version();
    Build();
    Build();
    EXPECT_EQ(list.version(), v);

    image->GetComponent<Image>()->color = {1, 0, 0, 1};
    Build();
    EXPECT_EQ(list.version(), v + 1);
    Build();
    EXPECT_EQ(list.version(), v + 1);

    // Written straight to the field, with no setter called, so the build has to notice the move by
    // itself.
    RT(image)->localPosition.x += 1;  // moved by a tween
    Build();
    EXPECT_EQ(list.version(), v + 2);
}

}  // namespace
