/*
 * Plays looping tweens for set stretches of game time and compares the position or rotation
 * reached with values worked out from the round length. The tweens are linear, so the time within
 * a round gives the position directly. The vector and rotation checks need no scene and are plain
 * tests. The last test also drives input state reached through static calls, so it resets that
 * state before and after.
 */
#include <functional>
#include "TweenFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/Keys.h"

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Vec3;

namespace {

class TweenLoopTest : public TweenFixture {};

TEST_F(TweenLoopTest, RestartLoopsBeginEachRoundFromTheStart) {
    engine::GameObject* g = Make("g");
    Tween t = Tween::LocalMoveX(g->transform(), 4.f, 1.f).SetEase(Ease::Linear).SetLoops(3);
    Run(0.5f);
    EXPECT_NEAR(g->transform()->localPosition.x, 2.f, 1e-4f);
    Run(1.0f);  // half way through the second round
    EXPECT_NEAR(g->transform()->localPosition.x, 2.f, 1e-4f);
    EXPECT_TRUE(t.IsActive());
    // Now at 3.0 s: the tween stays on its end value 4 and does not jump back to the start after
    // the last round.
    Run(1.5f);
    EXPECT_FALSE(t.IsActive()) << "three rounds, then done";
    EXPECT_NEAR(g->transform()->localPosition.x, 4.f, 1e-4f);
}

TEST_F(TweenLoopTest, YoyoGoesBackAndForthAndOnCompleteRunsOnce) {
    engine::GameObject* g = Make("g");
    int completed = 0;
    Tween::LocalMoveY(g->transform(), 2.f, 1.f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    // A quarter into the backward round: 2 - 0.25 * 2 = 1.5.
    Run(1.25f);
    EXPECT_NEAR(g->transform()->localPosition.y, 1.5f, 1e-4f) << "on its way back";
    // 2.25 s lies past the end at 2 s. An even number of yoyo rounds finishes on the start value,
    // here 0.
    Run(1.0f);
    EXPECT_NEAR(g->transform()->localPosition.y, 0.f, 1e-4f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenLoopTest, EndlessLoopsRunUntilKilledAndKeepTheirDelayOnce) {
    engine::GameObject* g = Make("g");
    Tween t = Tween::LocalRotate(g->transform(), {0, 360, 0}, 2.f, engine::RotateMode::FastBeyond360)
                  .SetEase(Ease::Linear)
                  .SetDelay(1.f)
                  .SetLoops(-1);
    Run(1.5f);  // delay, then a quarter turn
    ExpectNear(RightOf(g), {0, 0, -1}, 1e-3f);
    // If the 1 s delay came back in each round, a round would take 3 s and 21.5 s would fall
    // inside a delay, with the object unturned.
    Run(20.f);  // ten more rounds
    EXPECT_TRUE(t.IsActive());
    ExpectNear(RightOf(g), {0, 0, -1}, 1e-3f);  // no delay between rounds
    // Kill takes the target and returns how many tweens it stopped.
    EXPECT_EQ(Tween::Kill(g->transform()), 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(MotionMath, MoveTowardsStopsOnTheTarget) {
    struct Case {
        Vec3 from, to;
        float step;
        Vec3 expected;
    } cases[] = {{{0, 0, 0}, {10, 0, 0}, 3.f, {3, 0, 0}},
                 {{0, 0, 0}, {0, 2, 0}, 3.f, {0, 2, 0}},
                 {{1, 1, 1}, {1, 1, 1}, 1.f, {1, 1, 1}},
                 {{0, 0, 0}, {0, 3, 4}, 5.f, {0, 3, 4}},
                 {{0, 0, 0}, {0, 3, 4}, 2.5f, {0, 1.5f, 2.f}}};
    // Besides plain steps, the cases cover a target nearer than the step, no distance at all
    // (dividing by the length would give NaN there) and a step that equals the distance.
    for (const Case& c : cases) ExpectNear(Vec3::MoveTowards(c.from, c.to, c.step), c.expected);
}

TEST(MotionMath, ApproximatelyIgnoresFloatNoiseOnly) {
    EXPECT_TRUE(Vec3::Approximately({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(Vec3::Approximately({1, 2, 3}, {1, 2, 3.001f}));
}

TEST(MotionMath, RotateTurnsAboutTheObjectsOwnAxes) {
    engine::Transform t;
    t.SetLocalEulerAngles({0, 0, 90});  // its own y axis now points along world -x
    t.Rotate({0, 90, 0});               // a turn about its own y
    ExpectNear(t.localRotation * Vec3{0, 1, 0}, {-1, 0, 0}, 1e-4f);
    ExpectNear(t.localRotation * Vec3{0, 0, 1}, {0, 1, 0}, 1e-4f);  // its forward swung onto its old right
    engine::Transform w;
    w.SetLocalEulerAngles({0, 0, 90});
    w.Rotate({0, 90, 0}, engine::Transform::Space::World);  // about the world's y
    ExpectNear(w.localRotation * Vec3{0, 1, 0}, {0, 0, 1}, 1e-4f);
}

// Decorative loops hold where they are while the player leaves the game
// untouched, and play on from there at the next touch or key; other tweens
// never rest.
TEST_F(TweenLoopTest, DecorativeLoopsHoldWhileThePlayerIsQuietAndPlayOnFromThereAtTheNextInput) {
    engine::Input::Reset();
    engine::GameObject* idle = Make("idle");
    engine::GameObject* busy = Make("busy");
    Tween::LocalMoveX(idle->transform(), 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1).SetRestsWhenQuiet();
    Tween::LocalMoveX(busy->transform(), 1.f, 1.f).SetEase(Ease::Linear).SetLoops(-1);
    auto x = [](engine::GameObject* g) { return g->transform()->localPosition.x; };
    // The run times below are built around this limit, so a changed limit stops the test here.
    ASSERT_EQ(engine::Input::quietRestSeconds, 15.f);
    Run(14.75f);
    EXPECT_NEAR(x(idle), 0.75f, 1e-3f);
    Run(2.25f);  // quiet from 15 s on
    EXPECT_NEAR(x(idle), 0.9375f, 1e-3f) << "held at its last step before 15 s";
    EXPECT_NEAR(x(busy), 0.f, 1e-3f) << "17 s: a plain loop plays on";
    const struct {
        const char* what;
        std::function<void()> wake;
    } wakes[] = {
        {"a touch", [] { engine::InputQueue::Push(engine::PointerEvent::Finger(engine::PointerEvent::Kind::Down, {5, 5})); }},
        {"a key", [] { engine::Keys::Press(engine::Keys::Key::Back); }},
    };
    // First 0.9375, the frame at 14.9375 s. A quarter second after the wake the loop has wrapped:
    // fmod(1.1875, 1) = 0.1875.
    float held = x(idle);
    for (const auto& w : wakes) {
        SCOPED_TRACE(w.what);
        w.wake();
        Run(0.25f);
        EXPECT_NEAR(x(idle), std::fmod(held + 0.25f, 1.f), 1e-3f) << "plays on from where it held";
        engine::InputQueue::Push(engine::PointerEvent::Finger(engine::PointerEvent::Kind::Up, {5, 5}));
        // One second more than the limit, so the loop has come to rest before its position is read
        // for the next wake.
        Run(15.f + 1.f);
        held = x(idle);
        Run(1.f);
        EXPECT_NEAR(x(idle), held, 1e-6f) << "quiet again: holds";
    }
    // Clears the pushed touches and the pressed key so that they do not reach later tests.
    engine::Input::Reset();
    engine::Keys::Reset();
}

}  // namespace
