/*
 * Sends mouse and finger events through the event system and checks which object receives them and
 * which button counts a click. SetUp adds the event system; each test lays out its own canvases,
 * runs frames so that pushed events are handled, and then reads the counters, the pointer target
 * or a direct raycast. A hit goes to the topmost raycast target that its mask leaves visible, and
 * a click needs press and release on the same button. The parameterized test covers the ways a
 * button can be hidden or refused.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiFixture;

namespace {

class UiEventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        events = MakeEventSystem();
    }
    Vec2 centre() const { return ScreenAt({0, 0}); }

    EventSystem* events = nullptr;
};

TEST_F(UiEventSystemTest, TopMostTargetGetsTheClick) {
    // The higher sorting order wins although its canvas comes first in the hierarchy.
    GameObject* popupLayer = MakeCanvas("Popup", 5);
    GameObject* mainLayer = MakeCanvas("Main", 0);
    int under = 0, over = 0, popup = 0;
    MakeButton("Under", mainLayer, {200, 200}, {0, 0}, under);
    MakeButton("Over", mainLayer, {200, 200}, {50, 0}, over);  // later sibling: drawn on top
    Button* popupButton = MakeButton("PopupButton", popupLayer, {100, 100}, {-200, 0}, popup);

    Tap(centre());  // inside both main buttons, outside the popup's
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // Under spans x -100 to 100, Over -50 to 150 and the popup -250 to -150, so -90 falls in Under
    // alone.
    Tap(ScreenAt({-90, 0}));  // only under reaches there
    EXPECT_EQ(under, 1);

    // Now all three buttons share the centre, and the popup's higher sorting order decides.
    RT(popupButton->gameObject())->SetAnchoredPosition({0, 0});
    Tap(centre());
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(over, 1);

    // A label on a button still clicks the button; a panel laid over it does not.
    GameObject* label = MakeRect("Label", popupButton->gameObject(), {80, 30});
    label->AddComponent<Text>()->SetText("OK");
    Tap(centre());
    EXPECT_EQ(popup, 2);
    MakeImage("Panel", popupLayer, {750, 1334});
    Tap(centre());
    EXPECT_EQ(popup, 2);
    // The panel swallows the tap: it does not fall through to the lower canvas.
    EXPECT_EQ(over, 1);
}

TEST_F(UiEventSystemTest, ClickOnlyOnReleaseOverThePressedButton) {
    GameObject* canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    MakeButton("A", canvas, {100, 100}, {-150, 0}, a);
    MakeButton("B", canvas, {100, 100}, {150, 0}, b);
    const Vec2 onA = ScreenAt({-150, 0}), onB = ScreenAt({150, 0}), empty = ScreenAt({0, 400});

    Mouse(PointerEvent::Kind::Down, onA);
    Frame();
    EXPECT_EQ(a, 0);  // nothing on press
    Mouse(PointerEvent::Kind::Up, onA);
    Frame();
    EXPECT_EQ(a, 1);

    // Neither button clicks: A was pressed but not released on, B the other way round.
    Mouse(PointerEvent::Kind::Down, onA);
    Frame();
    Mouse(PointerEvent::Kind::Move, onB);
    Frame();
    Mouse(PointerEvent::Kind::Up, onB);
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // A press that began on nothing owns no button, so a release over A does not click.
    Mouse(PointerEvent::Kind::Down, empty);
    Frame();
    Mouse(PointerEvent::Kind::Up, onA);
    Frame();
    EXPECT_EQ(a, 1);

    // Sliding off and back onto the pressed button still clicks it on release.
    Finger(PointerEvent::Kind::Down, onA);
    Frame();
    Finger(PointerEvent::Kind::Move, empty);
    Frame();
    Finger(PointerEvent::Kind::Move, onA);
    Frame();
    Finger(PointerEvent::Kind::Up, onA);
    Frame();
    EXPECT_EQ(a, 2);

    // A press and a release pushed together still make one click, a frame apart.
    Mouse(PointerEvent::Kind::Down, onB);
    Mouse(PointerEvent::Kind::Up, onB);
    Frame();
    EXPECT_EQ(b, 0);
    Frame();
    EXPECT_EQ(b, 1);
}

// Ways to take a button out of play. Inactive, ParentInactive and CanvasOff remove it from hit
// testing; NotInteractable, ButtonDisabled and GroupNotInteractable leave it there to block.
enum class Blocker { None, Inactive, ParentInactive, NotInteractable, ButtonDisabled, GroupNotInteractable, CanvasOff };

struct BlockCase {
    const char* name;
    Blocker blocker;
    bool targetClicked;
    bool beneathClicked;  // the button on the lower canvas at the same place
};

class UiEventSystemBlocking : public UiEventSystemTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(UiEventSystemBlocking, HiddenOrNonInteractableButtonsGetNothing) {
    const BlockCase& c = GetParam();
    int beneath = 0, target = 0;
    // Larger than the target and on a lower canvas, so a tap that passes the target lands here.
    MakeButton("Beneath", MakeCanvas("Base", 0), {300, 300}, {0, 0}, beneath);
    GameObject* top = MakeCanvas("Top", 1);
    // A layer between canvas and button lets a case switch off an ancestor while the button itself
    // stays untouched.
    GameObject* panel = MakeStretch("Panel", top);
    Button* button = MakeButton("Target", panel, {200, 200}, {0, 0}, target);

    switch (c.blocker) {
        case Blocker::None: break;
        case Blocker::Inactive: button->gameObject()->SetActive(false); break;
        case Blocker::ParentInactive: panel->SetActive(false); break;
        case Blocker::NotInteractable: button->interactable = false; break;
        case Blocker::ButtonDisabled: button->SetEnabled(false); break;
        case Blocker::GroupNotInteractable: panel->AddComponent<CanvasGroup>()->interactable = false; break;
        // The canvas object stays active; turning off its Canvas component alone takes the button
        // out of reach.
        case Blocker::CanvasOff: top->GetComponent<Canvas>()->SetEnabled(false); break;
    }
    Tap(centre());
    EXPECT_EQ(target, c.targetClicked ? 1 : 0);
    EXPECT_EQ(beneath, c.beneathClicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiEventSystemBlocking,
    ::testing::Values(BlockCase{"Control", Blocker::None, true, false},
                      BlockCase{"Inactive", Blocker::Inactive, false, true},
                      BlockCase{"ParentInactive", Blocker::ParentInactive, false, true},
                      // Still a raycast target: it eats the press without clicking.
                      BlockCase{"NotInteractable", Blocker::NotInteractable, false, false},
                      BlockCase{"ButtonDisabled", Blocker::ButtonDisabled, false, false},
                      BlockCase{"GroupNotInteractable", Blocker::GroupNotInteractable, false, false},
                      BlockCase{"CanvasOff", Blocker::CanvasOff, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiEventSystemTest, PointerOverInterfaceOnlyOverRaycastTargets) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* image = MakeImage("Image", canvas, {200, 200}, {0, 300});
    GameObject* decoration = MakeImage("Decoration", canvas, {200, 200}, {0, -300});
    decoration->GetComponent<Image>()->raycastTarget = false;
    GameObject* label = MakeRect("Label", canvas, {200, 60}, {0, 0});
    label->AddComponent<Text>()->SetText("Hello");

    // A null `expected` means the pointer is over nothing.
    struct Probe {
        Vec2 canvasPos;
        GameObject* expected;
    };
    // The image spans x -100 to 100 and y 200 to 400, so (99, 399) tests just inside its corner.
    const Probe probes[] = {
        {{0, 300}, image}, {{0, -300}, nullptr}, {{0, 0}, label}, {{300, 500}, nullptr}, {{99, 399}, image}};
    for (const Probe& p : probes) {
        Mouse(PointerEvent::Kind::Move, ScreenAt(p.canvasPos));
        Frame();
        EXPECT_EQ(events->IsPointerOverGameObject(), p.expected != nullptr) << p.canvasPos.x << "," << p.canvasPos.y;
        EXPECT_EQ(events->PointerTarget(), p.expected);
        // Asked directly with a position, the raycast must agree with the target tracked from the
        // move event.
        EXPECT_EQ(events->Raycast(ScreenAt(p.canvasPos)), p.expected);
    }

    // Per finger: the second finger over the image, the first over nothing.
    Finger(PointerEvent::Kind::Down, ScreenAt({300, 500}), 0);
    // Both fingers go down before one frame, so they are tracked at the same time, by id.
    Finger(PointerEvent::Kind::Down, ScreenAt({0, 300}), 1);
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    EXPECT_TRUE(events->IsPointerOverGameObject(1));
    EXPECT_FALSE(events->IsPointerOverGameObject(7));  // no such finger
    // The mouse follows the first finger.
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiEventSystemTest, GroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    int clicks = 0;
    MakeButton("Button", MakeCanvas("Base", 0), {200, 200}, {0, 0}, clicks);
    GameObject* overlay = MakeImage("Overlay", MakeCanvas("Top", 1), {750, 1334});
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(centre());
    EXPECT_EQ(clicks, 1);
    // Away from the button, which ends at y 100, so just the overlay is here, and it lets the
    // pointer through.
    Mouse(PointerEvent::Kind::Move, ScreenAt({0, 500}));
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject());

    group->blocksRaycasts = true;
    Tap(centre());
    EXPECT_EQ(clicks, 1);
    // Tap left the pointer at the centre, where the overlay now counts as a hit.
    EXPECT_TRUE(events->IsPointerOverGameObject());
}

TEST_F(UiEventSystemTest, ClippedPartsOfAScrollAreaTakeNoClicks) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* viewport = MakeRect("Viewport", canvas, {400, 200});
    viewport->AddComponent<RectMask2D>();
    int clicks = 0;
    MakeButton("Row", viewport, {400, 100}, {0, 100}, clicks);  // its upper half sticks out of the viewport
    // The row spans y 50 to 150 and the viewport ends at 100: 125 is on the button but masked, 75
    // is in both.
    Tap(ScreenAt({0, 125}));
    EXPECT_EQ(clicks, 0);
    Tap(ScreenAt({0, 75}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, WorldSpaceCanvasesAreHitThroughTheCamera) {
    GameObject* cameraObject = scene.CreateObject("Camera");
    // Ten units back along z, so the middle of the screen looks at the origin.
    cameraObject->transform()->localPosition = {0, 0, -10};
    cameraObject->AddComponent<Camera>()->isMain = true;

    // A 2 x 1 world-unit panel facing the camera at the origin.
    GameObject* world = scene.CreateObject("Row", nullptr, true);
    world->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
    RT(world)->localPosition = {0, 0, 0};
    // At the scale of 0.01 below, 200 x 100 canvas units come to 2 x 1 in the world.
    RT(world)->sizeDelta = {200, 100};
    RT(world)->localScale = {0.01f, 0.01f, 0.01f};
    int clicks = 0;
    Button* lock = MakeButton("Lock", world, {200, 100}, {0, 0}, clicks);

    Mouse(PointerEvent::Kind::Move, centre());
    Frame();
    EXPECT_EQ(events->PointerTarget(), lock->gameObject());
    Tap(centre());
    EXPECT_EQ(clicks, 1);

    // Near the screen's corner, where the ray passes the panel by.
    Mouse(PointerEvent::Kind::Move, {10, 10});
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject());

    // Screen-space panels lie above the world.
    GameObject* panel = MakeImage("Panel", MakeCanvas("Overlay"), {300, 300});
    Mouse(PointerEvent::Kind::Move, centre());
    Frame();
    // The lock still lies under this point, so the screen-space panel has to win over it.
    EXPECT_EQ(events->PointerTarget(), panel);
}

}  // namespace
