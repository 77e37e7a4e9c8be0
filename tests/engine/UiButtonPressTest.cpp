/*
 * Plays mouse presses on one button frame by frame and checks the shrink, the darkening and the
 * click they lead to. SetUp builds the button that the tests share; they push pointer events or
 * call Click, run frames, and then read the animation state and the click count. The drawn colour
 * is read from a freshly collected draw list, since the tint shows up there.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

using namespace engine;
using uitest::UiFixture;

namespace {

class UiButtonPressTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas("Canvas");
        button = MakeButton("Buy", canvas, {200, 100}, {0, 0}, clicks);
        button->transform()->localScale = {2, 2, 1};  // a template's own scale is what it returns to
    }
    float ScaleX() const { return button->transform()->localScale.x; }
    // The colour the button's image is drawn with.
    Color DrawnColor() {
        UIRenderCollector collector;
        UIDrawList list;
        collector.Build(scene, list);
        for (const UIQuad& q : list.quads())
            if (q.source == button->gameObject()) return q.color;
        // The ASSERT macros need a void function, so a missing quad is recorded here and a default
        // colour returned.
        ADD_FAILURE() << "button not drawn";
        return {};
    }

    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiButtonPressTest, ShrinksAndDarkensWhileHeldAndComesBackOnRelease) {
    Mouse(PointerEvent::Kind::Down, ScreenAt({0, 0}));
    Frame(12);  // 0.2 s: well past the press time
    EXPECT_TRUE(button->pressed());
    EXPECT_FLOAT_EQ(button->pressAmount(), 1.f);
    // The shrink multiplies the button's own scale: 2 * 0.92 = 1.84.
    EXPECT_NEAR(ScaleX(), 2.f * 0.92f, 1e-4);
    EXPECT_NEAR(DrawnColor().r, 0.8f, 1e-4);
    EXPECT_EQ(clicks, 0);

    Mouse(PointerEvent::Kind::Up, ScreenAt({0, 0}));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    Frame(12);
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);
    EXPECT_FLOAT_EQ(DrawnColor().r, 1.f);
}

TEST_F(UiButtonPressTest, PressTakesAboutEightyMilliseconds) {
    Mouse(PointerEvent::Kind::Down, ScreenAt({0, 0}));
    Frame(3);  // the input frame starts the press; two more frames are ~33 ms of it
    EXPECT_GT(button->pressAmount(), 0.f);
    EXPECT_LT(button->pressAmount(), 1.f);
    Frame(4);  // ~100 ms in
    EXPECT_FLOAT_EQ(button->pressAmount(), 1.f);
}

TEST_F(UiButtonPressTest, DraggingAwayOrHidingReleasesThePressWithoutAClick) {
    Mouse(PointerEvent::Kind::Down, ScreenAt({0, 0}));
    // Long enough for a full press, so the release has a shrink to undo.
    Frame(6);
    Mouse(PointerEvent::Kind::Move, ScreenAt({400, 0}));
    Mouse(PointerEvent::Kind::Up, ScreenAt({400, 0}));
    Frame(12);
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);

    // A button hidden mid-press (its click closed the form) shows at rest next time.
    Mouse(PointerEvent::Kind::Down, ScreenAt({0, 0}));
    Frame(6);
    button->gameObject()->SetActive(false);
    // Read with no frame in between: hiding by itself must restore the scale.
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);
    button->gameObject()->SetActive(true);
    Frame(3);
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);
    EXPECT_FLOAT_EQ(button->pressAmount(), 0.f);
}

TEST_F(UiButtonPressTest, AClickWithoutAPressDipsAndReturnsAndRunsTheHook) {
    // Static, so the hook can count without a capture; it outlives a test run, hence the reset
    // below.
    static int hooked = 0;
    hooked = 0;
    Button::SetClickHook([](Button&) { ++hooked; });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hooked, 1);
    // About 50 ms, so the dip is still under way; 12 more frames let it finish.
    Frame(3);
    EXPECT_LT(ScaleX(), 2.f);
    Frame(12);
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);

    // A refused click plays nothing.
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(hooked, 1);
    // The hook is set on the class, not on this button, so it would stay on for later tests.
    Button::SetClickHook(nullptr);
}

TEST_F(UiButtonPressTest, NotInteractableButtonsDoNotPress) {
    button->interactable = false;
    Mouse(PointerEvent::Kind::Down, ScreenAt({0, 0}));
    Frame(6);
    EXPECT_FALSE(button->pressed());
    EXPECT_FLOAT_EQ(ScaleX(), 2.f);
}

}  // namespace
