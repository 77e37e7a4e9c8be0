/*
 * Exercises the behaviour base class together with singletons, events, coroutines and logging by
 * driving an engine::Scene frame by frame. Small local subclasses count what reaches them, and the
 * tests read those counters between frames. Singletons, the pause flag and the log switch are
 * shared by the whole process, so the fixture puts them back around the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/BaseMonBehaviour.h"
#include "core/CoDelegator.h"
#include "core/LogClass.h"
#include "core/SingletonMonoBehavior.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

// Records what reaches it, with two switches: fail makes OnUpdate throw, and overrideClick set to
// false hands clicks to the base class as if OnClick had not been overridden.
class Clicker : public BaseMonBehaviour {
    GW_COMPONENT(Clicker)
public:
    std::vector<std::string> clicks;
    int golds = 0;
    int updates = 0;
    bool fail = false;
    bool overrideClick = true;
    void Awake() override {
        BaseMonBehaviour::Awake();
        // Registered in Awake and not managed by this class afterwards, so the enable-state test
        // observes how the base class treats the subscription.
        RegEvent(EventEnum::GoldChange, this, &Clicker::OnGold);
    }
    void OnClick(const std::string& name) override {
        if (overrideClick)
            clicks.push_back(name);
        else
            BaseMonBehaviour::OnClick(name);
    }
    void OnUpdate() override {
        // Counted before the throw, so an update that fails is still included.
        ++updates;
        if (fail) throw std::runtime_error("boom");
    }
    void OnGold() { ++golds; }
};

class Manager : public SingletonMonoBehavior<Manager> {
    GW_COMPONENT(Manager)
public:
    int inits = 0;
    void Init() override { ++inits; }
};

class PlainManager : public Singleton<PlainManager> {
public:
    int inits = 0;
    void Init() override { ++inits; }
};

class BaseMonBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
        BaseMonBehaviour::gamePaused = false;
    }
    // Runs even when a test stops at a failed ASSERT, so a changed pause flag, notifier or log
    // switch does not leak into the next test.
    void TearDown() override {
        BaseMonBehaviour::gamePaused = false;
        BaseMonBehaviour::SetErrorNotifier(nullptr);
        LogClass::isShowLog = true;
        SingletonRegistry::ResetAll();
    }
    // Two buttons and a behaviour listing them, built detached and then activated.
    Clicker* MakeClicker(engine::Button** spin, engine::Button** shop) {
        auto* root = scene.CreateObject("panel");
        // Kept inactive during assembly so that addBtnListenerList is complete by the time
        // activation sets the behaviour going.
        root->SetActive(false);
        *spin = scene.CreateObject("btnSpin", root)->AddComponent<engine::Button>();
        *shop = scene.CreateObject("btnShop", root)->AddComponent<engine::Button>();
        auto* c = root->AddComponent<Clicker>();
        c->addBtnListenerList = {*spin, *shop};
        root->SetActive(true);
        return c;
    }
    // Made fresh for each test. As a fixture member it outlives TearDown, so ResetAll there runs
    // while the scene still exists.
    engine::Scene scene;
};

TEST_F(BaseMonBehaviourTest, ListedButtonsReachOnClickByName) {
    engine::Button *spin, *shop;
    Clicker* c = MakeClicker(&spin, &shop);
    spin->Click();
    shop->Click();
    EXPECT_EQ(c->clicks, (std::vector<std::string>{"btnSpin", "btnShop"}));
    // From here the base OnClick handles the click and is expected to log exactly one warning
    // naming the class, the object and the button.
    c->overrideClick = false;
    engine::LogCapture log;
    spin->Click();
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_EQ(log.Warnings()[0], "[Clicker],[panel]:有按钮被响应但是方法没有被重写:btnSpin");
}

TEST_F(BaseMonBehaviourTest, SubscriptionsFollowEnableStateWithoutDoubling) {
    engine::Button *spin, *shop;
    Clicker* c = MakeClicker(&spin, &shop);
    EventManager::Instance().EmitEvent(EventEnum::GoldChange);
    c->gameObject()->SetActive(false);
    EventManager::Instance().EmitEvent(EventEnum::GoldChange);
    c->gameObject()->SetActive(true);
    EventManager::Instance().EmitEvent(EventEnum::GoldChange);
    // Three events are sent but the middle one falls while the object is inactive. A total of 3
    // would mean that the subscription stayed live while inactive or was doubled on reactivation
    // (1 + 0 + 2).
    EXPECT_EQ(c->golds, 2);
}

TEST_F(BaseMonBehaviourTest, PauseSkipsOnUpdateAndErrorsAreContainedPerFrame) {
    engine::Button *spin, *shop;
    Clicker* failing = MakeClicker(&spin, &shop);
    failing->fail = true;
    Clicker* healthy = scene.CreateObject("other")->AddComponent<Clicker>();
    std::vector<std::string> notices;
    BaseMonBehaviour::SetErrorNotifier([&](const std::string& m) { notices.push_back(m); });
    engine::LogCapture log;
    // The failing behaviour throws in both frames. One error and one notice per frame are
    // expected, so an exception neither ends the frame for the others nor stops the thrower from
    // being updated again.
    scene.Frame(0.1);
    scene.Frame(0.1);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("发送错误:"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find("boom"), std::string::npos);
    EXPECT_EQ(notices, (std::vector<std::string>{"游戏发生错误:boom", "游戏发生错误:boom"}));
    EXPECT_EQ(healthy->updates, 2);
    // The count stays at 2 through the paused frame and reaches 3 after resuming, so a skipped
    // update is not made up later.
    BaseMonBehaviour::gamePaused = true;
    scene.Frame(0.1);
    EXPECT_EQ(healthy->updates, 2);
    BaseMonBehaviour::gamePaused = false;
    scene.Frame(0.1);
    EXPECT_EQ(healthy->updates, 3);
}

TEST_F(BaseMonBehaviourTest, LogFormatsAndInformationSwitch) {
    engine::LogCapture log;
    // With the switch off only Log is silenced; warnings and errors still come through. The
    // optional third argument becomes a second bracketed tag.
    LogClass::isShowLog = false;
    LogClass::Log("hidden", "X");
    LogClass::WarnLog("w", "X");
    LogClass::ErrLog("e", "X", "node");
    LogClass::isShowLog = true;
    LogClass::Log("shown", "X");
    std::vector<std::string> texts;
    for (const auto& l : log.Lines()) texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"[X]:w", "[X],[node]:e", "[X]:shown"}));
}

TEST_F(BaseMonBehaviourTest, SceneSingletonIsCreatedOnceUnderTheManagerHost) {
    // The first Instance() call creates the manager and its host object; nothing in the fixture
    // places either in the scene beforehand.
    Manager& m = Manager::Instance();
    EXPECT_EQ(m.inits, 1);
    EXPECT_EQ(&Manager::Instance(), &m);
    engine::GameObject* host = scene.FindRoot("----------Manager---------");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(m.gameObject()->parent(), host);
    EXPECT_EQ(m.gameObject()->name, "Manager");
    // A second singleton class reuses the same host.
    CoDelegator::Instance();
    EXPECT_EQ(CoDelegator::Instance().gameObject()->parent(), host);
    int hosts = 0;
    for (const auto& r : scene.roots()) hosts += r->name == "----------Manager---------";
    EXPECT_EQ(hosts, 1);
}

TEST_F(BaseMonBehaviourTest, DuplicateSceneSingletonDestroysItselfWithWarning) {
    Manager& first = Manager::Instance();
    engine::LogCapture log;
    // Held through a Ref because the object is expected to be destroyed during the frame; the
    // handle then tests false, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> dupObj(scene.CreateObject("dup"));
    dupObj->AddComponent<Manager>();
    scene.Frame(0.1);
    EXPECT_FALSE(dupObj) << "the duplicate's whole object is destroyed";
    EXPECT_EQ(scene.Find("dup"), nullptr);
    EXPECT_EQ(&Manager::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("has instance destory Manager"), std::string::npos);
}

// PlainManager overrides Init just as Manager does, but the plain Singleton base does not call it
// on creation, so the override has no effect by itself.
TEST_F(BaseMonBehaviourTest, PlainSingletonNeverCallsInit) {
    PlainManager& a = PlainManager::Instance();
    EXPECT_EQ(&PlainManager::Instance(), &a);
    EXPECT_EQ(a.inits, 0);
}

engine::Routine SetAfter(bool* flag) {
    co_await engine::WaitForSeconds(1.f);
    *flag = true;
}

TEST_F(BaseMonBehaviourTest, CoDelegatorRunsAndStopsRoutinesByName) {
    bool a = false, b = false;
    CoDelegator::Coroutine(SetAfter(&a), "a");
    CoDelegator::Coroutine(SetAfter(&b), "b");
    // Stopped before its one-second wait is over, so b is never set. Both routines come from the
    // same function, which shows that the name picks out the right one.
    CoDelegator::StopCoroutineEx(std::string("b"));
    // 70 frames of 1/60 s make about 1.17 s, which passes the 1 s wait with room for rounding.
    for (int i = 0; i < 70; ++i) scene.Frame(1.0 / 60);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

// Lives as a local inside the routine. A stopped routine does not reach its end, so the destructor
// runs only when the coroutine frame is destroyed: 0 would mean a leaked frame.
struct FreedCounter {
    int* freed;
    ~FreedCounter() { ++*freed; }
};

// Counts its steps; calls `stop` in its first step (early) or in its second.
engine::Routine StopsItself(int* steps, int* freed, bool early, std::function<void()> stop) {
    FreedCounter guard{freed};
    ++*steps;
    if (early) stop();
    co_await engine::WaitForNextFrame();
    ++*steps;
    if (!early) stop();
    ++*steps;  // the rest of the step that asked still runs
    co_await engine::WaitForNextFrame();
    ++*steps;  // never reached
}

TEST_F(BaseMonBehaviourTest, ARoutineStopsItselfByHandleNameOrIdAndEndsAfterThatStep) {
    // A late stop counts 1 in the first step and 2 in the second, because the code after stop()
    // still runs, giving 3. An early stop gives 1, since the next increment lies behind the first
    // co_await.
    struct Case {
        const char* what;
        bool early;
        int steps;
    } cases[] = {{"handle", false, 3}, {"name", false, 3}, {"routine id", false, 3}, {"name, first step", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int steps = 0, freed = 0;
        engine::RoutineHandle handle;
        uintptr_t id = 0;
        std::string what = c.what;
        // Captures by reference, so id and handle can be filled in after the lambda is made. The
        // handle is assigned only when Coroutine() returns, after the first step has run, so
        // stopping by handle is tested with a late stop.
        auto stop = [&] {
            if (what == "handle")
                CoDelegator::StopCoroutineEx(handle);
            else if (what == "routine id")
                CoDelegator::StopCoroutineEx(id);
            else
                CoDelegator::StopCoroutineEx(std::string("self"));
        };
        engine::Routine r = StopsItself(&steps, &freed, c.early, stop);
        // Read before the move below, because r gives up the routine there.
        id = r.id();
        handle = CoDelegator::Coroutine(std::move(r), "self");
        EXPECT_EQ(static_cast<bool>(handle), !c.early) << "a routine that stopped in its first step is not kept";
        for (int i = 0; i < 5; ++i) scene.Frame(1.0 / 60);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(freed, 1) << "the routine's frame is released";
        EXPECT_EQ(scene.routines().Count(), 0);
    }
}

}  // namespace

// Behaviours the frame walk keeps stepping and ones it may leave out: an
// Update that only forwards to an OnUpdate nobody overrides does nothing.
class Quiet : public BaseMonBehaviour {
    GW_COMPONENT(Quiet)
};
class StartsOnce : public BaseMonBehaviour {
    GW_COMPONENT(StartsOnce)
public:
    int starts = 0;
    void Start() override { ++starts; }
};
class TicksOwnUpdate : public BaseMonBehaviour {
    GW_COMPONENT(TicksOwnUpdate)
public:
    int ticks = 0;
    // Forwards to the base Update after counting, so this override does work of its own even
    // though nobody overrides OnUpdate.
    void Update() override {
        ++ticks;
        BaseMonBehaviour::Update();
    }
};
// Defines no hook itself, which checks that an OnUpdate overridden in an intermediate base class
// still counts.
class InheritsOnUpdate : public Clicker {
    GW_COMPONENT(InheritsOnUpdate)
};

TEST_F(BaseMonBehaviourTest, FrameWalkLeavesOutBehavioursWhoseUpdateForwardsToNothing) {
    using C = engine::Component;
    struct Case {
        const char* what;
        unsigned (*steps)();
        unsigned expected;
    };
    // Each lambda builds its behaviour as a temporary that is attached to no scene object, so the
    // expected steps follow from the class alone.
    const Case cases[] = {
        {"neither hook", [] { return Quiet().FrameSteps(); }, 0u},
        {"Start only", [] { return StartsOnce().FrameSteps(); }, unsigned{C::kStartStep}},
        {"own Update", [] { return TicksOwnUpdate().FrameSteps(); }, unsigned{C::kUpdateStep}},
        {"own OnUpdate", [] { return Clicker().FrameSteps(); }, unsigned{C::kUpdateStep}},
        {"inherited OnUpdate", [] { return InheritsOnUpdate().FrameSteps(); }, unsigned{C::kUpdateStep}},
        {"a manager", [] { return Manager().FrameSteps(); }, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(c.steps(), c.expected) << c.what;
}

TEST_F(BaseMonBehaviourTest, AStartOnlyBehaviourStartsOnceBeforeTheFirstFrameItIsActiveIn) {
    // Started once, whether it waits inactive or disabled first, goes away
    // and comes back, or is joined by one that updates.
    auto* host = scene.CreateObject("host");
    auto* first = host->AddComponent<StartsOnce>();
    auto* ticker = host->AddComponent<TicksOwnUpdate>();
    auto* later = scene.CreateObject("later");
    later->SetActive(false);
    auto* waiting = later->AddComponent<StartsOnce>();
    auto* disabled = host->AddComponent<StartsOnce>();
    disabled->SetEnabled(false);
    // Only first is both active and enabled here; waiting sits on an inactive object and disabled
    // is switched off itself, so neither may start yet.
    scene.Frame(0.1);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(waiting->starts, 0);
    EXPECT_EQ(disabled->starts, 0);
    scene.Frame(0.1);
    host->SetActive(false);
    scene.Frame(0.1);
    host->SetActive(true);
    later->SetActive(true);
    scene.Frame(0.1);
    // The host went inactive and came back, which must not start this one a second time.
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(waiting->starts, 1);
    disabled->SetEnabled(true);
    scene.Frame(0.1);
    scene.Frame(0.1);
    EXPECT_EQ(disabled->starts, 1);
    EXPECT_EQ(waiting->starts, 1);
    // Six frames run in all and the host is inactive during the third, which leaves 5.
    EXPECT_EQ(ticker->ticks, 5);  // every frame its object was active
}
