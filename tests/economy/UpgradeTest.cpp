/*
 * Checks what research items cost, what they add, how their levels are stored and how the manager
 * finds them, all against the fixture's configuration tables. Tests that change the tables do so
 * before starting the game, because the manager builds its items from the rows at that point and
 * finds them by a key made of type name and factory ID. Levels set on an item afterwards show up
 * in prices, workshop rates and cycle times without another start. Log captures and payload
 * recorders are declared just before the step they watch, so earlier messages and events stay out
 * of the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"

namespace rewards_test {
namespace {

class UpgradeTest : public RewardsFixture {};

// One price to check: the values of a table row, the item's own level and the level of the price
// research, with the cost they must give together.
struct PriceCase {
    const char* what;
    UpGrades grade;
    float rate;
    double initCost;
    float profit;
    int factoryID;
    int level;
    int costResearchLevel;  // level of the global price research (0.05 per level)
    double expected;
};

TEST_F(UpgradeTest, PriceOfTheNextLevel) {
    const PriceCase cases[] = {
        {"common, level 0: 10^0 x 1.86", UpGrades::Common, 1.0f, 100, 0, 1, 0, 0, 186},
        {"common, level 1: 10^1 x 1.72", UpGrades::Common, 1.0f, 100, 0, 1, 1, 0, 1720},
        {"common, level 2: 10^2 x 1.58", UpGrades::Common, 1.0f, 100, 0, 1, 2, 0, 15800},
        {"common, fixture rate 1.6: 10^1 x 1.376", UpGrades::Common, 1.6f, 500, 0, 1, 0, 0, 6880},
        {"common of factory 2 costs 10^10 times more", UpGrades::Common, 1.0f, 100, 0, 2, 0, 0, 186e10},
        {"profit of the row lowers its own price", UpGrades::Common, 1.0f, 100, 0.5f, 1, 0, 0, 93},
        {"price research at 0.2 takes 20 % off", UpGrades::Common, 1.0f, 100, 0, 1, 0, 4, 148.8},
        {"price research at 0.2, level 1", UpGrades::Common, 1.0f, 100, 0, 1, 1, 4, 1376},
        {"epic, level 0", UpGrades::Epic, 10.0f, 50, 0, 0, 0, 0, 50},
        {"epic, level 2", UpGrades::Epic, 10.0f, 50, 0, 0, 2, 0, 70},
        {"epic ignores the price research", UpGrades::Epic, 10.0f, 50, 0, 0, 2, 4, 70},
        {"no grade costs nothing", UpGrades::None, 1.0f, 100, 0, 1, 3, 0, 0},
    };
    StartGame();
    UpgradeInfo* costResearch = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::UpgradeCost, 0);
    ASSERT_NE(costResearch, nullptr);
    for (const PriceCase& c : cases) {
        // All cases share this item and its level stays between them, so it is set each time, even
        // to 0. Level 4 means 4 x 0.05 = 0.2.
        costResearch->SetLevel(c.costResearchLevel);
        UpgradeConfigInfo row;
        // The fixture has no item of this type for factory 1, so levels stored under that key do
        // not mix with those of an item the manager holds.
        row.ResearchType = UpgradeType::AnimationSpeed;
        row.Grades = c.grade;
        row.Rate = c.rate;
        row.InitCost = c.initCost;
        row.Profit = c.profit;
        row.FactoryID = c.factoryID;
        // The item refers to the row through a pointer, so the row has to be declared first and
        // live longer than the item.
        UpgradeInfo item(row.ResearchType, row.FactoryID, &row);
        item.SetLevel(c.level);
        // The tolerance is relative because prices run from 50 to 1.86e12. For the row without a
        // grade it shrinks to 0, so that price must be exactly 0.
        EXPECT_NEAR(item.GetCost(), c.expected, c.expected * 1e-6) << c.what;
    }
}

TEST_F(UpgradeTest, PriceWithoutTheGlobalPriceResearchCountsItAsZero) {
    EditTables([] {
        auto& list = ConfigManager::GetConfig<UpgradeConfig>()->tableList;
        std::erase_if(list, [](const UpgradeConfigInfo& r) { return r.ResearchType == UpgradeType::UpgradeCost; });
    });
    StartGame();
    engine::LogCapture log;
    UpgradeInfo* prize = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::ProductPrize, 1);
    ASSERT_NE(prize, nullptr);
    EXPECT_NEAR(prize->GetCost(), 6880 * 0.9, 1e-3);  // the row's own profit 0.1
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[UpgradeMgr]:not find upgradeInfo key:UpgradeInfo_UpgradeCost_0_{0}"});
}

// Free gold has a profit of 0.5 per level, so level 2 adds 1.0. The price research has 0.05, so
// level 4 adds 0.2.
TEST_F(UpgradeTest, AdditionIsProfitTimesLevel) {
    StartGame();
    struct Case {
        UpgradeType type;
        int factoryID;
        int level;
        float expected;
    };
    const Case cases[] = {
        {UpgradeType::ProductPrize, 1, 0, 0.0f},   {UpgradeType::ProductPrize, 1, 3, 0.1f * 3},
        {UpgradeType::PipelineSpeed, 1, 10, 0.03f * 10}, {UpgradeType::FreeGold, 0, 2, 1.0f},
        {UpgradeType::UpgradeCost, 0, 4, 0.2f},
    };
    for (const Case& c : cases) {
        UpgradeInfo* item = UpgradeMgr::Instance().GetUpgradeInfo(c.type, c.factoryID);
        ASSERT_NE(item, nullptr);
        item->SetLevel(c.level);
        EXPECT_FLOAT_EQ(item->GetAddition(), c.expected) << EnumName(c.type) << " level " << c.level;
    }
    // An item without a row adds nothing, whatever its level.
    UpgradeInfo orphan(UpgradeType::GoldOil, 9, nullptr);
    orphan.SetLevel(5);
    EXPECT_EQ(orphan.GetAddition(), 0.0f);
    // A missing row also means no grade and no starting price, so the cost is 0 instead of a read
    // through a null pointer.
    EXPECT_EQ(orphan.GetCost(), 0.0);
}

TEST_F(UpgradeTest, ResearchRaisesTheWorkshopsItNames) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    ASSERT_DOUBLE_EQ(Shop(1, 1).GetGoldGetSpeed(), 10.0);
    struct Case {
        UpgradeType type;
        int level;
        double rate;  // of the first workshop at level 1
    };
    const Case cases[] = {
        {UpgradeType::ProductPrize, 2, 10 * (1 + 0.1f * 2)},
        {UpgradeType::EfficientProduction, 1, 10 * (1 + 0.2f)},
        {UpgradeType::GoldOil, 3, 10},        // gift weights only
        {UpgradeType::AnimationSpeed, 0, 10},  // not read by the model
    };
    for (const Case& c : cases) {
        // Levels left from the previous case would also count in the rate. With all of them back
        // at 0 each case shows its own research alone, for example 10 x (1 + 0.1 x 2) = 12 for
        // level 2 of ProductPrize.
        for (auto& item : UpgradeMgr::Instance().dict) item->SetLevel(0);
        UpgradeInfo* item = UpgradeMgr::Instance().GetUpgradeInfo(c.type, 1);
        if (c.type == UpgradeType::AnimationSpeed) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            item->SetLevel(c.level);
        }
        // Profits are floats, so the rate carries a small rounding error and is not compared
        // exactly.
        EXPECT_NEAR(Shop(1, 1).GetGoldGetSpeed(), c.rate, 1e-4) << EnumName(c.type);
    }
}

// Buying pipeline research shortens the cycle of every open workshop of its
// factory at once: a workshop at level 25 never levels up again to pick it up.
TEST_F(UpgradeTest, PipelineResearchShortensEveryOpenWorkshopOfItsFactoryAtOnce) {
    EditTables([] { AddSecondFactory(); });
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    Shop(1, 2).SetIsUnlock(true);
    // At the top level the cycle is already down to 1.0 s, against 3.4 s at level 1, so the two
    // workshops show the reduction on different cycle lengths.
    Shop(1, 2).SetLevel(WorkShop::maxLevel);
    Factory(2).UnlockFactoryNoTime();
    Shop(2, 1).UnlockWorkShopNoTime();
    const float before11 = Shop(1, 1).CreateIntervalTime();
    const float before12 = Shop(1, 2).CreateIntervalTime();
    const float before21 = Shop(2, 1).CreateIntervalTime();
    ASSERT_FLOAT_EQ(before11, 1.0f + 0.1f * 24);
    ASSERT_FLOAT_EQ(before12, 1.0f);

    // Setting the level must be enough: no frame runs and no workshop changes its level before the
    // checks. Level 5 gives 5 x 0.03 = 0.15, so 3.4 s becomes 2.89 s and 1.0 s becomes 0.85 s.
    UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::PipelineSpeed, 1)->SetLevel(5);
    EXPECT_FLOAT_EQ(Shop(1, 1).CreateIntervalTime(), (1.0f - 0.15f) * before11);
    EXPECT_FLOAT_EQ(Shop(1, 2).CreateIntervalTime(), (1.0f - 0.15f) * before12);
    EXPECT_EQ(Shop(1, 3).CreateIntervalTime(), 0.0f) << "a locked workshop has no cycle";
    EXPECT_EQ(Shop(2, 1).CreateIntervalTime(), before21) << "another factory's research";
    // Other research leaves the cycles alone.
    UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::ProductPrize, 1)->SetLevel(3);
    EXPECT_FLOAT_EQ(Shop(1, 2).CreateIntervalTime(), (1.0f - 0.15f) * before12);
}

// UpGrade adds one level, writes it to the store and sends GradeLevelUp with the item itself, once
// per call. The {0} in the save key is the slot for the field name, which is how the stored key
// ends in "level".
TEST_F(UpgradeTest, LevelIsStoredUnderTheTypeNameAndAnnounced) {
    StartGame();
    UpgradeInfo* prize = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::ProductPrize, 1);
    ASSERT_NE(prize, nullptr);
    EXPECT_EQ(prize->GetSaveKey(), "UpgradeInfo_ProductPrize_1_{0}");
    EXPECT_EQ(prize->Level(), 0);

    PayloadRecorder<UpgradeInfo*> announced(EventEnum::GradeLevelUp);
    prize->UpGrade();
    prize->UpGrade();
    EXPECT_EQ(prize->Level(), 2);
    EXPECT_EQ(store_.GetInt("UpgradeInfo_ProductPrize_1_level", -1), 2);
    EXPECT_EQ(announced.values, (std::vector<UpgradeInfo*>{prize, prize}));

    // The item itself refuses nothing: the research screen checks MaxLevel.
    prize->SetLevel(prize->ConfigInfo()->MaxLevel);
    prize->UpGrade();
    EXPECT_EQ(prize->Level(), prize->ConfigInfo()->MaxLevel + 1);

    Restart();
    // A new lookup after the restart, so the level read here is the one loaded from the store and
    // not one left in the old object.
    UpgradeInfo* again = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::ProductPrize, 1);
    ASSERT_NE(again, nullptr);
    // MaxLevel of this row is 20, and the one level bought beyond it was stored like the others.
    EXPECT_EQ(again->Level(), 21);
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::PipelineSpeed, 1)->Level(), 0);
}

// Init is called directly with the capture already in place, so its messages can be counted: two
// opening lines and one per row.
TEST_F(UpgradeTest, InitBuildsOneItemPerRowInTableOrder) {
    engine::LogCapture log;
    UpgradeMgr::Instance().Init();
    const auto& rows = ConfigManager::GetConfig<UpgradeConfig>()->tableList;
    const auto& dict = UpgradeMgr::Instance().dict;
    // Asserted because the loop below indexes dict with the row numbers.
    ASSERT_EQ(dict.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(dict[i]->GetSaveKey(), UpgradeInfo::GetSaveKey(rows[i].ResearchType, rows[i].FactoryID));
        // Items point into the table list itself. Adding or erasing rows after Init could leave
        // these pointers dangling.
        EXPECT_EQ(dict[i]->ConfigInfo(), &rows[i]);
    }
    const std::vector<std::string> infos = log.Infos();
    ASSERT_GE(infos.size(), 3u);
    EXPECT_EQ(infos[0], "[UpgradeMgr]:UpgradeMgr init");
    EXPECT_EQ(infos[1], "[UpgradeMgr]:初始化研究室数据");
    EXPECT_EQ(infos[2], "[UpgradeMgr]:初始化研究项目:ProductPrize");
    EXPECT_EQ(infos.size(), 2 + rows.size());
}

// Two rows with the same type and factory would have the same save key. The first row wins, which
// shows in the rate: 1.6 from the fixture, not 9.0 from the added row. One log message names the
// key.
TEST_F(UpgradeTest, RepeatedRowIsLeftOutInsteadOfSharingALevel) {
    EditTables([] { AddResearch(UpgradeType::ProductPrize, 1, UpGrades::Common, 9.0f, 1, 0); });
    engine::LogCapture log;
    StartGame();
    const auto& dict = UpgradeMgr::Instance().dict;
    EXPECT_EQ(dict.size(), ConfigManager::GetConfig<UpgradeConfig>()->tableList.size() - 1);
    EXPECT_FLOAT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::ProductPrize, 1)->ConfigInfo()->Rate, 1.6f);
    EXPECT_EQ(log.Count("UpgradeInfo_ProductPrize_1_{0}"), 1);
}

TEST_F(UpgradeTest, MissingItemIsNullWithTheKeyInTheError) {
    StartGame();
    engine::LogCapture log;
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::GoldOil, 7), nullptr);
    // The string overload takes the full key as it stands and reports it unchanged, while the
    // other one composes it from type and factory.
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo("nothing"), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[UpgradeMgr]:not find upgradeInfo key:UpgradeInfo_GoldOil_7_{0}",
                                                      "[UpgradeMgr]:not find upgradeInfo key:nothing"}));
    EXPECT_NE(UpgradeMgr::Instance().GetUpgradeInfo("UpgradeInfo_GoldOil_0_{0}"), nullptr);
}

TEST_F(UpgradeTest, CommonTabFollowsTheChosenFactoryEpicTabDoesNot) {
    EditTables([] {
        AddSecondFactory();
        AddResearch(UpgradeType::ProductPrize, 2, UpGrades::Common, 1.6f, 500, 0.1f);
        // An epic row with a factory ID of its own. It is listed while factory 1 is chosen, and
        // last, because lists keep the table order and this row was appended.
        AddResearch(UpgradeType::SpeedTime, 2, UpGrades::Epic, 1, 1, 0);
    });
    StartGame();
    const std::vector<std::string> epic = {"UpgradeInfo_GoldOil_0_{0}",     "UpgradeInfo_AutoCollectTime_0_{0}",
                                           "UpgradeInfo_SpeedTime_0_{0}",   "UpgradeInfo_FreeGold_0_{0}",
                                           "UpgradeInfo_UpgradeCost_0_{0}", "UpgradeInfo_SpeedTime_2_{0}"};
    ASSERT_EQ(FactoryMgr::Instance().chooseFactoryInfo->FactoryID(), 1);
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeList(UpGrades::Common),
              (std::vector<std::string>{"UpgradeInfo_ProductPrize_1_{0}", "UpgradeInfo_PipelineSpeed_1_{0}",
                                        "UpgradeInfo_EfficientProduction_1_{0}", "UpgradeInfo_GoldOil_1_{0}"}));
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeList(UpGrades::Epic), epic);

    FactoryMgr::Instance().ChangeChooseFactory(2);
    // Factory 2 has a single common row, the one added above, so nothing of factory 1 may remain
    // in the list.
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeList(UpGrades::Common),
              std::vector<std::string>{"UpgradeInfo_ProductPrize_2_{0}"});
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeList(UpGrades::Epic), epic);
    EXPECT_TRUE(UpgradeMgr::Instance().GetUpgradeList(UpGrades::None).empty());
}

}  // namespace
}  // namespace rewards_test
