/*
 * Steps the flying-reward timer by hand and checks when a reward comes out, which kinds can be
 * drawn and how much gold it carries. The tests unlock a workshop first, because the timer stands
 * still until then, and Play then runs the manager's update for a number of equal frames. Clearing
 * isFly stands for the reward leaving and lets the timer run again. Boosts running in FactoryMgr
 * narrow the draw, and a research level raises the worth of the coin.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "RewardsFixture.h"
#include "economy/FlyGoldMgr.h"
#include "economy/UpgradeMgr.h"

namespace rewards_test {
namespace {

class FlyGoldTest : public RewardsFixture {
protected:
    static FlyGoldMgr& Fly() { return FlyGoldMgr::Instance(); }
    static void Play(int frames, float dt) {
        Frame(dt);
        for (int i = 0; i < frames; ++i) Fly().OnUpdate();
    }
    // One more flying reward, decided in a single long frame.
    static FlyRewardType Draw() {
        // While a reward is out the timer stays at zero, so the flag must be cleared first. One
        // frame as long as FlyItemTime is then enough, since reaching the limit exactly already
        // releases a reward.
        Fly().isFly = false;
        Play(1, Settings().FlyItemTime);
        EXPECT_TRUE(Fly().isFly);
        return Fly().currentType;
    }
};

TEST_F(FlyGoldTest, NothingFliesBeforeTheFirstWorkshopIsUnlocked) {
    StartGame();
    EventCounter flown(EventEnum::FlyReward);
    Play(1000, 0.5f);
    EXPECT_FALSE(Fly().isFly);
    // 1000 frames make 500 s, far past the limit. Time spent locked is not saved up, so the first
    // unlock starts a full wait.
    EXPECT_EQ(Fly().currentTime, 0.0f);
    EXPECT_EQ(flown.count, 0);
}

TEST_F(FlyGoldTest, ComesOutAfterItsTimeAndWaitsWhileOut) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    ASSERT_EQ(Settings().FlyItemTime, 90.0f);
    EventCounter flown(EventEnum::FlyReward);
    Play(179, 0.5f);
    EXPECT_FALSE(Fly().isFly);
    EXPECT_EQ(Fly().currentTime, 89.5f);
    Play(1, 0.5f);  // 90 s is not below 90
    EXPECT_TRUE(Fly().isFly);
    EXPECT_EQ(Fly().currentTime, 0.0f);
    EXPECT_EQ(flown.count, 1);

    Play(1000, 0.5f);
    EXPECT_EQ(Fly().currentTime, 0.0f);
    EXPECT_EQ(flown.count, 1);

    // The flying reward left: the timer starts over from nothing.
    Fly().isFly = false;
    Play(179, 0.5f);
    EXPECT_EQ(flown.count, 1);
    Play(1, 0.5f);
    EXPECT_EQ(flown.count, 2);
}

TEST_F(FlyGoldTest, RunningBoostsAreNotOfferedAgain) {
    struct Case {
        bool autoCollect;
        bool speedUp;
        std::set<FlyRewardType> offered;
    };
    const Case cases[] = {
        {false, false, {FlyRewardType::AutoCollect, FlyRewardType::Coin, FlyRewardType::Boost}},
        {true, false, {FlyRewardType::Coin, FlyRewardType::Boost}},
        {false, true, {FlyRewardType::AutoCollect, FlyRewardType::Coin}},
        {true, true, {FlyRewardType::Coin}},
    };
    for (const Case& c : cases) {
        // An empty store keeps the unlock and boosts of the previous case out of this one.
        store_.DeleteAll();
        Restart();
        Shop(1, 1).SetIsUnlock(true);
        if (c.autoCollect) FactoryMgr::Instance().AddAutoCollectTime(600);
        if (c.speedUp) FactoryMgr::Instance().AddSpeedUpEndTime(600);
        std::map<FlyRewardType, int> counts;
        const int draws = 900;
        // With three kinds each is expected 300 times in 900 draws, and the tolerance of 0.06
        // accepts 246 to 354.
        for (int i = 0; i < draws; ++i) ++counts[Draw()];
        std::set<FlyRewardType> seen;
        for (const auto& [type, count] : counts) {
            seen.insert(type);
            EXPECT_NEAR(count / static_cast<double>(draws), 1.0 / c.offered.size(), 0.06) << EnumName(type);
        }
        // The loop above sees just the kinds that were drawn; comparing the sets also catches an
        // offered kind that never came.
        EXPECT_EQ(seen, c.offered) << "auto " << c.autoCollect << " speed " << c.speedUp;
    }
}

TEST_F(FlyGoldTest, BoostThatHasEndedIsOfferedAgain) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    FactoryMgr::Instance().AddAutoCollectTime(600);
    FactoryMgr::Instance().AddSpeedUpEndTime(600);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Draw(), FlyRewardType::Coin);
    // The 50 draws took 4500 s of frame time without ending the 600 s boosts, because those end by
    // the wall clock, which moves here.
    clock_.AdvanceSeconds(601);
    std::set<FlyRewardType> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Draw());
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(FlyGoldTest, CoinIsWorthSecondsOfProductionRaisedByResearch) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    // Both boosts run, so the coin is the one kind left; the speed-up doubles the rate.
    FactoryMgr::Instance().AddAutoCollectTime(3600);
    FactoryMgr::Instance().AddSpeedUpEndTime(3600);
    ASSERT_EQ(Factory(1).GetAllWorkSpeed(), 20.0);
    ASSERT_EQ(Settings().FlyGoldTime, 60);
    UpgradeInfo* freeGold = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::FreeGold, 0);
    ASSERT_NE(freeGold, nullptr);
    struct Case {
        int level;  // 0.5 minutes per level
        double reward;
    };
    // Level 1 adds 30 s to the base of 60 s, so the coin pays 20 x 90 = 1800; level 3 adds 90 s
    // and pays 3000.
    for (const Case c : {Case{0, 20.0 * 60}, Case{1, 20.0 * 90}, Case{3, 20.0 * 150}}) {
        freeGold->SetLevel(c.level);
        ASSERT_EQ(Draw(), FlyRewardType::Coin);
        EXPECT_EQ(Fly().reward, c.reward) << "level " << c.level;
    }
}

TEST_F(FlyGoldTest, OnlyTheCoinCarriesGold) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    std::set<FlyRewardType> seen;
    for (int i = 0; i < 200; ++i) {
        const FlyRewardType type = Draw();
        seen.insert(type);
        // Without boosts the coin pays 10 gold x 60 s. The kinds come mixed, so a zero for the
        // others also shows that no earlier coin's amount is left behind.
        if (type == FlyRewardType::Coin)
            EXPECT_EQ(Fly().reward, 600.0);
        else
            EXPECT_EQ(Fly().reward, 0.0) << EnumName(type);
    }
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace rewards_test
