/*
 * Follows the flying bonus from its launch to its payout. The timer in FlyGoldMgr holds the type
 * and reward, an event starts the icon on the main screen, and a tap on the icon opens the popup,
 * which pays once its ad completes. The timer's isFly flag spans the whole path: it stays set
 * while the icon is out or the popup is open, and is cleared by the finished exit or by the
 * popup's closing. Tests therefore launch first, tap the icon next and only then fetch the popup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SideScreenFixture.h"
#include "core/EventManager.h"
#include "core/General.h"
#include "core/UpgradeConfig.h"
#include "economy/FlyGoldMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "flow/AdManager.h"
#include "screens/FlyReward.h"
#include "screens/UIFlyReward.h"
#include "screens/UIMain.h"

namespace side_screens {
namespace {

class FlyRewardTest : public SideScreenFixture {
protected:
    // The main screen with its flying icon; a flight of `type` decided by the timer.
    FlyReward* Launch(FlyRewardType type, double reward = 0) {
        // The icon belongs to the main screen, so the form must be shown before the event is sent.
        UIMain* main = UI::Instance().ShowForm<UIMain>();
        EXPECT_NE(main, nullptr);
        if (!main || !main->flyReward) return nullptr;
        FlyGoldMgr& timer = FlyGoldMgr::Instance();
        // The timer's decision is filled in by hand. It must be complete before the event, which
        // starts the flight.
        timer.isFly = true;
        timer.currentType = type;
        timer.reward = reward;
        EventManager::Instance().EmitEvent(EventEnum::FlyReward);
        return main->flyReward->GetComponent<FlyReward>();
    }
    // The icon is switched off and not destroyed when a flight ends, so its active state tells
    // whether it is out.
    static bool Flying(FlyReward* fly) { return fly->gameObject()->activeSelf(); }
    static engine::Vec3 Pos(FlyReward* fly) { return fly->transform()->localPosition; }
};

TEST_F(FlyRewardTest, AnUntappedFlightDriftsThenLeavesAfterThirtySecondsAndFreesTheTimer) {
    Start();
    FlyReward* fly = Launch(FlyRewardType::Coin, 600);
    ASSERT_NE(fly, nullptr);
    ASSERT_TRUE(Flying(fly));
    EXPECT_TRUE(fly->nd_Coin->activeSelf());
    EXPECT_FALSE(fly->nd_Boost->activeSelf());
    EXPECT_FALSE(fly->nd_AutoCoin->activeSelf());
    const engine::Vec3 spawn = fly->spawnPos;
    EXPECT_FLOAT_EQ(Pos(fly).x, spawn.x);

    // Read before the entry ends: afterwards repePos already holds the target of the next drift.
    const engine::Vec3 first = fly->repePos;
    Run(2.02f);  // the entry: onto the first waypoint, as listed
    EXPECT_NEAR(Pos(fly).x, first.x, 2.f);
    EXPECT_NEAR(Pos(fly).y, first.y, 2.f);
    const engine::Vec3 second = fly->repePos;
    EXPECT_FALSE(second.x == first.x && second.y == first.y) << "never the same waypoint twice";
    Run(4.02f);  // the first drift ends on its waypoint with x mirrored
    EXPECT_NEAR(Pos(fly).x, -second.x, 0.5f);
    EXPECT_NEAR(Pos(fly).y, second.y, 0.5f);
    // Three seconds of rest and four of drift. The mirroring alternates, so this time x is
    // compared without a change of sign.
    Run(3.0f + 4.0f);  // a rest, then the second drift: x as listed
    EXPECT_NEAR(Pos(fly).x, fly->repePos.x, 0.5f);
    EXPECT_NEAR(Pos(fly).y, fly->repePos.y, 0.5f);
    EXPECT_FALSE(fly->isRecycle);

    // About 13.03 s have been run so far. These 17.05 s bring the total to about 30.08 s, just
    // past the limit of 30.
    Run(30.f - 13.05f + 0.1f);
    EXPECT_TRUE(fly->isRecycle);
    EXPECT_TRUE(FlyGoldMgr::Instance().isFly) << "still out while it leaves";
    Run(2.1f);
    EXPECT_FALSE(Flying(fly));
    EXPECT_EQ(fly->currentType, FlyRewardType::None);
    EXPECT_FALSE(FlyGoldMgr::Instance().isFly);
    EXPECT_NEAR(std::fabs(Pos(fly).x), spawn.x, 0.5f) << "out at the spawn point, on the side of the last drift";
    EXPECT_FALSE(UI::Instance().IsShowing(UIFlyReward::getPath()));
}

TEST_F(FlyRewardTest, ATapWhileLeavingStillOpensThePopupOnce) {
    Start();
    FlyReward* fly = Launch(FlyRewardType::Boost);
    ASSERT_NE(fly, nullptr);
    // The exit starts at 30 s and takes about two more, so 31 s falls in the middle of it.
    Run(31.f);
    ASSERT_TRUE(fly->isRecycle);
    ASSERT_TRUE(Tap(fly, "Button"));
    // Calls the handler directly, because Tap goes through the button and would not reach it on a
    // hidden icon.
    fly->OnClick("Button");  // a second tap finds the icon gone
    EXPECT_FALSE(Flying(fly));
    EXPECT_TRUE(UI::Instance().IsShowing(UIFlyReward::getPath()));
    EXPECT_TRUE(FlyGoldMgr::Instance().isFly) << "the popup clears it when it closes";
    // Longer than the rest of the exit. Had the exit gone on, its end would have cleared the flag
    // under the open popup.
    Run(3.f);
    EXPECT_TRUE(FlyGoldMgr::Instance().isFly) << "the stopped exit never completes";
    UI::Instance().CloseForm<UIFlyReward>();
    Run(0.4f);
    EXPECT_FALSE(FlyGoldMgr::Instance().isFly);
}

TEST_F(FlyRewardTest, MovePathRaisesTheStartAndEndsExactly) {
    // The middle points get random offsets, so a fixed seed keeps the path the same on every run.
    engine::Random::Seed(5);
    const auto p = FlyReward::GetMovePath({10.f, 100.f, 0.f}, {60.f, 20.f, 99.f}, 5);
    ASSERT_EQ(p.size(), 5u);
    // The start is lifted by 20, from 100 to 120, and the middle points are measured from that
    // height.
    EXPECT_FLOAT_EQ(p[0].y, 120.f);
    EXPECT_FLOAT_EQ(p[0].x, 10.f);
    for (int i = 1; i < 4; ++i) {
        // Steps are the full distance over the number of points: (60 - 10) / 5 = 10. That gives
        // 20, 30 and 40, and the last stretch to 60 is twice as long.
        EXPECT_FLOAT_EQ(p[i].x, 10.f + 10.f * i);
        EXPECT_FLOAT_EQ(p[i].z, FlyReward::Z_POS);
        const float off = p[i].y - 120.f;
        // Odd points lie above the raised line and even ones below it, by 0.05 to 0.15. The 1e-4
        // only allows for float rounding.
        if (i % 2 == 1) {
            EXPECT_GE(off, 0.05f - 1e-4f);
            EXPECT_LE(off, 0.15f + 1e-4f);
        } else {
            EXPECT_LE(off, -0.05f + 1e-4f);
            EXPECT_GE(off, -0.15f - 1e-4f);
        }
    }
    // Compared exactly, as the end point must be the given target and not a computed step.
    EXPECT_EQ(p[4].x, 60.f);
    EXPECT_EQ(p[4].y, 20.f);
}

// What the popup must show for one type of reward. The button and picture named here must be
// visible and the other two of each hidden.
struct KindCase {
    FlyRewardType type;
    const char* title;
    const char* reward;
    const char* desc;
    const char* button;
    const char* picture;
};

class UIFlyRewardKindTest : public FlyRewardTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UIFlyRewardKindTest, ShowsTheKindsPictureButtonAndTexts) {
    const KindCase& c = GetParam();
    General* g = ConfigManager::Instance().general();
    // 90 seconds appear in the text as 1 MIN, since only whole minutes are shown. 600 seconds
    // appear as 10 MIN, and the ratio 2 as X2.
    g->bootTimeSec = 90;
    g->autoCollectTimeSec = 600;
    g->speedUpRatio = 2.f;
    Start();
    // Every kind gets the amount 1234, but only the coin kind shows it, shortened to 1.23K.
    FlyReward* fly = Launch(c.type, 1234);
    ASSERT_NE(fly, nullptr);
    ASSERT_TRUE(Tap(fly, "Button"));
    auto* form = UI::Instance().GetForm<UIFlyReward>(true);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lb_title->text(), c.title);
    EXPECT_EQ(form->lb_reward->text(), c.reward);
    EXPECT_EQ(form->lb_Desc->text(), c.desc);
    for (const char* b : {"btnCollect", "btnBoost", "btnAutoCollect"})
        EXPECT_EQ(Shown(form, b), std::string(b) == c.button) << b;
    for (const char* p : {"image_coin", "image_speed", "image_autoCollect"})
        EXPECT_EQ(Shown(form, p), std::string(p) == c.picture) << p;
    if (c.type == FlyRewardType::Boost) {
        EXPECT_EQ(form->lb_boost->text(), "Boost X2");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UIFlyRewardKindTest,
    ::testing::Values(KindCase{FlyRewardType::Boost, "Boost", "X2", "SPEED UP YOUR PRODUCTION FOR 1 MIN!", "btnBoost",
                               "image_speed"},
                      KindCase{FlyRewardType::AutoCollect, "Auto Collect", "",
                               "AUTO COLLECT IN ALL FACTORIES FOR 10 MIN!", "btnAutoCollect", "image_autoCollect"},
                      KindCase{FlyRewardType::Coin, "Free Cash", "1.23K", "Free Cash", "btnCollect", "image_coin"}));

// The clock counts in units of 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

TEST_F(FlyRewardTest, BoostThroughTheAdLastsItsTimePlusTheResearchBonusOnce) {
    ConfigManager::Instance().general()->bootTimeSec = 90;
    Start();
    UpgradeInfo* r = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeInfo::GetSaveKey(UpgradeType::SpeedTime, 0));
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->ConfigInfo(), nullptr);
    // ConfigInfo hands out a const pointer into the loaded table, so the test casts to fix the
    // profit per level. The next test's SetUp loads the tables again.
    const_cast<UpgradeConfigInfo*>(r->ConfigInfo())->Profit = 1.f;
    // Level 2 with a profit of 1 is worth two minutes, or 120 seconds, on top of the 90 set above:
    // 210 in the check below.
    r->SetLevel(2);
    FlyReward* fly = Launch(FlyRewardType::Boost);
    ASSERT_TRUE(Tap(fly, "Button"));
    auto* form = UI::Instance().GetForm<UIFlyReward>(true);
    ads_.SetReady(true);
    // No frame is run between this reading and the payout, so the end time can be compared to the
    // tick.
    const int64_t now = clock_.NowTicks();

    ASSERT_TRUE(Tap(form, "btnBoost"));
    form->OnClick("btnBoost");  // tapped twice while the ad plays
    EXPECT_EQ(ads_.shownCount(), 1);
    EXPECT_EQ(ads_.lastPlacement(), "FlyBoost");
    // Showing the ad grants nothing yet: the boost starts only when the ad completes.
    EXPECT_FALSE(FactoryMgr::Instance().IsSpeedUpRunning());
    ASSERT_TRUE(ads_.Complete());
    // The answer is sent by hand a second time. If it paid again, the end time would lie beyond
    // now + 210 seconds.
    form->OnAdFinish(AdWatchType::FlyBoost);  // a late second answer
    EXPECT_EQ(FactoryMgr::Instance().SpeedUpEndTime(), now + 210 * kTicksPerSecond);
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIFlyReward::getPath()));
    EXPECT_FALSE(FlyGoldMgr::Instance().isFly);
}

TEST_F(FlyRewardTest, CoinPaysTheAmountDecidedAtTheFlight) {
    Start();
    // With workshops open the factories produce, yet the payout must stay the 777 fixed at launch
    // and not follow production.
    OpenWorkShops(2);
    FlyReward* fly = Launch(FlyRewardType::Coin, 777);
    ASSERT_TRUE(Tap(fly, "Button"));
    auto* form = UI::Instance().GetForm<UIFlyReward>(true);
    EXPECT_EQ(form->lb_reward->text(), "777");
    ads_.SetReady(true);
    const double gold = Player().Gold();
    ASSERT_TRUE(Tap(form, "btnCollect"));
    ASSERT_TRUE(ads_.Complete());
    EXPECT_DOUBLE_EQ(Player().Gold() - gold, 777);
}

TEST_F(FlyRewardTest, AutoCollectAddsItsMinutes) {
    ConfigManager::Instance().general()->autoCollectTimeSec = 600;
    Start();
    FlyReward* fly = Launch(FlyRewardType::AutoCollect);
    ASSERT_TRUE(Tap(fly, "Button"));
    auto* form = UI::Instance().GetForm<UIFlyReward>(true);
    ads_.SetReady(true);
    const int64_t now = clock_.NowTicks();
    ASSERT_TRUE(Tap(form, "btnAutoCollect"));
    ASSERT_TRUE(ads_.Complete());
    EXPECT_EQ(ads_.lastPlacement(), "FlyAutoCollect");
    // The research bonus comes from the popup's own function, so the expected time follows the
    // table and the current level instead of a fixed number.
    EXPECT_EQ(FactoryMgr::Instance().AutoCollectEndTime(),
              now + (600 + UIFlyReward::ResearchBonusSeconds(UpgradeType::AutoCollectTime)) * kTicksPerSecond);
}

TEST_F(FlyRewardTest, AMissingOrFailedAdPaysNothingSaysSoAndKeepsThePopup) {
    Start();
    FlyReward* fly = Launch(FlyRewardType::Coin, 500);
    ASSERT_TRUE(Tap(fly, "Button"));
    auto* form = UI::Instance().GetForm<UIFlyReward>(true);
    const double gold = Player().Gold();

    // Two ways to get no ad: first none is ready and only a toast appears, then one is shown but
    // fails. The same popup must accept the second tap.
    ads_.SetReady(false);
    ASSERT_TRUE(Tap(form, "btnCollect"));
    Run(0.1f);
    EXPECT_EQ(Toast(), "Please Wait,AD not ready");
    ads_.SetReady(true);
    ASSERT_TRUE(Tap(form, "btnCollect"));
    ASSERT_TRUE(ads_.Fail());
    Run(0.1f);
    EXPECT_EQ(Toast(), AdManager::kFailedMessage);
    // Exact comparison is right here, because nothing may have been added at all.
    EXPECT_EQ(Player().Gold(), gold);
    EXPECT_TRUE(UI::Instance().IsShowing(UIFlyReward::getPath()));
    // The open popup still holds the flight, so no new one can start until it closes.
    EXPECT_TRUE(FlyGoldMgr::Instance().isFly);

    // Closed without the ad: the bonus is gone and the next flight can come.
    ASSERT_TRUE(Tap(form, "btnClose"));
    Run(0.4f);
    EXPECT_EQ(Player().Gold(), gold);
    EXPECT_FALSE(FlyGoldMgr::Instance().isFly);
}

}  // namespace
}  // namespace side_screens
