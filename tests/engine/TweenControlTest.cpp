// Delays, kills, Goto, pause, time scales, destroyed targets and callbacks.
#include <functional>
#include <stdexcept>

#include "TweenFixture.h"
#include "engine/Log.h"

using namespace engine;

namespace {

class TweenControlTest : public TweenFixture {
protected:
    // Members are initialised in order of declaration after the base fixture, so g must stay ahead
    // of t, which is taken from it.
    GameObject* g = Make("g");
    Transform* t = g->transform();
    float x() const { return t->localPosition.x; }
};

// ---- delays -------------------------------------------------------------

TEST_F(TweenControlTest, DelayHoldsTheStartAndTheStartIsReadWhenItEnds) {
    // The start value is sampled when the delay ends, not at creation. Sampled at creation it
    // would be 0, and the halfway check below would find 5 instead of 7.
    Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.25f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(x(), 0.f);
    t->localPosition.x = 4;  // moved by someone else while the tween waits
    Run(0.125f);
    EXPECT_FLOAT_EQ(x(), 4.f);
    Run(0.5f);
    EXPECT_NEAR(x(), 7.f, 1e-4f);  // halfway from 4 to 10
    Run(0.5f);
    EXPECT_FLOAT_EQ(x(), 10.f);
}

TEST_F(TweenControlTest, DelayedCallRunsOnceAtItsTime) {
    Tween call = Tween::DelayedCall(0.5f, [this] { Note("call"); });
    // Run advances in frames of 1/16 s, so 0.4375 is seven frames, one short of the call's time.
    Run(0.4375f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(call.IsActive());
    Run(1.f);
    // The long second run adds only one entry, stamped 0.5: the call runs in the frame its time is
    // reached and does not repeat.
    EXPECT_EQ(journal, (std::vector<std::string>{At("call", 0.5f)}));
    EXPECT_FALSE(call.IsActive());
}

// ---- kills --------------------------------------------------------------

TEST_F(TweenControlTest, KillWithoutCompletingStopsWhereItIsWithoutCallback) {
    int done = 0;
    Tween tw = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5f);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    Run(1.f);
    EXPECT_FLOAT_EQ(x(), 5.f);
    EXPECT_EQ(done, 0);
    // The end value would be 10, so a handle that still reached its tween would show here.
    tw.Kill(true);  // a finished tween: nothing happens
    EXPECT_FLOAT_EQ(x(), 5.f);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenControlTest, KillWithCompletingJumpsToTheEndAndCallsBackOnce) {
    int done = 0;
    Tween tw = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Run(0.5f);
    // Completion happens inside the call, without waiting for a frame: the target is at its end
    // value and the callback has run when Kill returns.
    tw.Kill(true);
    EXPECT_FLOAT_EQ(x(), 10.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw.IsActive());
    Run(1.f);
    // The tween is already dead, so completing it again must not repeat the callback.
    tw.Complete();
    EXPECT_EQ(done, 1);
}

TEST_F(TweenControlTest, CompletingASequenceRunsTheStepsItSkipsInOrder) {
    auto s = Tween::Sequence();
    s.Append(Tween::LocalMoveX(t, 10, 1))
        .AppendCallback([this] { Note("step"); })
        .Append(Tween::LocalMoveY(t, 5, 1).SetDelay(0.5f))
        .OnComplete([this] { Note("done"); });
    Run(0.25f);
    // Only a quarter of the first move has played. Complete carries on through the rest in order:
    // x to 10, the step callback, the delayed move of y to 5, then the completion callback. No
    // frame passes meanwhile, so both notes carry the time 0.25.
    s.Complete();
    ExpectNear(t->localPosition, {10, 5, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{At("step", 0.25f), At("done", 0.25f)}));
}

TEST_F(TweenControlTest, KillByTargetStopsItsTweensAndSequencesHoldingThem) {
    GameObject* other = Make("other");
    int seqDone = 0;
    Tween own = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    auto seq = Tween::Sequence();
    seq.AppendInterval(0.25f).Append(Tween::Scale(t, 3.f, 1)).AppendCallback([&] { ++seqDone; });
    Tween free = Tween::LocalMoveY(other->transform(), 10, 1).SetEase(Ease::Linear);
    Run(0.5f);

    // The count is of top-level tweens: the move is one and the sequence is one, and the Scale
    // nested in it is not counted separately. One matching step is enough to stop the whole
    // sequence.
    EXPECT_EQ(Tween::Kill(t), 2);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(free.IsActive());
    // The scaling began at 0.25, so it is caught halfway here and must stay at this value.
    const Vec3 scale = t->localScale;
    Run(1.f);
    EXPECT_FLOAT_EQ(x(), 5.f);
    ExpectNear(t->localScale, scale);
    EXPECT_EQ(seqDone, 0);
    EXPECT_FLOAT_EQ(other->transform()->localPosition.y, 10.f);
    // Tweens already killed no longer match, so a second call finds none.
    EXPECT_EQ(Tween::Kill(t), 0);
}

TEST_F(TweenControlTest, KillByTargetWithCompletingEndsEverythingOnce) {
    int ownDone = 0, steps = 0;
    Tween::LocalMoveX(t, 10, 1).OnComplete([&] { ++ownDone; });
    Tween::Sequence().AppendInterval(0.25f).Append(Tween::Scale(t, 3.f, 1)).AppendCallback([&] { ++steps; });
    Run(0.5f);
    // Completing the sequence finishes the scaling and also runs the callback step after it,
    // though that step does not itself belong to the target.
    EXPECT_EQ(Tween::Kill(t, true), 2);
    EXPECT_FLOAT_EQ(x(), 10.f);
    ExpectNear(t->localScale, {3, 3, 3});
    EXPECT_EQ(ownDone, 1);
    EXPECT_EQ(steps, 1);
    Run(1.f);
    EXPECT_EQ(ownDone, 1);
    EXPECT_EQ(steps, 1);
}

TEST_F(TweenControlTest, KillByValueTargetFindsTweensGivenIt) {
    float v = 0;
    // A value tween knows only its setter, so SetTarget is what allows Kill to find it by object.
    Tween::Value(0.f, 10.f, 1, [&](float f) { v = f; }).SetTarget(g);
    Run(0.25f);
    EXPECT_EQ(Tween::Kill(g), 1);
    const float held = v;
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, held);
}

TEST_F(TweenControlTest, StaleHandleNeverReachesTheTweenReusingItsSlot) {
    Tween first = Tween::LocalMoveX(t, 10, 0.25f);
    Run(0.5f);
    EXPECT_FALSE(first.IsActive());
    // Created after the first tween has finished, so it can take over the freed slot while the old
    // handle still exists.
    Tween second = Tween::LocalMoveY(t, 8, 1).SetEase(Ease::Linear);
    // Each of these calls would leave a mark if it reached the second tween: it would stop, pause,
    // jump to y = 7.2, change its curve or gain a callback. The y of 4 after half a second shows
    // the plain linear move.
    first.Kill();
    first.Pause();
    first.Goto(0.9f);
    first.SetEase(Ease::InBack).OnComplete([this] { Note("stale"); });
    Run(0.5f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_NEAR(t->localPosition.y, 4.f, 1e-4f);
    Run(0.5f);
    EXPECT_TRUE(journal.empty());

    Tween empty;  // a handle that never had a tween
    empty.Kill(true);
    empty.SetDelay(1).OnUpdate([] {});
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FLOAT_EQ(empty.Duration(), 0.f);
}

TEST_F(TweenControlTest, KillFromItsOwnUpdateStopsAtOnce) {
    int done = 0;
    // Declared before the tween is made because the callback captures the handle by reference; the
    // callback first runs during Run, after the assignment.
    Tween tw;
    tw = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnUpdate([&] {
             // Reached exactly after four frames of 1/16 s, and the position must stay there: the
             // kill takes effect before another step.
             if (x() >= 2.5f) tw.Kill();
         }).OnComplete([&] { ++done; });
    Run(1.5f);
    EXPECT_FLOAT_EQ(x(), 2.5f);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenControlTest, CallbackKillingALaterTweenStopsItThatFrame) {
    GameObject* other = Make("other");
    Tween later;
    // Created ahead of its victim, so in the frame at 0.25 the callback runs before the other
    // tween is stepped. That tween has then moved for three frames: 10 * 3/16 = 1.875.
    Tween::DelayedCall(0.25f, [&] { later.Kill(); });
    later = Tween::LocalMoveX(other->transform(), 10, 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(other->transform()->localPosition.x, 1.875f, 1e-4f);  // moved until the frame before
}

TEST_F(TweenControlTest, TweenStartedByACallbackPlaysFromTheNextFrame) {
    Tween::LocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).OnComplete([this] {
        Tween::LocalMoveY(t, 10, 0.5f).SetEase(Ease::Linear);
    });
    Run(0.5f);
    // y is still 0 in the frame that completed the first move, so a tween added during a tick is
    // not stepped by that same tick. Two frames later it has covered 0.125 / 0.5 of the way, which
    // is 2.5.
    ExpectNear(t->localPosition, {10, 0, 0});
    Run(0.125f);
    ExpectNear(t->localPosition, {10, 2.5f, 0});
}

// ---- goto ---------------------------------------------------------------

TEST_F(TweenControlTest, GotoNearTheEndAndPlayOnCompletesShortlyAfter) {
    int done = 0;
    Tween turn = Tween::LocalRotate(t, {0, 0, 1170}, 3, RotateMode::FastBeyond360).OnComplete([&] { ++done; });
    Run(0.5f);
    turn.Goto(2.9f, true);
    // The tween has the default ease, so the expected angle goes through the same curve: about
    // 0.9989 of 1170 degrees, just short of the end. The remaining 0.1 s is passed within the next
    // two frames.
    const float p = EaseValue(Ease::OutQuad, 2.9f / 3);
    const float a = 1170 * p * kDeg2Rad;
    ExpectNear(RightOf(g), {std::cos(a), std::sin(a), 0});
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(turn.IsPlaying());
    Run(0.125f);
    EXPECT_EQ(done, 1);
    ExpectNear(RightOf(g), {0, 1, 0});  // 1170 = 3 turns + 90
}

TEST_F(TweenControlTest, GotoWithoutPlayingHoldsThereUntilPlay) {
    Tween tw = Tween::LocalMoveX(t, 10, 2).SetEase(Ease::Linear);
    // Without the second argument Goto also pauses the tween, even though it was playing before.
    tw.Goto(1.f);
    EXPECT_FLOAT_EQ(x(), 5.f);
    EXPECT_FALSE(tw.IsPlaying());
    Run(1.f);
    EXPECT_FLOAT_EQ(x(), 5.f);
    tw.Play();
    Run(0.5f);
    EXPECT_NEAR(x(), 7.5f, 1e-4f);
    // Play goes on from the position jumped to, so half a second more makes 1.5 of the 2 s.
    EXPECT_NEAR(tw.Elapsed(), 1.5f, 1e-5f);
}

TEST_F(TweenControlTest, GotoTheEndCompletes) {
    int done = 0;
    Tween tw = Tween::LocalMoveX(t, 10, 2).SetDelay(1).OnComplete([&] { ++done; });
    // A time past the end is held to the end, and the delay does not get in the way. The tween
    // completes and dies within the call.
    tw.Goto(5.f);
    EXPECT_FLOAT_EQ(x(), 10.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenControlTest, GotoBackInASequenceRewindsAndPassesTheCallbackAgain) {
    int turns = 0;
    auto s = Tween::Sequence();
    s.Append(Tween::LocalMoveX(t, 800, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] {
            ++turns;
            // The next move reads its start when its turn comes, so it begins at -800, not at the
            // 800 where the first one ended.
            t->localPosition.x = -800;
        })
        .Append(Tween::LocalMoveX(t, 0, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(1.f);
    // 0.9 is 0.4 s into the second move of 0.5 s: -800 plus 80% of 800 is -160. The callback on
    // the way runs as part of the jump.
    s.Goto(0.9f);
    EXPECT_NEAR(x(), -160.f, 1e-3f);
    EXPECT_EQ(turns, 1);
    // Jumping back restores the first move, halfway to 800, and does not run the callback. Playing
    // on to 0.625 passes it a second time and ends a quarter into the second move, at -600.
    s.Goto(0.25f, true);
    EXPECT_NEAR(x(), 400.f, 1e-3f);
    Run(0.375f);
    EXPECT_NEAR(x(), -600.f, 1e-3f);
    EXPECT_EQ(turns, 2);
}

// ---- time ---------------------------------------------------------------

TEST_F(TweenControlTest, ZeroTimeScaleFreezesScaledTweensOnly) {
    GameObject* ui = Make("ui");
    Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it moves through the freeze: 0.75 s in
    // all gives 7.5.
    Tween::LocalMoveX(ui->transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    Run(0.25f);
    Time::timeScale = 0;
    Run(0.5f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    EXPECT_NEAR(ui->transform()->localPosition.x, 7.5f, 1e-4f);
    Time::timeScale = 0.5f;
    // Half a second at half speed counts as 0.25 s for the scaled tween, taking it from 2.5 to 5.
    Run(0.5f);
    EXPECT_NEAR(x(), 5.f, 1e-4f);
}

TEST_F(TweenControlTest, PausedTweenNeitherMovesNorCallsBack) {
    int updates = 0;
    Tween tw = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Run(0.25f);
    tw.Pause();
    // Taken after the pause, so equality after the next run means that no update callback ran
    // while paused.
    const int before = updates;
    Run(0.5f);
    EXPECT_EQ(updates, before);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Run(0.25f);
    EXPECT_NEAR(x(), 5.f, 1e-4f);
    // A quarter second is four frames of 1/16 s, with one update call in each.
    EXPECT_EQ(updates, before + 4);
}

TEST_F(TweenControlTest, StandaloneManagerMovesOnlyWhenTicked) {
    // Constructing a manager makes it the current one, so the tweens made below go to it and not
    // to the scene's manager.
    TweenManager own;
    Tween scaled = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear);
    GameObject* ui = Make("ui");
    Tween::LocalMoveX(ui->transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    EXPECT_EQ(own.activeCount(), 2);
    EXPECT_EQ(tweens.activeCount(), 0);
    scene.Frame(0.25);  // the scene ticks its own manager, not this one
    EXPECT_FLOAT_EQ(x(), 0.f);
    // The first argument is scaled time and the second unscaled: the plain tween moves by 0.25 s
    // and the one with SetUpdate(true) by 0.5 s.
    own.Tick(0.25f, 0.5f);
    EXPECT_NEAR(x(), 2.5f, 1e-4f);
    EXPECT_NEAR(ui->transform()->localPosition.x, 5.f, 1e-4f);
}

// ---- defaults and set-up --------------------------------------------------

TEST_F(TweenControlTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    EXPECT_EQ(tweens.defaultEase(), Ease::OutQuad);
    GameObject* other = Make("other");
    Tween::LocalMoveX(t, 10, 1);
    // The ease is fixed when a tween is created, so this affects only the second move. At a
    // quarter of the time OutQuad gives 1 - 0.75 * 0.75 = 0.4375, hence 4.375 against the linear
    // 2.5.
    tweens.SetDefaultEase(Ease::Linear);
    Tween::LocalMoveX(other->transform(), 10, 1);
    Run(0.25f);
    EXPECT_NEAR(x(), 4.375f, 1e-4f);
    EXPECT_NEAR(other->transform()->localPosition.x, 2.5f, 1e-4f);
}

TEST_F(TweenControlTest, InstallGivesEachSceneOneManagerThatDiesWithIt) {
    // A second Install on the same scene returns the manager already there.
    EXPECT_EQ(&TweenManager::Install(scene), &tweens);
    EXPECT_EQ(&TweenManager::Current(), &tweens);
    Tween orphan;
    {
        Scene other;
        TweenManager& m = TweenManager::Install(other);
        EXPECT_NE(&m, &tweens);
        EXPECT_EQ(&TweenManager::Current(), &m);
        GameObject* o = other.CreateObject("o");
        orphan = Tween::LocalMoveX(o->transform(), 5, 1).OnComplete([] { FAIL() << "never completes"; });
        other.Frame(0.25);
        EXPECT_TRUE(orphan.IsActive());
    }
    // With the inner scene gone the earlier manager is current again, and the handle that outlived
    // its manager reports inactive.
    EXPECT_EQ(&TweenManager::Current(), &tweens);
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);  // its manager is gone: safe, nothing happens
}

TEST_F(TweenControlTest, MissingTargetOrSetterIsRefusedAtCreation) {
    EXPECT_THROW(Tween::MoveX(nullptr, 1, 1), NullReference);
    EXPECT_THROW(Tween::Fade(nullptr, 1, 1), NullReference);
    EXPECT_THROW(Tween::Value(0.f, 1.f, 1, nullptr), std::invalid_argument);
    // The refusal comes before anything is registered, so no half-made tween is left behind.
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenControlTest, FailingCallbackStopsOnlyItsOwnTween) {
    LogCapture log;
    GameObject* other = Make("other");
    int after = 0;
    // The throw ends the whole sequence: neither the next callback nor the move runs, while the
    // independent tween keeps playing.
    Tween::Sequence()
        .AppendCallback([] { throw NullReference("gone"); })
        .AppendCallback([&] { ++after; })
        .Append(Tween::LocalMoveX(t, 10, 1));
    Tween::LocalMoveX(other->transform(), 10, 1).SetEase(Ease::Linear);
    EXPECT_NO_THROW(Run(0.5f));
    EXPECT_EQ(after, 0);
    EXPECT_FLOAT_EQ(x(), 0.f);
    EXPECT_NEAR(other->transform()->localPosition.x, 5.f, 1e-4f);
    // One error over eight frames shows that the failed callback is not tried again each frame.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("gone"), std::string::npos);
}

// ---- destroyed targets ---------------------------------------------------

struct DeathCase {
    // Becomes part of the test's name, so it must be unique and hold only characters gtest allows
    // there.
    const char* name;
    // Starts a tween that ends with a callback and returns what to destroy.
    std::function<Object*(GameObject* g, std::function<void()> done)> start;
};

std::ostream& operator<<(std::ostream& os, const DeathCase& c) { return os << c.name; }

class TweenTargetDestroyed : public TweenFixture, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(TweenTargetDestroyed, TweenStopsSilently) {
    GameObject* g = Make("g");
    GameObject* bystander = Make("bystander");
    int done = 0;
    {
        Object* victim = GetParam().start(g, [&] { ++done; });
        // A healthy tween beside the doomed one: it must reach its end, so cleaning up after a
        // dead target cannot disturb its neighbours.
        Tween::LocalMoveX(bystander->transform(), 10, 1).SetEase(Ease::Linear);
        Run(0.25f);
        // Comes a quarter second in, while the tween under test is still moving, delayed or
        // waiting for its step.
        GameObject::Destroy(victim);
    }
    EXPECT_NO_THROW(Run(2.f));
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(bystander->transform()->localPosition.x, 10.f);
    // The bystander has finished by now, so zero also means that the victim's tween was removed
    // rather than left idle.
    EXPECT_EQ(tweens.activeCount(), 0);
}

const DeathCase kDeaths[] = {
    {"MovedObject",
     [](GameObject* g, std::function<void()> done) -> Object* {
         Tween::Move(g->transform(), {5, 5, 5}, 1).OnComplete(done);
         return g;
     }},
    {"ParentOfMovedObject",
     [](GameObject* g, std::function<void()> done) -> Object* {
         // The lambda captures nothing and so cannot reach the fixture; the current scene stands
         // in. Destroying the parent takes this child, the real target, with it.
         GameObject* child = Scene::Current().CreateObject("child", g);
         Tween::Jump(child->transform(), {5, 0, 0}, 2, 1, 1).OnComplete(done);
         return g;
     }},
    {"FadedGroupComponent",
     [](GameObject* g, std::function<void()> done) -> Object* {
         auto* group = g->AddComponent<CanvasGroup>();
         Tween::Fade(group, 0, 1).OnComplete(done);
         // Only the component is destroyed here; its object lives on, so the tween has to follow
         // the component itself.
         return group;
     }},
    {"ValueTargetComponent",
     [](GameObject* g, std::function<void()> done) -> Object* {
         auto* group = g->AddComponent<CanvasGroup>();
         // The setter writes through a raw pointer that the tween cannot see into. SetTarget ties
         // the tween to the component, so the setter is not called once that is gone.
         Tween::Value(0.f, 1.f, 1, [group](float v) { group->alpha = v; }).SetTarget(group).OnComplete(done);
         return group;
     }},
    {"TargetDuringDelay",
     [](GameObject* g, std::function<void()> done) -> Object* {
         // The destruction at 0.25 falls inside the delay, before the tween has read a start value
         // from its target.
         Tween::Scale(g->transform(), 2.f, 1).SetDelay(0.5f).OnComplete(done);
         return g;
     }},
    {"ObjectOfANestedTween",
     [](GameObject* g, std::function<void()> done) -> Object* {
         // The callback is attached both as a step and as the completion, so a sequence that
         // skipped the dead path and went on would be noticed either way.
         Tween::Sequence()
             .Append(Tween::LocalPath(g->transform(), {{1, 2, 3}, {4, 5, 6}}, 1, PathType::CatmullRom))
             .AppendCallback(done)
             .OnComplete(done);
         return g;
     }},
    {"ObjectOfALaterStep",
     [](GameObject* g, std::function<void()> done) -> Object* {
         // At 0.25 the interval is still running, so the object dies before the step that needs it
         // has begun.
         Tween::Sequence()
             .AppendInterval(0.5f)
             .Append(Tween::LocalRotate(g->transform(), {0, 0, 90}, 1))
             .AppendCallback(done);
         return g;
     }},
};

INSTANTIATE_TEST_SUITE_P(Targets, TweenTargetDestroyed, ::testing::ValuesIn(kDeaths),
                         [](const ::testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

}  // namespace
