/*
 * Runs scene frames in which one piece of code throws and checks that the error is logged and
 * handed to the notifier while the rest of the frame goes on. The code that throws is a component
 * step, a scene hook or a click listener. Thrower fails in the step named by a static string,
 * Counter shows whether other objects still got their updates, and the fixture counts Commit
 * phases and collects notices. Each test sets up its scene, starts a LogCapture, runs frames and
 * then compares these records.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/FrameGuard.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// Throws from the one step it is told to.
class Thrower : public Component {
    GW_COMPONENT(Thrower)
public:
    // Shared by all Throwers, and set before the component is added so that even Awake finds it.
    // TearDown clears it, which keeps one test's failing step out of the next.
    static inline std::string failIn;
    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override { Maybe("Start"); }
    void Update() override { Maybe("Update"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void OnApplicationPause(bool) override { Maybe("OnApplicationPause"); }

private:
    // The text becomes, for example, "broken Update", which the tests look for in both the log
    // line and the notice.
    void Maybe(const char* step) {
        if (failIn == step) throw std::runtime_error(std::string("broken ") + step);
    }
};

class Counter : public Component {
    GW_COMPONENT(Counter)
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class FrameGuardTest : public uitest::UiFixture {
protected:
    // The notifier and the hook both capture this fixture, so TearDown has to take the notifier
    // away before the fixture is gone.
    void SetUp() override {
        uitest::UiFixture::SetUp();
        FrameGuard::SetNotifier([this](const std::string& m) { notices.push_back(m); });
        commitHook = scene.AddHook(FramePhase::Commit, [this] { ++commits; });
    }
    void TearDown() override {
        FrameGuard::SetNotifier(nullptr);
        Thrower::failIn.clear();
        uitest::UiFixture::TearDown();
    }
    int commits = 0;
    int commitHook = 0;
    std::vector<std::string> notices;
};

// Every lifecycle step of a component: an error in it is logged with the
// class and the object, reported once, and the frame still reaches the
// objects after it and the commit.
TEST_F(FrameGuardTest, AnErrorInAnyStepIsReportedAndTheFrameGoesOn) {
    for (const char* step : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy", "OnApplicationPause"}) {
        SCOPED_TRACE(step);
        Thrower::failIn = step;
        notices.clear();
        // The scene and the commit count carry over from one step to the next, so each round
        // compares with its own starting value.
        const int commitsBefore = commits;
        LogCapture log;

        // The failing object is created ahead of the counter, so an error that ended the update
        // pass would leave the counter short.
        GameObject* bad = scene.CreateObject("Broken");
        bad->AddComponent<Thrower>();
        auto* after = scene.CreateObject("After")->AddComponent<Counter>();
        Frame();
        scene.SetApplicationPaused(true);
        scene.SetApplicationPaused(false);
        // Being inactive in the second frame, the object does not update again, so a failing
        // Update is still reported once.
        bad->SetActive(false);
        GameObject::Destroy(bad);
        Frame();

        EXPECT_EQ(after->updates, 2);
        EXPECT_EQ(commits, commitsBefore + 2);
        // An error must not leave the scene believing that it is still inside a frame.
        EXPECT_FALSE(scene.inFrame());
        // OnApplicationPause runs for both the pause and the resume.
        const size_t expected = std::string(step) == "OnApplicationPause" ? 2u : 1u;
        ASSERT_EQ(log.Errors().size(), expected) << ::testing::PrintToString(log.Errors());
        const std::string line = log.Errors()[0];
        // A result of 0 from rfind with position 0 means the line starts with this text.
        EXPECT_EQ(line.rfind("[Thrower],[Broken]:发送错误:", 0), 0u) << line;
        EXPECT_NE(line.find(std::string("broken ") + step), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("(in ") + step + ")"), std::string::npos) << line;
        ASSERT_EQ(notices.size(), expected);
        // The notice carries the bare message, without the class, object and step that the log
        // line has.
        EXPECT_EQ(notices[0], std::string("游戏发生错误:broken ") + step);
        GameObject::Destroy(after->gameObject());
    }
}

// A failing update is reported every frame it fails, and only that update misses.
TEST_F(FrameGuardTest, AnUpdateThatFailsEveryFrameDoesNotStopTheOthers) {
    Thrower::failIn = "Update";
    auto* before = scene.CreateObject("Before")->AddComponent<Counter>();
    scene.CreateObject("Broken")->AddComponent<Thrower>();
    auto* after = scene.CreateObject("After")->AddComponent<Counter>();
    LogCapture log;
    // Five frames give five errors and five notices: a repeated error is not folded into one.
    Frame(5);
    EXPECT_EQ(before->updates, 5);
    EXPECT_EQ(after->updates, 5);
    EXPECT_EQ(log.Errors().size(), 5u);
    EXPECT_EQ(notices.size(), 5u);
    EXPECT_EQ(commits, 5);
}

TEST_F(FrameGuardTest, AFailingHookDoesNotStopTheOtherHooksOfItsPhase) {
    int later = 0;
    // Registered ahead of the counting hook in the same phase. Its log line names the scene
    // instead of a component, and puts the exception type before the message.
    scene.AddHook(FramePhase::Tweens, [] { throw std::logic_error("tween callback"); });
    scene.AddHook(FramePhase::Tweens, [&later] { ++later; });
    LogCapture log;
    Frame(2);
    EXPECT_EQ(later, 2);
    EXPECT_EQ(commits, 2);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("[Scene]:发送错误:std.logic_error: tween callback"), std::string::npos)
        << log.Errors()[0];
}

// A click listener that throws, reached through the event system: the
// button's other listeners still hear the click and the frame completes.
TEST_F(FrameGuardTest, AFailingClickListenerIsReportedAndTheOthersStillRun) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton("btnPay", canvas, {200, 100}, {0, 0}, clicks);
    // Added before the listener that counts laterClicks, so that one runs only if the error is
    // contained per listener.
    button->onClick->AddListener([] { throw std::runtime_error("listener failed"); });
    int laterClicks = 0;
    button->onClick->AddListener([&laterClicks] { ++laterClicks; });
    auto* after = scene.CreateObject("After")->AddComponent<Counter>();

    LogCapture log;
    Tap(ScreenAt({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(laterClicks, 1);
    // Asks for more than 0 because the number of frames a Tap takes is not what is tested here.
    EXPECT_GT(after->updates, 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[engine.Button],[btnPay]:发送错误:", 0), 0u) << log.Errors()[0];
    EXPECT_EQ(notices, std::vector<std::string>{"游戏发生错误:listener failed"});

    // The same through Button::Click (the driver's tap).
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(laterClicks, 2);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(FrameGuardTest, ErrorsThatAreNotStandardExceptionsAreCaughtToo) {
    // An int has no what() to read, so the log and the notice fall back to "unknown error".
    scene.AddHook(FramePhase::Input, [] { throw 42; });
    LogCapture log;
    Frame();
    EXPECT_EQ(commits, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("unknown error"), std::string::npos);
    EXPECT_EQ(notices, std::vector<std::string>{"游戏发生错误:unknown error"});
}

}  // namespace
