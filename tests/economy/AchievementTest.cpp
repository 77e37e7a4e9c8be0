/*
 * Tests factory achievements: production raises a counter, reaching the target makes the reward
 * collectable, and collecting it multiplies that factory's income. Each test runs on four table
 * rows for two factories. SetUp only prepares the tables, so a test must call StartGame or Restart
 * itself, which leaves room to put saved values in the store first. Progress and the collected
 * flag are saved under the achievement's id and are expected to come back after a restart.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "core/AchievementConfig.h"
#include "economy/AchievementInfo.h"
#include "economy/AchievementMgr.h"

namespace rewards_test {
namespace {

// The factor goes into RewardValue whatever the reward type is, and the achievement type is fixed
// to the one Produce reports, so every row reacts to production.
AchievementConfigInfo MakeRow(int id, int factoryID, int target, float factor, RewardEnum type) {
    AchievementConfigInfo row;
    row.ID = id;
    row.FactoryID = factoryID;
    row.Content = "Produce " + std::to_string(target);
    row.ProductValue = target;
    row.RewardValue = factor;
    row.RewardType = type;
    row.AchievementType = AchievementType::CollectionOil;
    return row;
}

// Factory 1: #1 (3 cycles, x2), #2 (5 cycles, x1.5), #4 (1 cycle, x3, not an
// income reward); factory 2: #3 (2 cycles, x4).
class AchievementTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // Replaces the whole achievement table after the base fixture has set up, so expected ids
        // and counts depend on these four rows alone.
        EditTables([] {
            AddSecondFactory();
            ConfigManager::GetConfig<AchievementConfig>()->tableList = {
                MakeRow(1, 1, 3, 2.0f, RewardEnum::Earnings), MakeRow(2, 1, 5, 1.5f, RewardEnum::Earnings),
                MakeRow(3, 2, 2, 4.0f, RewardEnum::Earnings), MakeRow(4, 1, 1, 3.0f, RewardEnum::Diamond)};
        });
    }
    static AchievementMgr& Achievements() { return AchievementMgr::Instance(); }
    // Dereferences the lookup result, so it may be used only with ids from the table; an unknown
    // id yields null.
    static AchievementInfo& Get(int id) { return *Achievements().GetAchievementInfoInfo(id); }
    static void Produce(int factoryID, int cycles) {
        // Adds one cycle at a time instead of a single jump, because finish events are sent per
        // call and the tests count them.
        for (int i = 0; i < cycles; ++i) Achievements().AddAchievementInfo(AchievementType::CollectionOil, 1, factoryID);
    }
};

TEST_F(AchievementTest, IncomeMultiplierIsTheProductOfCollectedFactors) {
    // Collecting #1 and #2 gives 2 x 1.5 = 3. Adding #4 gives 3 x 3 = 9, although its reward type
    // is Diamond.
    struct Case {
        std::vector<int> collected;
        float factory1;
        float factory2;
    };
    const Case cases[] = {
        {{}, 1.0f, 1.0f},
        {{1}, 2.0f, 1.0f},
        {{1, 2}, 3.0f, 1.0f},
        {{3}, 1.0f, 4.0f},     // another factory's achievement
        {{1, 2, 4}, 9.0f, 1.0f},  // the reward type is not consulted
    };
    for (const Case& c : cases) {
        // Wipes the progress and collected flags of the previous row before the restart loads
        // them; otherwise the factors would pile up from row to row.
        store_.DeleteAll();
        Restart();
        // Ten cycles exceed the highest target, 5, so any listed id can be collected.
        Produce(1, 10);
        Produce(2, 10);
        for (int id : c.collected) Get(id).GetRewardByID();
        EXPECT_FLOAT_EQ(Achievements().GetAchievementRatio(1), c.factory1) << c.collected.size();
        EXPECT_FLOAT_EQ(Achievements().GetAchievementRatio(2), c.factory2) << c.collected.size();
        // Factory 7 has no achievements, and an empty product is 1, which leaves income unchanged.
        EXPECT_FLOAT_EQ(Achievements().GetAchievementRatio(7), 1.0f);
    }
}

// Being reached is not enough: the factor joins the product only once the reward has been
// collected.
TEST_F(AchievementTest, ReachedButNotCollectedLeavesTheMultiplier) {
    StartGame();
    Produce(1, 10);
    EXPECT_TRUE(Get(1).IsReach());
    EXPECT_FLOAT_EQ(Achievements().GetAchievementRatio(1), 1.0f);
}

TEST_F(AchievementTest, ProductionCountsForItsOwnFactoryAndKeepsCounting) {
    StartGame();
    PayloadRecorder<int> finished(EventEnum::AchievementFinish);
    Produce(1, 2);
    EXPECT_EQ(Get(1).CurrentValue(), 2);
    EXPECT_EQ(Get(3).CurrentValue(), 0);
    EXPECT_EQ(finished.values, (std::vector<int>{4, 4}));  // #4 is reached at the first cycle
    finished.values.clear();

    Produce(1, 2);  // #1 reached at 3, announced again at 4
    EXPECT_EQ(finished.values, (std::vector<int>{1, 4, 1, 4}));
    // Collected achievements stop announcing themselves, so #1 and #4 are missing from the next
    // batch.
    Get(1).GetRewardByID();
    Get(4).GetRewardByID();
    finished.values.clear();
    // The counter goes from 4 to 7. Achievement #2 has target 5, so it is announced at 5, 6 and 7,
    // once per cycle until it is collected.
    Produce(1, 3);
    EXPECT_EQ(Get(1).CurrentValue(), 7);  // counts on after collection
    EXPECT_EQ(finished.values, (std::vector<int>{2, 2, 2}));  // only #2, reached at 5

    EXPECT_EQ(store_.GetInt("AchievementInfo_1_currentValue", -1), 7);
    // Factory 2 has not produced, and a counter that has not moved is not written, so the fallback
    // -1 comes back.
    EXPECT_EQ(store_.GetInt("AchievementInfo_3_currentValue", -1), -1);
}

TEST_F(AchievementTest, CollectingIsRefusedTooEarlyAndTwice) {
    StartGame();
    engine::LogCapture log;
    PayloadRecorder<int> refreshed(EventEnum::RefreshAchievement);
    Produce(1, 2);
    // Two of three cycles are done. The refusal is a logged error and leaves the flag unset, so
    // the player can collect later.
    Get(1).GetRewardByID();
    EXPECT_FALSE(Get(1).IsGet());
    Produce(1, 1);
    Get(1).GetRewardByID();
    EXPECT_TRUE(Get(1).IsGet());
    Get(1).GetRewardByID();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[AchievementInfo]:发生错误，成就无法领取 当前值:2小于领取值3",
                                                      "[AchievementInfo]:奖励已经被领取"}));
    // One refresh for three attempts: refused calls send no event. The payload is the
    // achievement's id.
    EXPECT_EQ(refreshed.values, std::vector<int>{1});
    EXPECT_EQ(store_.GetInt("AchievementInfo_1_isGet", -1), 1);
    // Collecting an income achievement pays nothing out; its whole effect is the multiplier.
    EXPECT_EQ(PlayerManager::Instance().Gold(), 0);
    EXPECT_EQ(PlayerManager::Instance().Diamond(), 0);
}

TEST_F(AchievementTest, ReadyCountAndListFollowTheChosenFactory) {
    StartGame();
    Produce(1, 3);
    Produce(2, 2);
    EXPECT_EQ(Achievements().GetAchievementList(), (std::vector<int>{1, 2, 4}));
    // Counts achievements that are reached but not yet collected, whereas the list above also
    // holds #2, which is still short of its target.
    EXPECT_EQ(Achievements().GetCompleteCount(), 2);  // #1 and #4
    Get(4).GetRewardByID();
    EXPECT_EQ(Achievements().GetCompleteCount(), 1);

    // Both queries take no factory argument and read the current choice, so switching it changes
    // their answers at once.
    FactoryMgr::Instance().ChangeChooseFactory(2);
    EXPECT_EQ(Achievements().GetAchievementList(), std::vector<int>{3});
    EXPECT_EQ(Achievements().GetCompleteCount(), 1);
}

TEST_F(AchievementTest, CollectedAchievementStillCountsAfterARestart) {
    StartGame();
    Produce(1, 4);
    Get(1).GetRewardByID();
    Produce(2, 1);
    Restart();
    EXPECT_TRUE(Get(1).IsGet());
    EXPECT_EQ(Get(1).CurrentValue(), 4);
    // Counters of achievements that were not collected are restored too: #2 keeps 4 of its 5
    // cycles and does not start over.
    EXPECT_EQ(Get(2).CurrentValue(), 4);
    EXPECT_FALSE(Get(2).IsGet());
    EXPECT_EQ(Get(3).CurrentValue(), 1);
    EXPECT_FLOAT_EQ(Achievements().GetAchievementRatio(1), 2.0f);

    // And the workshops earn with it.
    Shop(1, 1).SetIsUnlock(true);
    EXPECT_DOUBLE_EQ(Shop(1, 1).GetGoldGetSpeed(), 20.0);
}

TEST_F(AchievementTest, StoredIsGetIsTrueOnlyForOne) {
    // Written before StartGame, since the flags are read from the store while the game starts. The
    // value 2 is nonzero but not 1, so it must not count as collected.
    store_.SetInt("AchievementInfo_1_isGet", 2);
    store_.SetInt("AchievementInfo_2_isGet", 1);
    StartGame();
    EXPECT_FALSE(Get(1).IsGet());
    EXPECT_TRUE(Get(2).IsGet());
}

TEST_F(AchievementTest, RewardTextNamesTheIncomeFactor) {
    StartGame();
    EXPECT_EQ(Get(2).GetRewardStr(), "AWARD:income x 1.5");
    EXPECT_EQ(Get(1).GetRewardStr(), "AWARD:income x 2");
    // The text covers income rewards only. The Diamond row gives an empty string, even though its
    // factor does take part in the multiplier.
    EXPECT_EQ(Get(4).GetRewardStr(), "");
}

TEST_F(AchievementTest, UnknownIdIsNullWithAnError) {
    StartGame();
    engine::LogCapture log;
    // The lookup does not create an entry for an unknown id, so callers with ids from outside the
    // table have to handle null.
    EXPECT_EQ(Achievements().GetAchievementInfoInfo(99), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[AchievementMgr]:not find AchievementInfo id:99"});
}

TEST_F(AchievementTest, InitLogsEveryAchievementInTableOrder) {
    // Has to exist before StartGame, because the lines of interest are logged during start-up.
    engine::LogCapture log;
    StartGame();
    std::vector<std::string> mine;
    // Other systems log during start-up as well. Keeping just the lines that begin with this
    // prefix makes the exact comparison independent of them.
    for (const std::string& line : log.Infos())
        if (line.rfind("[AchievementMgr]:", 0) == 0) mine.push_back(line);
    EXPECT_EQ(mine, (std::vector<std::string>{"[AchievementMgr]:AchievementMgr init", "[AchievementMgr]:初始化成就数据",
                                              "[AchievementMgr]:新增成就:1", "[AchievementMgr]:新增成就:2",
                                              "[AchievementMgr]:新增成就:3", "[AchievementMgr]:新增成就:4"}));
}

}  // namespace
}  // namespace rewards_test
