#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "core/CoDelegator.h"
#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/TaskManager.h"
#include "economy/TaskInfo.h"
#include "economy/FlyGoldMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/GiftMgr.h"
#include "economy/WorkShop.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "flow/GameManager.h"
#include "flow/GameStateMgr.h"

namespace {

// The whole start-up on the fixture tables, with a manual wall clock.
class GameManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Clock::Use(&clock);
        engine::Application::quitRequested = false;
        gm = scene->CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        FlowTest::TearDown();
        engine::Clock::Use(nullptr);
        engine::Application::quitRequested = false;
    }
    GameState State() const { return GameStateMgr::Instance().curState; }
    WorkShop* FirstWorkShop() { return FactoryMgr::Instance().GetFactoryInfo(1)->GetWorkShop(1); }
    // The form manager plugs itself in as the opener; take the requests back.
    void WatchForms() {
        FormGate::SetOpener([this](const std::string& path, const FormArgs&) { messages.push_back(path); });
    }

    engine::ManualClock clock;
    GameManager* gm = nullptr;
};

TEST_F(GameManagerTest, FreshStartReachesBattleOneSecondAfterTheFirstFrame) {
    Frames(1);
    EXPECT_EQ(State(), GameState::Loading);
    EXPECT_TRUE(engine::Application::screenNeverSleep);
    EXPECT_NE(gm->gameObject()->GetComponent<CoDelegator>(), nullptr);
    EXPECT_TRUE(gm->gameObject()->persistent);
    Frames(59);  // one second of game time after the first frame is frame 61
    EXPECT_EQ(State(), GameState::Loading);
    Frames(1);
    EXPECT_EQ(State(), GameState::Battle);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Main);
}

TEST_F(GameManagerTest, ModelIsTickedOnlyInBattle) {
    Frames(1);
    ASSERT_NE(FirstWorkShop(), nullptr);
    FirstWorkShop()->SetIsUnlock(true);
    Frames(49);
    EXPECT_EQ(FirstWorkShop()->CurrentGold(), 0.0) << "no production before Battle";
    Frames(11);
    ASSERT_EQ(State(), GameState::Battle);
    Seconds(30);
    EXPECT_GT(FirstWorkShop()->CurrentGold(), 0.0);
}

TEST_F(GameManagerTest, BackgroundPausesAndALongStayChecksOfflineEarnings) {
    Frames(61);
    ASSERT_EQ(State(), GameState::Battle);
    FirstWorkShop()->SetIsUnlock(true);
    Seconds(5);
    struct Case {
        double awaySeconds;
        bool offlineShown;
    };
    for (const Case c : {Case{60.0, false}, Case{61.0, true}}) {
        WatchForms();
        messages.clear();
        scene->SetApplicationPaused(true);
        EXPECT_TRUE(GameManager::isPause);
        EXPECT_EQ(engine::Time::timeScale, 0.f);
        double goldBefore = FirstWorkShop()->CurrentGold();
        Frames(30);
        EXPECT_EQ(FirstWorkShop()->CurrentGold(), goldBefore) << "nothing runs in the background";
        clock.AdvanceSeconds(c.awaySeconds);
        scene->SetApplicationPaused(false);
        EXPECT_FALSE(GameManager::isPause);
        EXPECT_EQ(engine::Time::timeScale, 1.f);
        int shown = static_cast<int>(std::count(messages.begin(), messages.end(), "UI/UIOffline"));
        EXPECT_EQ(shown, c.offlineShown ? 1 : 0) << "away " << c.awaySeconds << " s";
        Frames(10);
    }
    EXPECT_EQ(log.Count("切换后台"), 2);
    EXPECT_EQ(log.Count("切换前台"), 2);
}

TEST_F(GameManagerTest, SwitchingToTheCurrentStateChangesNothing) {
    int builds = 0;
    FactoryMgr::Instance().SetFactoryBuilder([&](FactoryInfo&) { ++builds; });
    Frames(61);
    ASSERT_EQ(State(), GameState::Battle);
    int builtAtStart = builds;
    GameStateMgr::Instance().SwitchState(GameState::Battle);
    EXPECT_EQ(builds, builtAtStart) << "factories are not built twice";
    EXPECT_EQ(log.Count("当前游戏状态state:Battle已经是这个状态不需要替换"), 1);
    EXPECT_EQ(GameStateMgr::Instance().preState, GameState::Main);
}

TEST_F(GameManagerTest, UndefinedStateIsAnError) {
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(42));
    EXPECT_EQ(log.Count("位置状态:42"), 1);
}

TEST_F(GameManagerTest, BrokenTablesStopTheStartUp) {
    engine::Resources::SetRoot("/nonexistent-gildworks-assets");
    Frames(120);
    EXPECT_TRUE(gm->startFailed);
    EXPECT_TRUE(engine::Application::quitRequested);
    EXPECT_NE(State(), GameState::Battle);
}

// One frame of play ticks the factories, then the gift queue, then the
// flying reward, then the loop task: a frame in which all four have
// something to do shows their announcements in that order.
TEST_F(GameManagerTest, OneFrameTicksFactoriesGiftsFlyingRewardAndTasksInThisOrder) {
    Frames(61);
    ASSERT_EQ(State(), GameState::Battle);
    FirstWorkShop()->SetIsUnlock(true);
    TaskInfo& loop = *TaskManager::Instance().LoopTask;
    ASSERT_EQ(loop.TaskType(), "PlayerGame");
    // Find the frames between two counted seconds of play.
    auto framesToNextSecond = [&] {
        const double start = loop.CurrentValue();
        int n = 0;
        while (loop.CurrentValue() == start && n < 200) {
            Frames(1);
            ++n;
        }
        return n;
    };
    framesToNextSecond();
    const int perSecond = framesToNextSecond();
    ASSERT_GT(perSecond, 50);
    Frames(perSecond - 1);  // the next frame counts a second of play

    // Shared with the handlers, which outlive this body until the bus goes.
    auto seen = std::make_shared<std::vector<std::string>>();
    auto watch = [&](EventEnum e, const char* name) {
        EventManager::Instance().RegisterEvent(e, EventManager::MakeHandler(seen.get(), static_cast<uintptr_t>(e),
                                                                            [seen, name] { seen->push_back(name); }));
    };
    watch(EventEnum::RefreshTip, "gift");
    watch(EventEnum::FlyReward, "flying");
    watch(EventEnum::TaskFinish, "task");
    EventManager::Instance().RegisterEvent<int>(
        EventEnum::WorkShopUnlock,
        EventManager::MakeHandler<int>(seen.get(), 1, [seen](const int&) { seen->push_back("workshop"); }));
    WorkShop* second = FactoryMgr::Instance().GetFactoryInfo(1)->GetWorkShop(2);
    ASSERT_NE(second, nullptr);
    second->SetWaitUnlock(true);
    second->SetEndUnlockTime(engine::Clock::Now());
    GiftMgr::Instance().currentGiftTime = GiftMgr::maxCreateGiftTime;
    FlyGoldMgr::Instance().currentTime = ConfigManager::Instance().general()->FlyItemTime - 0.001f;
    loop.SetCurrentValue(loop.TargetValue() - 1);
    seen->clear();

    Frames(1);
    // The task manager hears the unlock before this test does (it subscribed
    // first) and announces the workshop task; the loop task's own second of
    // play comes last.
    EXPECT_EQ(*seen, (std::vector<std::string>{"task", "workshop", "gift", "flying", "task"}));
    EXPECT_TRUE(FlyGoldMgr::Instance().isFly);
    EXPECT_EQ(GiftMgr::Instance().giftList.size(), 1u);
    EXPECT_EQ(loop.CurrentValue(), loop.TargetValue());
}

}  // namespace
