#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// A 400 x 400 scroll area in the middle of the screen holding a 400 x 2000
// content anchored by its top edge: at rest its top edge meets the viewport's.
class UiScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        area = MakeImage("Scroll", canvas, {400, 400});
        area->AddComponent<RectMask2D>();
        scroll = area->AddComponent<ScrollRect>();
        content = RT(MakeRect("Content", area, {400, 2000}, {0, 0}, {0.5f, 1}, {0.5f, 1}));
        scroll->content = content;
        scroll->onValueChanged->AddListener([this](Vec2 p) { changes.push_back(p); });
        Frame();
        changes.clear();
    }

    float ContentY() const { return content->localPosition.y; }
    static constexpr float kTop = 200;  // content y with its top on the viewport's top

    GameObject* area = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(UiScrollRectTest, NormalisedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(ContentY(), kTop, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(ContentY(), kTop + 1600, 1e-2f);  // content bottom on the viewport bottom
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), kTop + 1200, 1e-2f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);

    // The change reaches the listeners in the next frame step, once.
    Frame();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.25f, 1e-4f);
    Frame(3);
    EXPECT_EQ(changes.size(), 1u);

    // Content no taller than the viewport sits at the top and reads 1.
    content->sizeDelta = {400, 300};
    scroll->SetVerticalNormalizedPosition(1.f);
    Frame(30);
    EXPECT_NEAR(ContentY(), kTop, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);
}

TEST_F(UiScrollRectTest, DragMovesTheContentWithThePointer) {
    const Vec2 p = ScreenAt({0, 0});
    scroll->OnBeginDrag(p);
    scroll->OnDrag({p.x + 40, p.y + 300});  // horizontal motion is ignored
    EXPECT_NEAR(ContentY(), kTop + 300, 1e-3f);
    EXPECT_NEAR(content->localPosition.x, 0, 1e-3f);
    scroll->OnDrag({p.x, p.y + 100});
    EXPECT_NEAR(ContentY(), kTop + 100, 1e-3f);
    scroll->OnEndDrag({p.x, p.y + 100});
    scroll->StopMovement();
    Frame(10);
    EXPECT_NEAR(ContentY(), kTop + 100, 1e-3f);
}

TEST_F(UiScrollRectTest, ElasticEndFollowsLessAndSpringsBack) {
    const Vec2 p = ScreenAt({0, 0});
    scroll->OnBeginDrag(p);
    scroll->OnDrag({p.x, p.y - 100});  // pulls the top of the content down into the viewport
    // 100 past the end in a 400 view: the content follows only 400 * (1 - 1 / 1.1375).
    EXPECT_NEAR(ContentY(), kTop - 48.35f, 0.05f);
    scroll->OnEndDrag({p.x, p.y - 100});
    Frame(6);  // 0.1 s
    EXPECT_GT(ContentY(), kTop - 48.35f);
    EXPECT_LT(ContentY(), kTop);
    Frame(60);
    EXPECT_NEAR(ContentY(), kTop, 0.5f);
    EXPECT_EQ(scroll->velocity().y, 0.f);
    EXPECT_FALSE(changes.empty());
}

TEST_F(UiScrollRectTest, ClampedStopsAtTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    const Vec2 p = ScreenAt({0, 0});
    scroll->OnBeginDrag(p);
    scroll->OnDrag({p.x, p.y - 100});
    EXPECT_NEAR(ContentY(), kTop, 1e-3f);
    scroll->OnDrag({p.x, p.y + 5000});
    EXPECT_NEAR(ContentY(), kTop + 1600, 1e-3f);
}

TEST_F(UiScrollRectTest, ReleasedContentCoastsAndSlowsDown) {
    const Vec2 p = ScreenAt({0, 0});
    scroll->OnBeginDrag(p);
    for (int i = 1; i <= 10; ++i) {
        scroll->OnDrag({p.x, p.y + 20.f * i});  // 20 pixels a frame: 1200 per second
        Frame();
    }
    scroll->OnEndDrag({p.x, p.y + 200});
    const float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 600.f);
    EXPECT_LT(v0, 1200.f);

    const float released = ContentY();
    Frame();
    EXPECT_GT(ContentY(), released + 5.f);  // still moving after the finger left
    Frame(59);
    // About one second later: the velocity is down to decelerationRate of itself.
    EXPECT_NEAR(scroll->velocity().y / v0, 0.135f, 0.02f);
    Frame(240);
    EXPECT_EQ(scroll->velocity().y, 0.f);
    const float rest = ContentY();
    Frame(10);
    EXPECT_EQ(ContentY(), rest);
    EXPECT_LE(rest, kTop + 1600 + 0.5f);

    // Without inertia a release stops the content where it is.
    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    scroll->OnBeginDrag(p);
    for (int i = 1; i <= 5; ++i) {
        scroll->OnDrag({p.x, p.y + 20.f * i});
        Frame();
    }
    scroll->OnEndDrag({p.x, p.y + 100});
    const float held = ContentY();
    Frame(5);
    EXPECT_EQ(ContentY(), held);
}

TEST_F(UiScrollRectTest, FingerDragThroughTheEventSystemScrollsAndDoesNotClickTheRow) {
    MakeEventSystem();
    int clicks = 0;
    GameObject* row = MakeRect("Row", content->gameObject(), {400, 100}, {0, -50}, {0.5f, 1});
    row->AddComponent<Image>();
    row->AddComponent<Button>()->onClick->AddListener([&clicks] { ++clicks; });
    Frame();
    const Vec2 start = ScreenAt({0, 150});  // on the first row
    Finger(PointerEvent::Kind::Down, start);
    Frame();
    for (int i = 1; i <= 10; ++i) {
        Finger(PointerEvent::Kind::Move, {start.x, start.y + 20.f * i});
        Frame();
    }
    Finger(PointerEvent::Kind::Up, {start.x, start.y + 200});
    Frame();
    EXPECT_EQ(clicks, 0);
    // The drag started once the finger had moved 10 pixels (two moves in), then followed it.
    EXPECT_GT(ContentY(), kTop + 150);

    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1.f);
    Frame();
    Finger(PointerEvent::Kind::Down, start);
    Frame();
    Finger(PointerEvent::Kind::Up, start);
    Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
