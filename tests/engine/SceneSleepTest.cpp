// Components that sleep out of the frame walk and the things that wake them:
// the walk itself, buttons, particle effects, the event system and tweens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/WakeList.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// Does one piece of work per frame while it has some, and sleeps without.
// `Give` hands it work and wakes it, as a setter or an event would.
class Worker : public Component {
    GW_COMPONENT(Worker)
public:
    int pending = 0;
    int updates = 0;
    int starts = 0;
    bool sleepOnEnable = false;  // once
    std::vector<long> workedIn;  // Time::frameCount of every piece of work done

    void Give(int n) {
        pending += n;
        Wake();
    }
    void OnEnable() override {
        if (std::exchange(sleepOnEnable, false)) Sleep();
    }
    void Start() override { ++starts; }
    void Update() override {
        ++updates;
        if (pending == 0) {
            Sleep();
            return;
        }
        --pending;
        workedIn.push_back(Time::frameCount);
    }
};

// Runs `action` in its Update (to wake another component from inside the walk).
class Caller : public Component {
    GW_COMPONENT(Caller)
public:
    std::function<void()> action;
    int updates = 0;
    void Update() override {
        ++updates;
        if (action) std::exchange(action, nullptr)();
    }
};

class SceneSleepTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0 / 60.0);
    }
    Worker* MakeWorker(const char* name) { return scene.CreateObject(name)->AddComponent<Worker>(); }
    Caller* MakeCaller(const char* name) { return scene.CreateObject(name)->AddComponent<Caller>(); }
    Scene scene;
};

TEST_F(SceneSleepTest, ASleepingComponentLeavesTheWalkAndDoesNothingUntilWoken) {
    Worker* w = MakeWorker("worker");
    Frames(1);
    EXPECT_EQ(w->starts, 1);
    EXPECT_EQ(w->updates, 1) << "its first frame finds no work and sleeps";
    EXPECT_TRUE(w->asleep());
    EXPECT_EQ(scene.steppedCount(), 0u);
    Frames(50);
    EXPECT_EQ(w->updates, 1) << "asleep: not stepped at all";

    w->Give(3);
    EXPECT_EQ(scene.steppedCount(), 1u) << "back in the walk at once";
    Frames(5);
    EXPECT_EQ(w->workedIn, (std::vector<long>{52, 53, 54})) << "every frame while it has work, from the first";
    EXPECT_EQ(w->updates, 5) << "one more frame to find the work done, then asleep again";
    EXPECT_TRUE(w->asleep());
    w->Give(0);
    w->Give(0);
    EXPECT_EQ(scene.steppedCount(), 1u) << "waking twice keeps one entry";
    Frames(3);
    EXPECT_EQ(w->updates, 6);
}

// A component woken from anywhere in a frame steps in the frame an awake one
// would have seen the work: the same frame when the walk has not passed it,
// else the next.
TEST_F(SceneSleepTest, AWokenComponentStepsInTheFrameItWouldHaveSeenTheWorkAwake) {
    struct Case {
        const char* where;
        bool wakerFirst;  // the waking component comes before the sleeper in the hierarchy
        FramePhase hook;  // or a frame hook wakes it (Count: a component does)
        bool sameFrame;
    } cases[] = {
        {"a step ahead of it in the walk", true, FramePhase::Count, true},
        {"a step behind it in the walk", false, FramePhase::Count, false},
        {"the input phase, before the walk", false, FramePhase::Input, true},
        {"the tween phase, after the walk", false, FramePhase::Tweens, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Scene local;
        Time::Reset();
        Caller* first = c.wakerFirst ? local.CreateObject("waker")->AddComponent<Caller>() : nullptr;
        Worker* w = local.CreateObject("sleeper")->AddComponent<Worker>();
        Caller* last = c.wakerFirst ? nullptr : local.CreateObject("waker")->AddComponent<Caller>();
        Caller* waker = first ? first : last;
        bool fromHook = false;
        if (c.hook != FramePhase::Count)
            local.AddHook(c.hook, [&] {
                if (std::exchange(fromHook, false)) w->Give(1);
            });
        for (int i = 0; i < 3; ++i) local.Frame(1.0 / 60.0);
        ASSERT_TRUE(w->asleep());
        if (c.hook == FramePhase::Count)
            waker->action = [w] { w->Give(1); };
        else
            fromHook = true;
        local.Frame(1.0 / 60.0);
        const long wokenIn = Time::frameCount;
        local.Frame(1.0 / 60.0);
        ASSERT_EQ(w->workedIn.size(), 1u);
        EXPECT_EQ(w->workedIn[0], c.sameFrame ? wokenIn : wokenIn + 1);
        EXPECT_EQ(waker->updates, 5) << "the wake shifts nobody else's step";
    }
}

TEST_F(SceneSleepTest, WakingAfterTheWalkChangedTheHierarchyStillStepsIt) {
    Caller* c = MakeCaller("waker");
    Worker* w = MakeWorker("sleeper");
    Frames(2);
    ASSERT_TRUE(w->asleep());
    // A step that adds an object (the walk's list goes stale) and then wakes
    // the sleeper further on in the walk.
    c->action = [this, w] {
        scene.CreateObject("newcomer");
        w->Give(2);
    };
    Frames(1);
    const long wokenIn = Time::frameCount;
    Frames(2);
    EXPECT_EQ(w->workedIn, (std::vector<long>{wokenIn, wokenIn + 1}))
        << "stepped in the frame it woke and in the retaken list after";
}

TEST_F(SceneSleepTest, StartRunsForASleeperAndEveryEnablingWakesIt) {
    GameObject* g = scene.CreateObject("worker");
    g->SetActive(false);
    auto* w = g->AddComponent<Worker>();
    w->sleepOnEnable = true;
    g->SetActive(true);
    Frames(2);
    EXPECT_EQ(w->starts, 1) << "asleep before its first frame, it still starts";
    EXPECT_EQ(w->updates, 0) << "but does not step";

    w->pending = 1;  // work it was not told about
    Frames(3);
    EXPECT_TRUE(w->workedIn.empty());
    g->SetActive(false);
    g->SetActive(true);
    Frames(1);
    EXPECT_EQ(w->workedIn.size(), 1u) << "coming back into the hierarchy wakes it";

    w->SetEnabled(false);
    w->pending = 1;
    Frames(1);
    w->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(w->workedIn.size(), 2u) << "so does enabling it again";
}

TEST_F(SceneSleepTest, AWakeListWakesEveryoneOnceAndSkipsTheDestroyed) {
    Worker* a = MakeWorker("a");
    Worker* b = MakeWorker("b");
    Frames(1);
    WakeList list;
    list.Add(*a);
    list.Add(*a);
    list.Add(*b);
    EXPECT_EQ(list.size(), 2u);
    GameObject::Destroy(b->gameObject());
    Frames(1);  // b's memory is gone now
    a->pending = 1;
    list.WakeAll();
    EXPECT_TRUE(list.empty());
    Frames(1);
    EXPECT_EQ(a->workedIn.size(), 1u);
}

// ---- engine components that sleep

class ButtonSleepTest : public uitest::UiFixture {};

TEST_F(ButtonSleepTest, AButtonAtRestSleepsAndAPressAnimatesFromItsFirstFrame) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeButton("Button", canvas, {200, 100}, {0, 0}, clicks);
    Frame(3);
    EXPECT_TRUE(b->asleep());
    EXPECT_EQ(scene.steppedCount(), 0u) << "nothing in this scene has work";

    const Vec2 at = ScreenAt({0, 0});
    Mouse(PointerEvent::Kind::Down, at);
    Frame();
    EXPECT_GT(b->pressAmount(), 0.f) << "the frame of the press";
    Frame();
    EXPECT_GT(b->pressAmount(), 0.2f);
    Mouse(PointerEvent::Kind::Up, at);
    Frame(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->pressAmount(), 0.f);
    EXPECT_TRUE(b->asleep()) << "back at rest";

    ASSERT_TRUE(b->Click());  // the driver's tap: a dip without a press
    Frame();
    EXPECT_GT(b->pressAmount(), 0.f) << "the dip starts in the next frame";
}

// The event system does nothing while the input rests; nothing is lost
// when it moves again.
TEST_F(ButtonSleepTest, AfterALongRestThePressInTheNextFrameStillHits) {
    struct Case {
        const char* pointer;
        bool finger;
    } cases[] = {{"mouse", false}, {"finger", true}};
    EventSystem* events = MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* b = MakeButton("Button", canvas, {200, 100}, {0, 0}, clicks);
    const Vec2 at = ScreenAt({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        const int pointer = c.finger ? 3 : EventSystem::kMousePointer;
        auto push = [&](PointerEvent::Kind kind) {
            if (c.finger)
                Finger(kind, at, 3);
            else
                Mouse(kind, at);
        };
        Frame(120);
        EXPECT_TRUE(Input::Settled());
        push(PointerEvent::Kind::Down);
        EXPECT_FALSE(Input::Settled()) << "a queued event is news";
        Frame();
        EXPECT_TRUE(events->IsPointerOverGameObject(pointer)) << "seen in the very next frame";
        EXPECT_GT(b->pressAmount(), 0.f);
        push(PointerEvent::Kind::Up);
        Frame();
        EXPECT_EQ(clicks, c.finger ? 2 : 1);
        Frame(60);
        EXPECT_EQ(events->IsPointerOverGameObject(3), false) << "a lifted finger is over nothing";
    }
    ASSERT_TRUE(events->IsPointerOverGameObject());
    Input::Reset();  // the mouse is back at the corner, with no event
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject()) << "a reset is news too";
}

class ParticleSleepTest : public SceneSleepTest {
protected:
    ParticleSystem* Effect(bool looping) {
        GameObject* g = scene.CreateObject("fx");
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->looping = looping;
        ps->variation = 0.f;
        ps->burstCount = 5;
        ps->emissionRate = 600.f;
        ps->startLifetime = 0.25f;
        ps->duration = 0.5f;
        g->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSleepTest, AnEffectThatIsNotPlayingSleepsAndStepsFromTheFrameItPlays) {
    struct Case {
        const char* start;
        std::function<void(ParticleSystem&)> play;
    } cases[] = {
        {"Play", [](ParticleSystem& ps) { ps.Play(); }},
        {"Burst", [](ParticleSystem& ps) { ps.Burst(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        ParticleSystem* ps = Effect(false);
        Frames(2);
        ASSERT_TRUE(ps->asleep());
        c.play(*ps);
        const int born = ps->particleCount();
        ASSERT_GT(born, 0);
        Frames(1);
        EXPECT_GT(ps->particles()[0].age, 0.f) << "stepped in its first frame";
        Frames(60);
        EXPECT_EQ(ps->particleCount(), 0) << "the particles lived their lives";
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_TRUE(ps->asleep());
        GameObject::Destroy(ps->gameObject());
    }
}

TEST_F(ParticleSleepTest, ALoopingEffectHoldingStillWhileQuietSleepsAndEmitsAgainAtTheNextInput) {
    Input::Reset();
    ParticleSystem* ps = Effect(true);
    ps->Play();
    Frames(60 * 16);  // past Input::quietRestSeconds: the particles out die, nothing new comes
    ASSERT_TRUE(Input::restingQuiet());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->asleep());
    InputQueue::Push(PointerEvent::Mouse(PointerEvent::Kind::Move, {10, 10}));
    Frames(1);
    EXPECT_GT(ps->particleCount(), 0) << "emits again in the frame of the input";
    Input::Reset();
}

// ---- tweens resting while the player is quiet

class TweenRestTest : public SceneSleepTest {
protected:
    void SetUp() override {
        SceneSleepTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        SceneSleepTest::TearDown();
    }
    float X(GameObject* g) const { return g->transform()->localPosition.x; }
    TweenManager& tweens = TweenManager::Install(scene);
};

// While every tween rests the manager skips its walk; anything that lets a
// tween play again plays it from the next tick.
TEST_F(TweenRestTest, WhatLetsATweenPlayAgainWhileOthersRestIsNotMissed) {
    struct Case {
        const char* what;
        bool resting;  // the mover's tween rests when quiet (else it is paused)
        std::function<void(GameObject*, Tween&)> act;
    } cases[] = {
        {"a new tween", false,
         [](GameObject* g, Tween& t) {
             t.Kill();
             Tween::LocalMoveX(g->transform(), 5.f, 1.f).SetEase(Ease::Linear);
         }},
        {"a paused one played", false, [](GameObject*, Tween& t) { t.Play(); }},
        {"one no longer resting", true, [](GameObject*, Tween& t) { t.SetRestsWhenQuiet(false); }},
        {"a jump with play", false, [](GameObject*, Tween& t) { t.Goto(0.f, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tweens.KillAll();
        GameObject* idle = scene.CreateObject("idle");
        GameObject* mover = scene.CreateObject("mover");
        Tween::LocalMoveX(idle->transform(), 1.f, 1.f).SetLoops(-1).SetRestsWhenQuiet();
        Input::NoteActivity();
        Frames(60 * 16);
        ASSERT_TRUE(Input::restingQuiet());
        Tween target = Tween::LocalMoveX(mover->transform(), 5.f, 1.f).SetEase(Ease::Linear);
        if (c.resting)
            target.SetRestsWhenQuiet();
        else
            target.Pause();
        Frames(1);
        const float idleX = X(idle);
        Frames(3);
        ASSERT_EQ(X(idle), idleX) << "resting";
        ASSERT_EQ(X(mover), 0.f);
        c.act(mover, target);
        Frames(6);
        EXPECT_NEAR(X(mover), 0.5f, 1e-3f) << "six frames of a one-second move to 5";
        EXPECT_EQ(X(idle), idleX) << "the resting loop still holds";
        GameObject::Destroy(idle);
        GameObject::Destroy(mover);
    }
}

TEST_F(TweenRestTest, ATweenInTheSlotOfAFinishedRestingLoopDoesNotRest) {
    GameObject* g = scene.CreateObject("g");
    Tween loop = Tween::LocalMoveY(g->transform(), 1.f, 1.f).SetLoops(-1).SetRestsWhenQuiet();
    Frames(1);
    loop.Kill();
    Frames(1);
    // The manager hands the freed slot to the next tween.
    Tween::LocalMoveX(g->transform(), 5.f, 1.f).SetEase(Ease::Linear).SetDelay(16.f);
    Frames(60 * 16 + 6);
    ASSERT_TRUE(Input::restingQuiet());
    EXPECT_GT(X(g), 0.f) << "a plain tween plays on while the player rests";
}

}  // namespace
