#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "core/CoDelegator.h"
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

}  // namespace
