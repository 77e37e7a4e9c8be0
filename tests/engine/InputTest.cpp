/*
 * Feeds pointer events into InputQueue and checks what Input reports after each simulated frame.
 * Events pushed by the Mouse and Finger helpers wait in the queue until NextFrame advances Time
 * and lets Input take them in. The tests then read buttons, touches and the mouse position, which
 * stay the same until the next frame. Input, InputQueue and Time are used through static calls, so
 * the fixture resets Input around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"

using namespace engine;

namespace {

using Kind = PointerEvent::Kind;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        // Set explicitly because one test switches it off, and the setting is shared by the whole
        // process.
        Input::SetSimulateMouseWithTouches(true);
    }
    void TearDown() override { Input::Reset(); }

    // The start of a frame as the scene does it: time moves on and the event
    // system reads the input in the frame's input phase.
    static void NextFrame() {
        // Time has to move first: input steps once per frame, so an update within the same frame
        // would not take in new events.
        Time::Advance(1.0 / 60.0);
        Input::EnsureUpdated();
    }
    static void Mouse(Kind k, Vec2 p, int button = 0) { InputQueue::Push(PointerEvent::Mouse(k, p, button)); }
    static void Finger(Kind k, Vec2 p, int id) { InputQueue::Push(PointerEvent::Finger(k, p, id)); }

    // One frame's view of a button: held lasts as long as the press, while down and up are true
    // for a single frame.
    struct MouseFrame {
        bool held, down, up;
    };
    static MouseFrame Left() { return {Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)}; }
};

TEST_F(InputTest, HeldMouseButtonReportsHeldEveryFrame) {
    Mouse(Kind::Down, {10, 20});
    NextFrame();
    MouseFrame f = Left();
    EXPECT_TRUE(f.held);
    EXPECT_TRUE(f.down);
    EXPECT_FALSE(f.up);
    EXPECT_EQ(Input::mousePosition(), Vec3(10, 20, 0));

    for (int i = 0; i < 5; ++i) {  // held still: no events at all
        NextFrame();
        f = Left();
        EXPECT_TRUE(f.held);
        EXPECT_FALSE(f.down);
        EXPECT_FALSE(f.up);
    }
    Mouse(Kind::Move, {30, 40});
    NextFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(30, 40, 0));

    Mouse(Kind::Up, {30, 40});
    NextFrame();
    f = Left();
    EXPECT_FALSE(f.held);
    EXPECT_FALSE(f.down);
    EXPECT_TRUE(f.up);
    NextFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // Other buttons are separate; unknown ones are never pressed.
    Mouse(Kind::Down, {0, 0}, 1);
    NextFrame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A button number that no event has used reads as not pressed and does not throw.
    EXPECT_FALSE(Input::GetMouseButton(5));
    EXPECT_EQ(Input::touchCount(), 0);  // the mouse makes no touches
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    // The finger id is 4 but the touch index is 0: GetTouch counts active touches and does not
    // look up ids.
    Finger(Kind::Down, {100, 200}, 4);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));

    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Finger(Kind::Move, {110, 200}, 4);
    Finger(Kind::Move, {130, 190}, 4);  // moves within one frame merge
    NextFrame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(130, 190));
    // The delta spans the whole frame, from (100, 200) to (130, 190), and not just the last move's
    // (20, -10).
    EXPECT_EQ(t.deltaPosition, Vec2(30, -10));

    Finger(Kind::Move, {130, 190}, 4);  // to where it already is
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Finger(Kind::Up, {135, 190}, 4);
    NextFrame();
    // A lifted finger stays listed for one frame as Ended, so the game can see the release, and is
    // gone in the next.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(135, 190));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

    Finger(Kind::Down, {1, 1}, 2);
    NextFrame();
    Finger(Kind::Cancel, {1, 1}, 2);
    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, SecondFingerIsTouchOne) {
    Finger(Kind::Down, {10, 10}, 0);
    NextFrame();
    Finger(Kind::Down, {500, 500}, 1);
    // Finger 0 moves after finger 1 goes down, yet keeps index 0: the order of the presses
    // decides, not the order of the events.
    Finger(Kind::Move, {20, 10}, 0);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The simulated mouse stays with the first finger.
    EXPECT_EQ(Input::mousePosition(), Vec3(20, 10, 0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Finger(Kind::Move, {600, 600}, 1);
    // The move and the release are taken in the same frame here, because this finger was pressed
    // in an earlier one.
    Finger(Kind::Up, {600, 600}, 1);
    NextFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));  // the second finger's release is not the mouse's
    EXPECT_EQ(Input::mousePosition(), Vec3(20, 10, 0));
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 1);

    // The first finger lifts while the second stays: the second becomes touch 0.
    Finger(Kind::Down, {700, 700}, 1);
    NextFrame();
    Finger(Kind::Up, {20, 10}, 0);
    NextFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    NextFrame();
    // Once the ended touch is dropped the list closes up, so an index can mean another finger from
    // one frame to the next; fingerId is what stays stable.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, PressAndReleaseQueuedTogetherTakeTwoFrames) {
    Finger(Kind::Down, {5, 5}, 0);
    Finger(Kind::Move, {6, 5}, 0);
    Finger(Kind::Up, {7, 5}, 0);
    Mouse(Kind::Down, {1, 1}, 1);
    NextFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The step takes the press and the move to (6, 5) but stops at the release, so that the press
    // is seen for a frame. The release and the mouse press behind it make up the 2 events left in
    // the queue.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(6, 5));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // from the finger
    EXPECT_FALSE(Input::GetMouseButton(1));  // queued behind the release, keeps its order
    EXPECT_EQ(InputQueue::size(), 2u);

    NextFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(InputQueue::empty());

    // Reading many times in one frame steps once.
    Mouse(Kind::Down, {1, 1}, 0);
    NextFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Reading does not use up the press: the second call in the same frame gives the same answer.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, WithoutMouseSimulationFingersLeaveTheMouseAlone) {
    Input::SetSimulateMouseWithTouches(false);
    Finger(Kind::Down, {50, 60}, 0);
    NextFrame();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The position is still the one Reset left, since the finger at (50, 60) did not move the
    // mouse.
    EXPECT_EQ(Input::mousePosition(), Vec3(0, 0, 0));
}

TEST_F(InputTest, DeviceTypeIsChosenOnce) {
    Input::SetDeviceType(DeviceType::Handheld);
    Input::Reset();  // a restart keeps it
    EXPECT_EQ(Input::deviceType(), DeviceType::Handheld);
    // A later call does replace the type. Reset does not undo it, so Desktop stays set for tests
    // that run afterwards in this process.
    Input::SetDeviceType(DeviceType::Desktop);
    EXPECT_EQ(Input::deviceType(), DeviceType::Desktop);
}

}  // namespace
