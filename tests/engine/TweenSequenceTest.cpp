/*
 * Builds sequences, plays them frame by frame and checks positions, callback times and what is
 * still active. Duration is read before the first frame, as it follows from the steps alone.
 * Callbacks either count or write "name@time" into the fixture's journal, which shows both their
 * order and the frame they ran in. Steps have to be added before the sequence first plays, because
 * a started one refuses them.
 */
#include "TweenFixture.h"
#include "engine/Log.h"

using namespace engine;

namespace {

class TweenSequenceTest : public TweenFixture {};

TEST_F(TweenSequenceTest, StepsRunAtTheirTimesInOrder) {
    GameObject* g = Make("g");
    Transform* t = g->transform();
    auto s = Tween::Sequence();
    // Append places a step at the current end, Join starts it together with the step appended
    // last, and Insert takes a time counted from the start of the sequence. The inserted steps end
    // before 1.5 s, so they do not lengthen it.
    s.Append(Tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear))                 // 0 .. 0.5
        .Join(Tween::Scale(t, 2.f, 0.25f).SetEase(Ease::Linear))                    // 0 .. 0.25
        .AppendCallback([this] { Note("c1"); })                                     // 0.5
        .AppendInterval(0.5f)                                                       // 0.5 .. 1
        .Append(Tween::LocalMoveY(t, 4, 0.5f).SetEase(Ease::Linear))                // 1 .. 1.5
        .InsertCallback(0.1f, [this] { Note("c0"); })                               // 0.1
        .Insert(0.25f, Tween::LocalMoveZ(t, 4, 0.5f).SetEase(Ease::Linear))         // 0.25 .. 0.75
        .AppendCallback([this] { Note("c2"); })                                     // 1.5
        .OnComplete([this] { Note("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

    Run(0.25f);
    ExpectNear(t->localPosition, {5, 0, 0});
    ExpectNear(t->localScale, {2, 2, 2});
    // At 0.5 s the inserted z move is half done: 4 * 0.25 / 0.5 = 2.
    Run(0.25f);
    ExpectNear(t->localPosition, {10, 0, 2});
    Run(0.25f);
    ExpectNear(t->localPosition, {10, 0, 4});  // the interval: nothing moves
    Run(0.5f);
    ExpectNear(t->localPosition, {10, 2, 4});
    EXPECT_TRUE(s.IsActive());
    Run(0.25f);
    ExpectNear(t->localPosition, {10, 4, 4});
    EXPECT_FALSE(s.IsActive());
    // c0 is due at 0.1 s but runs in the first frame that reaches it, which ends at 0.125 s. c2
    // and done share a frame, and the last step still comes before OnComplete.
    EXPECT_EQ(journal, (std::vector<std::string>{At("c0", 0.125f), At("c1", 0.5f), At("c2", 1.5f), At("done", 1.5f)}));
}

// A row slides out, a callback moves it to the far side, and it slides back
// in: the second move must start from where the callback put it, also when
// one frame passes the whole turn-around.
class TweenSequenceTurnAround : public TweenFixture, public ::testing::WithParamInterface<float> {};

TEST_P(TweenSequenceTurnAround, NestedTweenReadsItsStartWhenReached) {
    GameObject* row = Make("row");
    Transform* t = row->transform();
    int paid = 0;
    auto s = Tween::Sequence();
    s.Append(Tween::LocalMoveX(t, 800, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] {
            // Counts the runs, since the callback must fire once even when a frame jumps over its
            // time.
            ++paid;
            t->localPosition.x = 0;  // a refresh puts the row back in place first
        })
        .AppendCallback([t] { t->localPosition.x = -800; })
        .Append(Tween::LocalMoveX(t, 0, 0.5f).SetEase(Ease::Linear));
    // 0.125 s into the way back: -800 + 800 * 0.25 = -600. A start value read while building would
    // have been 0, and the row would not move at all.
    Run(0.625f, GetParam());
    EXPECT_EQ(paid, 1);
    EXPECT_NEAR(t->localPosition.x, -600.f, 1e-3f);
    Run(0.375f, 1.f / 16);
    EXPECT_NEAR(t->localPosition.x, 0.f, 1e-3f);
    EXPECT_FALSE(s.IsActive());
}

// With 1/16 s a frame ends exactly on the turn at 0.5 s. With 5/16 s the second frame runs from
// 0.3125 to 0.625 s, so it has to finish the first move, run both callbacks and begin the second
// move.
INSTANTIATE_TEST_SUITE_P(FrameLengths, TweenSequenceTurnAround, ::testing::Values(1.f / 16, 5.f / 16));

TEST_F(TweenSequenceTest, ToastShowsHoldsAndFadesWithOneClose) {
    GameObject* form = Make("form");
    auto* group = form->AddComponent<CanvasGroup>();
    GameObject* bg = Make("bg", {}, form);
    int closes = 0;
    auto s = Tween::Sequence();
    // This callback sits at time 0 ahead of the two tweens, so they read 0 as their start value
    // when they are reached.
    s.AppendCallback([&] {
         group->alpha = 0;
         bg->transform()->localScale = {0, 0, 0};
     })
        .Append(Tween::Scale(bg->transform(), 1.f, 0.2f))
        .Join(Tween::Fade(group, 1, 0.2f))
        .AppendInterval(2.f)
        .Append(Tween::Fade(group, 0, 0.2f))
        .AppendCallback([&] { ++closes; });
    EXPECT_NEAR(s.Duration(), 2.4f, 1e-5f);

    // Out-quadratic: 1 - 0.375 * 0.375 = 0.859375.
    Run(0.125f);  // 0.625 of the way in, default easing
    EXPECT_NEAR(group->alpha, 0.859375f, 1e-5f);
    EXPECT_NEAR(bg->transform()->localScale.x, 0.859375f, 1e-5f);
    Run(2.f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    // The fade out starts at 2.2 s, so 0.1125 of its 0.2 s have passed: 1 - 0.4375 * 0.4375 =
    // 0.80859375.
    Run(0.1875f);  // 2.3125: 0.5625 of the fade out
    EXPECT_NEAR(group->alpha, 1 - 0.80859375f, 1e-5f);
    EXPECT_EQ(closes, 0);
    Run(0.125f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_EQ(closes, 1);
    Run(1.f);
    EXPECT_EQ(closes, 1);
}

TEST_F(TweenSequenceTest, NestedSequencePlaysInsideItsParent) {
    GameObject* g = Make("g");
    Transform* t = g->transform();
    auto inner = Tween::Sequence();
    inner.Append(Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(t, 10, 1).SetEase(Ease::Linear))
        .OnComplete([this] { Note("inner"); });
    auto outer = Tween::Sequence();
    // The inner sequence counts as one step of 2 s, which gives 0.5 + 2 = 2.5 s in all.
    outer.AppendInterval(0.5f).Append(inner).AppendCallback([this] { Note("outer"); });
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);

    Run(1.f);
    ExpectNear(t->localPosition, {5, 0, 0});
    Run(1.f);
    ExpectNear(t->localPosition, {10, 5, 0});
    EXPECT_TRUE(inner.IsActive());
    Run(0.5f);
    ExpectNear(t->localPosition, {10, 10, 0});
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(outer.IsActive());
    // Both fall on 2.5 s; the inner one completes before its parent goes on to the next step.
    EXPECT_EQ(journal, (std::vector<std::string>{At("inner", 2.5f), At("outer", 2.5f)}));
}

TEST_F(TweenSequenceTest, DelayOfANestedTweenShiftsItAndWhatFollows) {
    GameObject* g = Make("g");
    auto s = Tween::Sequence();
    s.Append(Tween::LocalMoveX(g->transform(), 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))
        .AppendCallback([this] { Note("after"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(g->transform()->localPosition.x, 0.f);
    Run(0.25f);
    EXPECT_NEAR(g->transform()->localPosition.x, 5.f, 1e-4f);
    Run(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{At("after", 0.75f)}));
}

TEST_F(TweenSequenceTest, EaseOfTheSequenceRemapsItsWholeTimeline) {
    GameObject* g = Make("g");
    // At half time the sequence's ease gives 0.5 * 0.5 = 0.25, and the linear tween inside turns
    // that into x = 2.5.
    Tween::Sequence().Append(Tween::LocalMoveX(g->transform(), 10, 1).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Run(0.5f);
    EXPECT_NEAR(g->transform()->localPosition.x, 2.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, EmptySequenceCompletesOnTheNextFrame) {
    int done = 0;
    // Completion waits for a frame, so OnComplete can still be attached to a sequence that has no
    // length.
    Tween::Sequence().OnComplete([&] { ++done; });
    EXPECT_EQ(done, 0);
    scene.Frame(1.0 / 60);
    EXPECT_EQ(done, 1);
    Run(1.f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenSequenceTest, TweensThatStartedOrAreNestedCannotBeAdded) {
    GameObject* g = Make("g");
    Transform* t = g->transform();
    LogCapture log;

    Tween running = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    // The tween has to play for a while first, because one that has not started yet would be
    // accepted.
    Run(0.25f);
    auto s = Tween::Sequence();
    s.Append(running);  // refused: it already plays on its own
    EXPECT_FLOAT_EQ(s.Duration(), 0.f);
    Run(0.25f);
    EXPECT_NEAR(t->localPosition.x, 5.f, 1e-4f);
    EXPECT_TRUE(running.IsActive());

    Tween y = Tween::LocalMoveY(t, 4, 1);
    auto a = Tween::Sequence();
    a.Append(y);
    auto b = Tween::Sequence();
    b.Append(y);  // refused: a owns it
    b.Append(b);  // refused: itself
    EXPECT_FLOAT_EQ(a.Duration(), 1.f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.f);

    // Lets a start, which closes it to further steps.
    Run(0.125f);
    a.AppendInterval(5.f);  // refused: a has started
    EXPECT_FLOAT_EQ(a.Duration(), 1.f);
    // One warning for each of the four refused calls: running, y, b itself and the interval.
    EXPECT_EQ(log.Warnings().size(), 4u);
}

TEST_F(TweenSequenceTest, ControlCallsOnANestedTweenLeaveItToItsSequence) {
    GameObject* g = Make("g");
    Tween x = Tween::LocalMoveX(g->transform(), 10, 1).SetEase(Ease::Linear);
    // No handle to the sequence is kept; it plays on without one.
    Tween::Sequence().Append(x);
    // Any of these would show at 0.5 s if it took effect: x would be inactive, still at 0 or
    // already past 5.
    x.Kill();
    x.Pause();
    x.Goto(0.9f);
    Run(0.5f);
    EXPECT_NEAR(g->transform()->localPosition.x, 5.f, 1e-4f);
    EXPECT_TRUE(x.IsActive());
}

TEST_F(TweenSequenceTest, OnUpdateRunsOncePerFrameWhilePlaying) {
    GameObject* g = Make("g");
    int updates = 0;
    Tween::Sequence().Append(Tween::LocalMoveX(g->transform(), 10, 0.5f)).OnUpdate([&] { ++updates; });
    Run(1.f);
    // The frame that completes the sequence counts as well: 0.5 * 16 = 8. The eight frames after
    // it add nothing.
    EXPECT_EQ(updates, 8);  // frames of 1/16 s up to the end at 0.5 s
}

}  // namespace
