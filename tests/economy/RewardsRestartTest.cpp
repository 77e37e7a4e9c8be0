/*
 * Plays a game on the fixture tables, restarts it on the same store and checks which progress
 * comes back and in what form. State passes from the managers into string and integer keys, is
 * dropped with the singletons in Restart(), and is read back when the managers start again. The
 * other tests look at the state dumps of the reward models and at the fixture accessors when no
 * model has been started. References taken from a manager belong to one run, so after a restart
 * the tests fetch the managers again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "engine/Format.h"

namespace rewards_test {
namespace {

class RewardsRestartTest : public RewardsFixture {};

// Plays a little of everything: research, achievements, the three tasks,
// gifts and the flying reward.
TEST_F(RewardsRestartTest, RestartRestoresWhatIsStoredAndNothingElse) {
    StartGame();
    UpgradeMgr& research = UpgradeMgr::Instance();
    research.GetUpgradeInfo(UpgradeType::ProductPrize, 1)->SetLevel(3);
    research.GetUpgradeInfo(UpgradeType::UpgradeCost, 0)->SetLevel(2);

    // These two unlocks bring the workshop task to its fresh target of 2. Without them the collect
    // further down would come too early and the task would stay on step 0.
    Shop(1, 1).SetIsUnlock(true);
    Shop(1, 2).SetIsUnlock(true);
    AchievementMgr& achievements = AchievementMgr::Instance();
    // One call moves both achievements of the table: 150 is stored for id 1 and for id 2. Id 1
    // needs 100, so it can be collected at once, while id 2 is left uncollected to give the
    // restart both cases.
    achievements.AddAchievementInfo(AchievementType::CollectionOil, 150, 1);
    achievements.GetAchievementInfoInfo(1)->GetRewardByID();

    TaskManager& tasks = TaskManager::Instance();
    tasks.NormalTask2->GetReward();  // two workshops: step 1 of the ladder
    // Progress is set straight to the target instead of playing 300 seconds. Collecting a finished
    // play-time task turns the loop task into the gold-spending kind.
    tasks.LoopTask->SetCurrentValue(tasks.LoopTask->TargetValue());
    tasks.LoopTask->GetReward();  // now spending
    ASSERT_EQ(tasks.LoopTask->TaskType(), "CostGold");
    // Spending arrives as a negative amount and counts as positive progress. The fraction is
    // deliberate: memory keeps 12.6, while the store gets a whole number, so the two sides of the
    // restart differ.
    PlayerManager::Instance().AddGold(-12.6, GoldChangeType::None);
    ASSERT_EQ(tasks.LoopTask->CurrentValue(), 12.6);

    // Plain copies are taken here because the task objects they come from do not outlive
    // Restart(). The difficulty is drawn at random on collecting, so it is read rather than
    // written as a constant.
    const double target = tasks.LoopTask->TargetValue();
    const int loopDifficulty = tasks.LoopTask->DifficultValue();
    const int diamonds = PlayerManager::Instance().Diamond();

    // Gifts and the flying reward keep nothing in the store.
    const std::size_t keys = store_.Count();
    // The frame time stays set until it is changed, so the loop feeds both managers 400 frames of
    // 0.5 s, 200 s in all. That is enough for two queued gifts and a flying reward.
    Frame(0.5f);
    for (int i = 0; i < 400; ++i) {
        GiftMgr::Instance().OnUpdate();
        FlyGoldMgr::Instance().OnUpdate();
    }
    ASSERT_EQ(GiftMgr::Instance().giftList.size(), 2u);
    ASSERT_TRUE(FlyGoldMgr::Instance().isFly);
    // The key count was taken after the collects and before these frames, so a key added by either
    // manager would show up here.
    EXPECT_EQ(store_.Count(), keys);

    // The keys, as the save format has them.
    struct IntKey {
        const char* key;
        int value;
    };
    // The default of -1 tells a missing key from a stored 0, which matters for the two task isGet
    // entries that must exist with the value 0.
    for (const IntKey k : {IntKey{"UpgradeInfo_ProductPrize_1_level", 3}, IntKey{"UpgradeInfo_UpgradeCost_0_level", 2},
                           IntKey{"AchievementInfo_1_currentValue", 150}, IntKey{"AchievementInfo_1_isGet", 1},
                           IntKey{"AchievementInfo_2_currentValue", 150}, IntKey{"TaskInfo_2_difficultValue", 1},
                           IntKey{"TaskInfo_2_isGet", 0}, IntKey{"TaskInfo_3_isGet", 0},
                           IntKey{"TaskInfo_3_difficultValue", loopDifficulty}})
        EXPECT_EQ(store_.GetInt(k.key, -1), k.value) << k.key;
    // The flag of an achievement is written when it is collected, so the uncollected second one
    // has progress in the store but no flag.
    EXPECT_FALSE(store_.HasKey("AchievementInfo_2_isGet"));
    EXPECT_EQ(store_.GetString("TaskInfo_3_TaskType", ""), "CostGold");
    // 12.6 is rounded to the nearest whole number, not cut to 12.
    EXPECT_EQ(store_.GetString("TaskInfo_3_currentValue", ""), "13");
    EXPECT_EQ(store_.GetString("TaskInfo_3_TargetValue", ""), engine::fmt::General(target));

    Restart();

    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::ProductPrize, 1)->Level(), 3);
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::UpgradeCost, 0)->Level(), 2);
    // Research that was never raised has to load as level 0, which shows that the stored levels do
    // not leak into other rows.
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::PipelineSpeed, 1)->Level(), 0);

    AchievementInfo* first = AchievementMgr::Instance().GetAchievementInfoInfo(1);
    AchievementInfo* second = AchievementMgr::Instance().GetAchievementInfoInfo(2);
    EXPECT_EQ(first->CurrentValue(), 150);
    EXPECT_TRUE(first->IsGet());
    EXPECT_EQ(second->CurrentValue(), 150);
    EXPECT_FALSE(second->IsGet());

    TaskManager& again = TaskManager::Instance();
    EXPECT_EQ(again.NormalTask2->DifficultValue(), 1);
    EXPECT_FALSE(again.NormalTask2->IsGet());
    EXPECT_EQ(again.NormalTask2->TargetValue(), 3);
    // Two workshops are still unlocked after the restart, one short of the new target of 3, so the
    // task is in progress and not ready.
    EXPECT_EQ(again.NormalTask2->CurrentValue(), 2);
    EXPECT_EQ(again.LoopTask->TaskType(), "CostGold");
    EXPECT_EQ(again.LoopTask->DifficultValue(), loopDifficulty);
    EXPECT_EQ(again.LoopTask->CurrentValue(), 13);  // stored as a whole number
    // The target travels through the store as decimal text, which may lose the last binary digits.
    // The comparison is therefore relative, at 1e-14 of the value.
    EXPECT_NEAR(again.LoopTask->TargetValue(), target, target * 1e-14);
    EXPECT_EQ(PlayerManager::Instance().Diamond(), diamonds);

    // A new launch: empty queue, first gift again, timers from nothing.
    EXPECT_TRUE(GiftMgr::Instance().giftList.empty());
    EXPECT_TRUE(GiftMgr::Instance().firstGift);
    EXPECT_EQ(GiftMgr::Instance().currentGiftTime, 0.0f);
    EXPECT_EQ(GiftMgr::Instance().currentGoldProductTime, 0.0f);
    EXPECT_FALSE(FlyGoldMgr::Instance().isFly);
    EXPECT_EQ(FlyGoldMgr::Instance().currentTime, 0.0f);
    EXPECT_EQ(FlyGoldMgr::Instance().currentType, FlyRewardType::None);
    EXPECT_EQ(FlyGoldMgr::Instance().reward, 0.0);
}

TEST_F(RewardsRestartTest, PartOfASecondOfPlayIsNotKept) {
    StartGame();
    Frame(0.9f);
    TaskManager::Instance().OnUpdate();
    Restart();
    // 0.9 s and 0.2 s together pass the 1.0 s limit, so a remainder carried over the restart would
    // count one second here. Progress of 0 shows that the new run gathers from nothing.
    Frame(0.2f);
    TaskManager::Instance().OnUpdate();
    EXPECT_EQ(TaskManager::Instance().LoopTask->CurrentValue(), 0);
    // Progress is stored when it changes, and no whole second was counted in either run.
    EXPECT_FALSE(store_.HasKey("TaskInfo_3_currentValue"));
}

TEST_F(RewardsRestartTest, DriverStateDescribesEveryRewardModel) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    GiftMgr::Instance().GetGift();
    FactoryMgr::Instance().AddAutoCollectTime(60);
    FactoryMgr::Instance().AddSpeedUpEndTime(60);
    // A single frame as long as the configured interval is enough to bring up the flying reward.
    Frame(Settings().FlyItemTime);
    FlyGoldMgr::Instance().OnUpdate();

    const nlohmann::json tasks = TaskManager::Instance().DumpState();
    // The sizes are asserted before indexing because operator[] on a const json array does not
    // check its range.
    ASSERT_EQ(tasks["tasks"].size(), 3u);
    EXPECT_EQ(tasks["tasks"][0]["kind"], "FactoryCount");
    EXPECT_EQ(tasks["tasks"][1]["kind"], "WorkShopCount");
    EXPECT_EQ(tasks["tasks"][2]["kind"], "PlayerGame");
    // The table gives minutes and the task holds seconds: 5 * 60 = 300.
    EXPECT_EQ(tasks["tasks"][2]["targetValue"], 300.0);
    EXPECT_EQ(tasks["tasks"][2]["reward"], 5);
    EXPECT_EQ(tasks["completeCount"], 0);

    const nlohmann::json achievements = AchievementMgr::Instance().DumpState();
    ASSERT_EQ(achievements["items"].size(), 2u);
    EXPECT_EQ(achievements["items"][0]["id"], 1);
    EXPECT_EQ(achievements["items"][0]["productValue"], 100);
    EXPECT_EQ(achievements["items"][0]["ready"], false);

    const nlohmann::json research = UpgradeMgr::Instance().DumpState();
    ASSERT_EQ(research.size(), UpgradeMgr::Instance().dict.size());
    // The key is a pattern whose last part is still open. With level filled in it becomes
    // UpgradeInfo_ProductPrize_1_level, the form found in the store.
    EXPECT_EQ(research[0]["key"], "UpgradeInfo_ProductPrize_1_{0}");
    EXPECT_EQ(research[0]["level"], 0);
    EXPECT_EQ(research[0]["grade"], "Common");
    EXPECT_NEAR(research[0]["cost"].get<double>(), 6880 * 0.9, 1e-3);

    const nlohmann::json gifts = GiftMgr::Instance().DumpState();
    ASSERT_EQ(gifts["gifts"].size(), 1u);
    EXPECT_FALSE(gifts["firstGift"].get<bool>());

    const nlohmann::json fly = FlyGoldMgr::Instance().DumpState();
    EXPECT_EQ(fly["isFly"], true);
    EXPECT_EQ(fly["currentType"], "Coin");
    EXPECT_EQ(fly["reward"], 20.0 * 60);

    const nlohmann::json offers = StoreManager::Instance().DumpState();
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[1]["storeType"], "TimeSpeedUp");
    EXPECT_EQ(offers[1]["value"], 1800);
}

// When start-up leaves the model missing (here: it never ran), the fixture's
// accessors throw, so the test fails with the reason and the other tests of
// the binary still run.
TEST_F(RewardsRestartTest, AccessorsFailTheTestInsteadOfCrashingWhenStartUpLeftNoModel) {
    EXPECT_THROW(Factory(1), std::runtime_error);
    EXPECT_THROW(Shop(1, 1), std::runtime_error);
    StartGame();
    EXPECT_NO_THROW(Shop(1, 1));
    // Shop() checks the position against the list size before it indexes, so 99 ends in an
    // exception and not in a read past the end. An unknown factory id fails earlier, on the null
    // lookup.
    EXPECT_THROW(Shop(1, 99), std::runtime_error);
    EXPECT_THROW(Factory(42), std::runtime_error);
    // The settings come from the tables that SetUp() loads, so they do not depend on StartGame().
    EXPECT_NO_THROW(Settings());
}

}  // namespace
}  // namespace rewards_test
