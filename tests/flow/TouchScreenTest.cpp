/*
 * Feeds pointer events into the input queue, runs scene frames and compares the touch events that
 * come out. The fixture registers one recording handler for each of six events, and each record
 * keeps event, position and frame. The tests mostly compare totals by kind, and print the recorded
 * sequence when they differ. Three events report the gesture itself. The three WithOutUI events
 * accompany them only when the gesture began off the UI and the pointer is off it now.
 */
#include <array>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "FlowFixture.h"
#include "core/EventManager.h"
#include "engine/Log.h"
#include "flow/TouchScreen.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The first three entries and the last three run in the same order, Start, Move, End. Tally uses
// the index here as the index into Counts, so reordering this list changes the meaning of every
// expected row.
constexpr std::array<EventEnum, 6> kTouchEvents = {
    EventEnum::TouchStart,          EventEnum::TouchMove,          EventEnum::TouchEnd,
    EventEnum::TouchStartWithOutUI, EventEnum::TouchMoveWithOutUI, EventEnum::TouchEndWithOutUI};
// Counts in the order of kTouchEvents.
using Counts = std::array<int, 6>;

// Screen points (pixels, origin bottom-left) of the test layout.
constexpr Vec2 kButton{375, 667};
// Both world points lie below the two elements: the button is centred at y 667 and is 100 high,
// the panel is centred at y 1067 and is 200 high.
constexpr Vec2 kWorld{375, 200};
constexpr Vec2 kWorld2{300, 320};
// The panel sits 400 above the button's centre: 667 + 400 = 1067.
constexpr Vec2 kPanel{375, 1067};

struct Step {
    // Run casts Down to Cancel straight to PointerEvent::Kind, so their order must match that
    // enum. Hold has no counterpart there and must be caught before the cast.
    enum Op { Down, Move, Up, Cancel, Hold } op;
    Vec2 at{};
};

struct Recorded {
    EventEnum event;
    Vec3 position;
    long frame;
};

class TouchScreenTest : public FlowTest {
protected:
    // The layout and the handlers are built anew for each test, after the base fixture has set up
    // its scene.
    void SetUp() override {
        FlowTest::SetUp();
        engine::GameObject* canvas = MakeCanvas();
        MakeElement(canvas, "btnPlay", {0, 0}, {200, 100}, true);
        MakeElement(canvas, "Panel", {0, 400}, {750, 200}, false);
        touch = &TouchScreen::Instance();
        // The event's own value serves as handler key, so the six handlers of this one owner have
        // different ids.
        for (EventEnum e : kTouchEvents)
            EventManager::Instance().RegisterEvent<Vec3>(
                e, EventManager::MakeHandler<Vec3>(this, static_cast<uintptr_t>(e), [this, e](const Vec3& p) {
                    got.push_back({e, p, engine::Time::frameCount});
                }));
    }

    // Plays one step per frame. Hold pushes nothing and only lets a frame pass, which shows what a
    // pointer that stays still emits.
    void Run(engine::DeviceType device, const std::vector<Step>& steps) {
        engine::Input::SetDeviceType(device);
        const bool finger = device == engine::DeviceType::Handheld;
        for (const Step& s : steps) {
            if (s.op != Step::Hold) {
                auto kind = static_cast<engine::PointerEvent::Kind>(s.op);
                engine::InputQueue::Push(finger ? engine::PointerEvent::Finger(kind, s.at)
                                                : engine::PointerEvent::Mouse(kind, s.at));
            }
            Frames(1);
        }
    }

    // Totals by kind only: order and positions are lost here, so tests that depend on them look
    // into got directly.
    Counts Tally() const {
        Counts c{};
        for (const auto& r : got)
            for (size_t i = 0; i < kTouchEvents.size(); ++i)
                if (r.event == kTouchEvents[i]) ++c[i];
        return c;
    }
    std::string Trace() const {
        std::ostringstream out;
        for (const auto& r : got) out << r.frame << ":" << EventName(r.event) << " ";
        return out.str();
    }

    TouchScreen* touch = nullptr;
    std::vector<Recorded> got;
};

// One gesture with the totals expected from each pointer type, since a mouse and a finger differ
// when held still.
struct GestureCase {
    const char* name;
    std::vector<Step> steps;
    // Start, Move, End, StartWithOutUI, MoveWithOutUI, EndWithOutUI; nullopt: not a gesture of that pointer.
    std::optional<Counts> mouse;
    std::optional<Counts> finger;
};

const std::vector<GestureCase>& GestureCases() {
    // In the button case the first tap gives Start and End with their WithOutUI twins. The second
    // gesture adds a Start, two Moves and an End but no twin, although it moves and lifts over the
    // world, hence 2, 2, 2, 1, 0, 1. Passing over a panel does not end a world gesture's right to
    // twins: they pause there and resume after it. A still mouse emits a Move in each held frame,
    // a still finger none.
    static const std::vector<GestureCase> cases = {
        {"on the world throughout",
         {{Step::Down, kWorld}, {Step::Move, kWorld2}, {Step::Up, kWorld2}},
         Counts{1, 1, 1, 1, 1, 1},
         Counts{1, 1, 1, 1, 1, 1}},
        // A tap on the world first, so that the flag it leaves set must be
        // cleared by the start on the button.
        {"begins on a button and slides onto the world",
         {{Step::Down, kWorld}, {Step::Up, kWorld}, {Step::Down, kButton}, {Step::Move, kWorld}, {Step::Move, kWorld2},
          {Step::Up, kWorld2}},
         Counts{2, 2, 2, 1, 0, 1},
         Counts{2, 2, 2, 1, 0, 1}},
        {"begins on the world and ends over a panel",
         {{Step::Down, kWorld}, {Step::Move, kWorld2}, {Step::Move, kPanel}, {Step::Up, kPanel}},
         Counts{1, 2, 1, 1, 1, 0},
         Counts{1, 2, 1, 1, 1, 0}},
        {"crosses a panel and comes back to the world",
         {{Step::Down, kWorld}, {Step::Move, kPanel}, {Step::Move, kWorld2}, {Step::Up, kWorld2}},
         Counts{1, 2, 1, 1, 1, 1},
         Counts{1, 2, 1, 1, 1, 1}},
        {"held still for four frames",
         {{Step::Down, kWorld}, {Step::Hold}, {Step::Hold}, {Step::Hold}, {Step::Hold}, {Step::Up, kWorld}},
         Counts{1, 4, 1, 1, 4, 1},
         Counts{1, 0, 1, 1, 0, 1}},
        {"cancelled by the system",
         {{Step::Down, kWorld}, {Step::Move, kWorld2}, {Step::Cancel, kWorld2}, {Step::Hold}},
         std::nullopt,
         Counts{1, 1, 0, 1, 1, 0}},
    };
    return cases;
}

TEST_F(TouchScreenTest, GesturesEmitTheEventsOfWhereTheyBeganAndWhereThePointerIs) {
    for (const GestureCase& c : GestureCases()) {
        for (auto device : {engine::DeviceType::Desktop, engine::DeviceType::Handheld}) {
            const auto& expected = device == engine::DeviceType::Handheld ? c.finger : c.mouse;
            if (!expected) continue;
            got.clear();
            // Pointer state left by the previous case must not reach the next one. The TouchScreen
            // instance stays the same throughout.
            engine::Input::Reset();
            Run(device, c.steps);
            EXPECT_EQ(Tally(), *expected) << c.name << (device == engine::DeviceType::Handheld ? " (finger)" : " (mouse)")
                                          << ": " << Trace();
        }
    }
}

TEST_F(TouchScreenTest, EventsCarryTheScreenPositionAndTheFlagFollowsTheStart) {
    Run(engine::DeviceType::Handheld, {{Step::Down, kWorld}, {Step::Move, kWorld2}});
    // Each of the two steps gives the plain event and then its WithOutUI twin, so the move's twin
    // is at index 3.
    ASSERT_EQ(got.size(), 4u) << Trace();
    EXPECT_EQ(got[0].event, EventEnum::TouchStart);
    EXPECT_EQ(got[0].position, Vec3(kWorld.x, kWorld.y, 0));
    EXPECT_EQ(got[1].event, EventEnum::TouchStartWithOutUI);
    EXPECT_EQ(got[3].event, EventEnum::TouchMoveWithOutUI);
    EXPECT_EQ(got[3].position, Vec3(kWorld2.x, kWorld2.y, 0));
    EXPECT_TRUE(touch->isWithOutUI);

    Run(engine::DeviceType::Handheld, {{Step::Up, kWorld2}});
    EXPECT_TRUE(touch->isWithOutUI) << "the end leaves the flag for the next start";
    Run(engine::DeviceType::Handheld, {{Step::Down, kButton}});
    EXPECT_FALSE(touch->isWithOutUI);
}

TEST_F(TouchScreenTest, OnlyTheFirstFingerCounts) {
    engine::Input::SetDeviceType(engine::DeviceType::Handheld);
    using engine::PointerEvent;
    // The last argument is the finger's id, which ties its later moves and lift to this touch.
    engine::InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Down, kWorld, 0));
    Frames(1);
    got.clear();

    // The second finger goes down, drags and lifts while the first stays still.
    engine::InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Down, kWorld2, 1));
    Frames(1);
    engine::InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Move, {kWorld2.x + 40, kWorld2.y}, 1));
    Frames(1);
    engine::InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Up, {kWorld2.x + 40, kWorld2.y}, 1));
    // The second frame also covers whatever the lift might cause one frame late.
    Frames(2);
    EXPECT_TRUE(got.empty()) << Trace();

    engine::InputQueue::Push(PointerEvent::Finger(PointerEvent::Kind::Up, {kWorld.x, kWorld.y + 10}, 0));
    Frames(1);
    ASSERT_EQ(Tally(), (Counts{0, 0, 1, 0, 0, 1})) << Trace();
    // The end reports where the finger lifted, 10 pixels above its start, and not the last
    // position seen before.
    EXPECT_EQ(got[0].position, Vec3(kWorld.x, kWorld.y + 10, 0));
}

// When the first finger lifts while a second stays down, the second must not
// carry on the gesture: a move or end without a start would make the camera jump.
TEST_F(TouchScreenTest, AFingerLeftOverWhenTheFirstLiftsWaitsForAFreshTouch) {
    engine::Input::SetDeviceType(engine::DeviceType::Handheld);
    using engine::PointerEvent;
    auto push = [](PointerEvent::Kind kind, Vec2 at, int finger) {
        engine::InputQueue::Push(PointerEvent::Finger(kind, at, finger));
    };
    push(PointerEvent::Kind::Down, kWorld, 0);
    Frames(1);
    push(PointerEvent::Kind::Down, kWorld2, 1);
    Frames(1);
    push(PointerEvent::Kind::Up, kWorld, 0);
    Frames(1);
    // The first finger's whole gesture: a start and an end with their twins. The second finger's
    // touch added no start.
    ASSERT_EQ(Tally(), (Counts{1, 0, 1, 1, 0, 1})) << Trace();
    got.clear();

    // The left-over finger drags and lifts: nothing.
    for (int i = 1; i <= 3; ++i) {
        push(PointerEvent::Kind::Move, {kWorld2.x + 30.f * i, kWorld2.y}, 1);
        Frames(1);
    }
    EXPECT_TRUE(got.empty()) << Trace();

    // A fresh finger while the left-over one is still down starts a new gesture.
    push(PointerEvent::Kind::Down, kWorld, 2);
    Frames(1);
    push(PointerEvent::Kind::Move, {kWorld.x, kWorld.y + 50}, 2);
    // Both fingers move in the same frame. Only one move is counted, and the last position
    // recorded must be that of finger 2.
    push(PointerEvent::Kind::Move, {kWorld2.x + 200, kWorld2.y}, 1);
    Frames(1);
    ASSERT_EQ(Tally(), (Counts{1, 1, 0, 1, 1, 0})) << Trace();
    EXPECT_EQ(got[0].event, EventEnum::TouchStart);
    EXPECT_EQ(got[0].position, Vec3(kWorld.x, kWorld.y, 0));
    EXPECT_EQ(got.back().position, Vec3(kWorld.x, kWorld.y + 50, 0)) << "the fresh finger moves";
    got.clear();
    push(PointerEvent::Kind::Up, kWorld2, 1);
    Frames(1);
    EXPECT_TRUE(got.empty()) << "the left-over finger's lift ends nothing: " << Trace();

    // A finger that goes down in the frame the first one lifts starts in the next frame.
    push(PointerEvent::Kind::Up, kWorld, 2);
    push(PointerEvent::Kind::Down, kWorld2, 3);
    // The first frame delivers the end of finger 2 and the second the start of finger 3. The
    // record therefore opens with TouchEnd and closes with the new start's twin.
    Frames(2);
    ASSERT_EQ(Tally(), (Counts{1, 0, 1, 1, 0, 1})) << Trace();
    EXPECT_EQ(got[0].event, EventEnum::TouchEnd);
    EXPECT_EQ(got.back().event, EventEnum::TouchStartWithOutUI);
    EXPECT_EQ(got.back().position, Vec3(kWorld2.x, kWorld2.y, 0));
}

TEST_F(TouchScreenTest, InputFlowsWhileTheGameIsPaused) {
    BaseMonBehaviour::gamePaused = true;
    engine::Time::timeScale = 0.f;
    // The held mouse supplies the single move, so start, move and end are all seen with time scale
    // 0.
    Run(engine::DeviceType::Desktop, {{Step::Down, kWorld}, {Step::Hold}, {Step::Up, kWorld}});
    EXPECT_EQ(Tally(), (Counts{1, 1, 1, 1, 1, 1})) << Trace();
}

}  // namespace

namespace {

// A handler of one touch event that throws must not take the rest of the
// gesture with it: the other events of the same touch still arrive.
TEST_F(TouchScreenTest, AFailingTouchHandlerIsReportedAndTheGestureGoesOn) {
    for (EventEnum failing : {EventEnum::TouchStart, EventEnum::TouchMove, EventEnum::TouchEnd}) {
        SCOPED_TRACE(EventName(failing));
        // A key of its own lets this handler stand beside the recording one of the same owner, and
        // be removed alone afterwards.
        const uintptr_t key = 0xBAD;
        EventManager::Instance().RegisterEvent<Vec3>(
            failing,
            EventManager::MakeHandler<Vec3>(this, key, [](const Vec3&) { throw std::runtime_error("handler"); }));
        got.clear();
        engine::Input::Reset();
        // Made anew in each pass and hiding the fixture's log, so exactly one error is expected
        // each time.
        engine::LogCapture log;
        Run(engine::DeviceType::Handheld, {{Step::Down, kWorld}, {Step::Move, kWorld2}, {Step::Up, kWorld2}});
        EXPECT_EQ(Tally(), (Counts{1, 1, 1, 1, 1, 1})) << Trace();
        ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        EXPECT_NE(log.Errors()[0].find("[TouchScreen],[TouchScreen]:发送错误:"), std::string::npos) << log.Errors()[0];
        // The exception must not leave the scene marked as still inside a frame.
        EXPECT_FALSE(scene->inFrame());
        // Without this the handler would throw again in the next pass and a second error would be
        // logged.
        EventManager::Instance().UnRegisterEvent<Vec3>(failing, HandlerId::Of(this, key));
    }
}

}  // namespace
