// The shipped tables (assets/Config) hold together: the numbering the model
// relies on, the rows it looks up, rewards that reward, prices that rise, and
// a short greedy play on them that starts as a player expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BalanceSim.h"
#include "core/AchievementConfig.h"
#include "core/ConfigManager.h"
#include "core/EnumNames.h"
#include "core/FactoryConfig.h"
#include "core/Singleton.h"
#include "core/Sound.h"
#include "core/SpinConfig.h"
#include "core/SpriteConfig.h"
#include "core/StoreConfig.h"
#include "core/TaskConfig.h"
#include "core/TipGuideConfig.h"
#include "core/TipNewConfig.h"
#include "core/UpgradeConfig.h"
#include "core/WorkLevelSpeed.h"
#include "core/WorkShopConfig.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/TaskInfo.h"
#include "economy/TaskManager.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ProceduralSprites.h"

namespace {

// Checks the data in the shipped configuration tables rather than the code that reads them. The
// fixture loads the real tables once per test and swaps the process-wide asset root, preference
// store and clock for its own, so the order in SetUp and TearDown matters. Most tests walk the
// rows directly; the price and loop-task tests first start the economy managers and read prices or
// draws from the live model. The final test uses no fixture: it hands the asset folder to a
// simulated player and judges the milestones it reaches.
const std::filesystem::path kAssets = std::filesystem::path(GW_SOURCE_DIR) / "assets";

// The real tables, loaded as the game loads them, with no other problem
// reported on the way.
class BalanceTablesTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so the old root and echo
    // setting are saved before anything replaces them. The store and the clock are installed
    // before LoadConfig, and singletons left by an earlier test are dropped first so that no old
    // table or manager survives.
    void SetUp() override {
        SingletonRegistry::ResetAll();
        savedRoot_ = engine::Resources::Root();
        savedEcho_ = engine::Log::Echo();
        engine::Log::SetEcho(false);
        engine::Resources::SetRoot(kAssets);
        engine::PrefStore::Use(&store_);
        engine::Clock::Use(&clock_);
        ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError();
        // LoadConfig can return true and still have collected errors, so the list is checked as
        // well; a table with a reported problem must not reach the tests.
        ASSERT_TRUE(ConfigManager::Instance().Errors().empty()) << ConfigManager::Instance().LastError();
    }
    // Singletons go first, while the store and the clock they may use are still installed. Both
    // are members of the fixture and die right after this method, so the global pointers to them
    // must be cleared here.
    void TearDown() override {
        SingletonRegistry::ResetAll();
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Resources::SetRoot(savedRoot_);
        engine::Log::SetEcho(savedEcho_);
    }

    // ASSERT macros need a void function and this one returns a reference, so a missing table is
    // reported by throwing. GoogleTest turns the exception into a failure of the running test
    // instead of a null dereference.
    template <class T>
    static const T& Table() {
        const T* table = ConfigManager::GetConfig<T>();
        if (!table) throw std::runtime_error("table not loaded");
        return *table;
    }
    // Dereferences without a check, so it may be called only after SetUp has loaded the
    // configuration.
    static const General& Settings() { return *ConfigManager::Instance().general(); }

    // The managers whose prices the tests read, in the game's order.
    static void StartModel() {
        // TaskManager is left out; the one test that needs it initialises it after these four.
        PlayerManager::Instance().Init();
        FactoryMgr::Instance().Init();
        AchievementMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
    }
    // Asks each factory in turn, since a factory returns null for a workshop it does not own. An
    // unknown id throws, so callers can use the reference at once.
    static WorkShop& Shop(int id) {
        for (const auto& factory : FactoryMgr::Instance().Factories())
            if (WorkShop* w = factory->GetWorkShop(id)) return *w;
        throw std::runtime_error("no workshop " + std::to_string(id));
    }

    engine::PrefStore store_;
    engine::ManualClock clock_;

private:
    // Process-wide settings found by SetUp and put back by TearDown, so tests of other suites in
    // the same run see their own values.
    std::filesystem::path savedRoot_;
    bool savedEcho_ = true;
};

TEST_F(BalanceTablesTest, ThreeFactoriesOfTenWorkshopsNumberedAsTheModelCounts) {
    const auto& factories = Table<FactoryConfig>().tableList;
    // The size is asserted before the loop, because with an empty table the loop would check
    // nothing and pass.
    ASSERT_EQ(factories.size(), 3u);
    for (size_t i = 0; i < factories.size(); ++i) {
        EXPECT_EQ(factories[i].ID, static_cast<int>(i) + 1);
        EXPECT_GE(factories[i].UnlockTime, 0) << "factory " << factories[i].ID;
        EXPECT_FALSE(factories[i].Prefab.empty()) << "factory " << factories[i].ID;
    }

    const auto& shops = Table<WorkShopConfig>().tableList;
    ASSERT_EQ(shops.size(), 30u);
    for (size_t i = 0; i < shops.size(); ++i) {
        const WorkShopConfigInfo& row = shops[i];
        // Ids count from 1, the index from 0. Index 9 is id 10 and belongs to factory 9 / 10 + 1 =
        // 1; index 10 is id 11 and belongs to factory 10 / 10 + 1 = 2. The integer division is
        // what puts the tenth workshop in the right factory.
        const int id = static_cast<int>(i) + 1;
        EXPECT_EQ(row.ID, id) << "the table is in id order";
        // Factory F owns the ids 10F - 9 to 10F.
        EXPECT_EQ(row.FactoryID, (id - 1) / 10 + 1) << "workshop " << id;
        EXPECT_GT(row.GrindRate, 0) << "workshop " << id;
        EXPECT_GE(row.UnlockTime, 0) << "workshop " << id;
        EXPECT_FALSE(row.FinishPrefab.empty()) << "workshop " << id;
        EXPECT_FALSE(row.ClearnessPrefab.empty()) << "workshop " << id;
    }
    EXPECT_EQ(shops.front().UnlockTime, 0) << "the first workshop produces within seconds of the start";
}

// Walks the levels in ascending order and carries the previous speed and pool along. Both may stay
// equal from one level to the next but may not drop, so a band of levels can share one propeller
// pool.
TEST_F(BalanceTablesTest, EveryLevelHasASpeedAndAPropellerPoolByBand) {
    const WorkLevelSpeed& levels = Table<WorkLevelSpeed>();
    std::set<PoolType> pools;
    float lastSpeed = 0;
    int lastPool = 0;
    for (int level = 1; level <= WorkShop::maxLevel; ++level) {
        const WorkLevelSpeedInfo* row = levels.GetConfigInfoByKey(level);
        ASSERT_NE(row, nullptr) << "level " << level;
        EXPECT_GE(row->Speed, lastSpeed) << "a level never slows a workshop down: level " << level;
        // Needed besides the comparison above: lastSpeed starts at 0, so a first level with speed
        // 0 would pass that one.
        EXPECT_GT(row->Speed, 0) << "level " << level;
        lastSpeed = row->Speed;
        const int pool = static_cast<int>(row->Type);
        EXPECT_GE(pool, static_cast<int>(PoolType::LuoXuanJiang1)) << "level " << level;
        EXPECT_LE(pool, static_cast<int>(PoolType::LuoXuanJiang6)) << "level " << level;
        EXPECT_GE(pool, lastPool) << "propeller bands follow the levels: level " << level;
        lastPool = pool;
        pools.insert(row->Type);
        EXPECT_FALSE(row->luoxuanjiangPrefab.empty()) << "level " << level;
    }
    // The range checks in the loop keep each pool between the first and the sixth, so six distinct
    // values mean that no band was left out.
    EXPECT_EQ(pools.size(), 6u) << "all six propeller pools are used";
}

TEST_F(BalanceTablesTest, TheResearchRowsTheModelLooksUpArePresentOnce) {
    // Keyed by research type and factory together, because the same type exists once for each
    // factory. The pointers refer to rows inside the loaded table and stay usable for the whole
    // test.
    std::map<std::pair<UpgradeType, int>, const UpgradeConfigInfo*> rows;
    for (const UpgradeConfigInfo& row : Table<UpgradeConfig>().tableList) {
        // emplace does not replace an existing entry; it returns false in second, which is how a
        // duplicate shows. The first row stays in the map for the checks below.
        EXPECT_TRUE(rows.emplace(std::pair{row.ResearchType, row.FactoryID}, &row).second)
            << "duplicate research " << EnumName(row.ResearchType) << " of factory " << row.FactoryID;
        EXPECT_GT(row.MaxLevel, 0) << row.Title;
        EXPECT_GT(row.Profit, 0) << row.Title;
        EXPECT_NE(row.Desc.find("{0}"), std::string::npos) << "the list fills in the bonus: " << row.Title;
        EXPECT_FALSE(row.Title.empty());
        EXPECT_NE(engine::ProceduralSprites::Find(row.Sprite), nullptr) << "icon " << row.Sprite;
    }
    struct Required {
        UpgradeType type;
        int factoryID;
        UpGrades grade;
    };
    // Builds 16 expected rows: four common types for each of three factories, and four epic types
    // under factory 0, which stands for research not tied to one factory.
    std::vector<Required> required;
    for (int factory = 1; factory <= 3; ++factory)
        for (UpgradeType type : {UpgradeType::ProductPrize, UpgradeType::PipelineSpeed,
                                 UpgradeType::EfficientProduction, UpgradeType::GoldOil})
            required.push_back({type, factory, UpGrades::Common});
    for (UpgradeType type : {UpgradeType::AutoCollectTime, UpgradeType::SpeedTime, UpgradeType::FreeGold,
                             UpgradeType::UpgradeCost})
        required.push_back({type, 0, UpGrades::Epic});
    for (const Required& r : required) {
        const auto it = rows.find({r.type, r.factoryID});
        // Fatal on purpose: the line below dereferences the iterator, and the later calls of
        // rows.at rely on these keys being present.
        ASSERT_NE(it, rows.end()) << EnumName(r.type) << " of factory " << r.factoryID;
        EXPECT_EQ(it->second->Grades, r.grade) << EnumName(r.type) << " of factory " << r.factoryID;
    }
    // Shorter cycles must never reach zero: a zero interval never produces.
    for (int factory = 1; factory <= 3; ++factory) {
        // Profit times MaxLevel is the bonus at full research. A Profit of 0.02 over 40 levels
        // gives 0.8 and passes; over 50 levels it gives 1.0 and fails. The limit of 0.9 keeps a
        // margin below a full reduction, so raising either column alone can break the rule.
        const UpgradeConfigInfo& pipes = *rows.at({UpgradeType::PipelineSpeed, factory});
        EXPECT_LT(pipes.Profit * static_cast<float>(pipes.MaxLevel), 0.9f) << "factory " << factory;
    }
    // Cheaper research must stay a discount.
    const UpgradeConfigInfo& cheaper = *rows.at({UpgradeType::UpgradeCost, 0});
    EXPECT_LT(cheaper.Profit * static_cast<float>(cheaper.MaxLevel), 1.0f);
}

TEST_F(BalanceTablesTest, AchievementsRaiseIncomeAndAskForMoreEachTime) {
    // Groups rows by factory in table order, without sorting. The rising check below therefore
    // also demands that the rows of one factory are written from the smallest target to the
    // largest.
    std::map<int, std::vector<const AchievementConfigInfo*>> byFactory;
    std::set<int> ids;
    for (const AchievementConfigInfo& row : Table<AchievementConfig>().tableList) {
        EXPECT_TRUE(ids.insert(row.ID).second) << "duplicate achievement " << row.ID;
        EXPECT_EQ(row.AchievementType, AchievementType::CollectionOil) << row.ID;
        EXPECT_EQ(row.RewardType, RewardEnum::Earnings) << row.ID;
        EXPECT_GT(row.RewardValue, 1.0f) << "an income factor of at most 1 is no reward: " << row.ID;
        EXPECT_GT(row.ProductValue, 0) << row.ID;
        EXPECT_NE(row.Content.find("{0}"), std::string::npos) << row.ID;
        byFactory[row.FactoryID].push_back(&row);
    }
    for (int factory = 1; factory <= 3; ++factory) {
        // The index operator adds an empty list for a factory without rows, and the ASSERT after
        // it then fails. Once the loop is through, keys 1 to 3 surely exist, so a map size other
        // than 3 means that a row names some other factory.
        const auto& list = byFactory[factory];
        ASSERT_FALSE(list.empty()) << "factory " << factory << " has achievements";
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_GT(list[i]->ProductValue, list[i - 1]->ProductValue) << "achievement " << list[i]->ID;
    }
    EXPECT_EQ(byFactory.size(), 3u) << "no achievement of a factory that does not exist";
}

// Reads prices from the started model instead of the tables, so the cost formulas are covered
// along with their inputs. Nothing is unlocked or levelled before the workshop loop, which makes
// the prices comparable.
TEST_F(BalanceTablesTest, PricesRiseAlongTheWorkshopsAndTheLevels) {
    StartModel();
    // Unlock prices, workshop by workshop (a factory's price is that of its
    // first workshop), and the price of the first level-up.
    double lastUnlock = 0, lastLevel = 0;
    for (int id = 1; id <= 30; ++id) {
        const WorkShop& shop = Shop(id);
        // Workshop 1 costs 0 and lastUnlock starts at 0, so a strict comparison would fail for it;
        // its price is checked on its own after the loop. The level price has no such exception
        // and must be above 0 from the first workshop on.
        if (id > 1) {
            EXPECT_GT(shop.GetUnlockCost(), lastUnlock) << "workshop " << id;
        }
        EXPECT_GT(shop.GetLevelCost(), lastLevel) << "workshop " << id;
        lastUnlock = shop.GetUnlockCost();
        lastLevel = shop.GetLevelCost();
    }
    EXPECT_EQ(Shop(1).GetUnlockCost(), 0) << "the first workshop is free";
    EXPECT_LT(FactoryMgr::Instance().GetFactoryInfo(2)->GetUnlockCost(),
              FactoryMgr::Instance().GetFactoryInfo(3)->GetUnlockCost());

    // Each common research level costs more than the one before.
    for (const auto& info : UpgradeMgr::Instance().dict) {
        const UpgradeConfigInfo& row = *info->ConfigInfo();
        // Epic research is passed over, so its levels stay untouched while the common costs are
        // read.
        if (row.Grades != UpGrades::Common) continue;
        double last = 0;
        // The cost read at a level is that of the next step, so the last one that can be bought is
        // at MaxLevel - 1. Because last starts at 0, the first step must also cost something.
        // SetLevel changes the live model, which TearDown throws away.
        for (int level = 0; level < row.MaxLevel; ++level) {
            info->SetLevel(level);
            EXPECT_GT(info->GetCost(), last) << info->GetSaveKey() << " level " << level;
            last = info->GetCost();
        }
    }
}

TEST_F(BalanceTablesTest, TasksCoverEveryKindWithARewardForEveryStep) {
    const TaskConfig& tasks = Table<TaskConfig>();
    for (TaskEnum kind : {TaskEnum::PlayerGame, TaskEnum::CostGold, TaskEnum::EarnGold, TaskEnum::WorkShopCount,
                          TaskEnum::FactoryCount}) {
        const TaskConfigInfo* row = tasks.GetConfigInfoByKey(EnumName(kind));
        ASSERT_NE(row, nullptr) << EnumName(kind);
        // An empty ladder has to stop the test here: the unsigned size minus one below would wrap
        // around for a loop task.
        ASSERT_FALSE(row->ProductValueList.empty()) << EnumName(kind);
        EXPECT_GE(row->RewardValue.size(), row->ProductValueList.size()) << EnumName(kind);
        EXPECT_EQ(row->RewardType, RewardEnum::Diamond) << "tasks pay diamonds: " << EnumName(kind);
        // The loop task never draws the last step of its ladder, so the loop
        // ladders end on a repeat of the step before: nothing written is out of reach.
        const bool loop = row->TaskType == TaskType::Loop;
        // Number of leading steps that must rise strictly. For a loop ladder of 10, 20, 30, 30 it
        // is 3, so indexes 1 and 2 are compared and index 3 is left to the repeat check below.
        // Other ladders must rise to their very end.
        const size_t rising = row->ProductValueList.size() - (loop ? 1 : 0);
        for (size_t i = 0; i < row->ProductValueList.size(); ++i) {
            EXPECT_GT(row->ProductValueList[i], 0) << EnumName(kind);
            EXPECT_GT(row->RewardValue[i], 0) << EnumName(kind);
            if (i > 0 && i < rising) {
                EXPECT_GT(row->ProductValueList[i], row->ProductValueList[i - 1]) << EnumName(kind);
            }
        }
        // A loop ladder with a single step has nothing to repeat, and last - 1 would be out of
        // range. Otherwise target and reward must both match, or the undrawn last entry would hold
        // a value that players never see.
        if (loop && row->ProductValueList.size() > 1) {
            const size_t last = row->ProductValueList.size() - 1;
            EXPECT_EQ(row->ProductValueList[last], row->ProductValueList[last - 1]) << EnumName(kind);
            EXPECT_EQ(row->RewardValue[last], row->RewardValue[last - 1]) << EnumName(kind);
        }
        EXPECT_NE(row->Content.find("{0}"), std::string::npos) << EnumName(kind);
    }
    // The workshop ladder names workshops that exist; the factory ladder,
    // factories beyond the first.
    for (int target : tasks.GetConfigInfoByKey("WorkShopCount")->ProductValueList) {
        EXPECT_GE(target, 1);
        EXPECT_LE(target, 30);
    }
    for (int target : tasks.GetConfigInfoByKey("FactoryCount")->ProductValueList) {
        EXPECT_GE(target, 2);
        EXPECT_LE(target, 3);
    }
}

// Every step written in a loop ladder, its target and its reward, comes up
// when the game draws the next loop task.
TEST_F(BalanceTablesTest, EveryLoopTaskStepIsDrawn) {
    // The managers have to exist before TaskManager starts, and the first workshop is unlocked
    // before the first draw is made.
    StartModel();
    TaskManager::Instance().Init();
    FactoryMgr::Instance().GetFactoryInfo(1)->WorkShops().front()->SetIsUnlock(true);
    // One reference serves all the draws, so this relies on the manager refilling the same
    // TaskInfo instead of replacing it.
    TaskInfo& loop = *TaskManager::Instance().LoopTask;
    std::map<std::string, std::set<std::pair<int, int>>> drawn;
    for (int i = 0; i < 600; ++i) {
        // Setting progress to the target completes the task, and GetReward then moves on to the
        // next one. The row and the step are read only after that call, so each round records the
        // newly drawn task; the one present at the start is not counted.
        loop.SetCurrentValue(loop.TargetValue());
        loop.GetReward();
        const TaskConfigInfo& row = *loop.ConfigInfo();
        const auto d = static_cast<size_t>(loop.DifficultValue());
        drawn[loop.TaskType()].insert({row.ProductValueList[d], row.RewardValue[d]});
    }
    for (const char* kind : {"PlayerGame", "CostGold", "EarnGold"}) {
        const TaskConfigInfo& row = *Table<TaskConfig>().GetConfigInfoByKey(kind);
        // A set of target and reward pairs, so the repeated last step collapses into one entry.
        // Targets 10, 20, 30, 30 with rewards 1, 2, 3, 3 leave three pairs, all of which can be
        // drawn although the last index never is. A kind that never came up gives an empty set and
        // fails.
        std::set<std::pair<int, int>> written;
        for (size_t i = 0; i < row.ProductValueList.size(); ++i)
            written.insert({row.ProductValueList[i], row.RewardValue[i]});
        EXPECT_EQ(drawn[kind], written) << kind;
    }
}

TEST_F(BalanceTablesTest, SettingsKeepCyclesShortAndOfflineBelowPlay) {
    const General& g = Settings();
    EXPECT_GT(g.minWaitTime, 0);
    EXPECT_GE(g.everyReduceTime, 0);
    // Level 1 has the longest cycle, since each further level takes one everyReduceTime off until
    // minWaitTime is left at the top. As an illustration, 100 levels with a minimum of 1 second
    // and steps of 0.05 give 1 + 0.05 * 99 = 5.95 seconds.
    const float firstCycle = g.minWaitTime + g.everyReduceTime * (WorkShop::maxLevel - 1);
    EXPECT_LT(firstCycle, 10.0f) << "a level-1 workshop produces within seconds";
    EXPECT_GE(g.MaxOfflineTime, 3600.0);
    EXPECT_LE(g.MaxOfflineTime, 6 * 3600.0) << "offline time is capped at a few hours";
    EXPECT_GT(g.offlineRatio, 0);
    // The ratios multiply, so it is the product that counts: an offline ratio of 0.2 doubled by an
    // ad pays 0.4 of normal production. The diamond option may go higher but stays below 1, or
    // being away would pay as much as playing.
    EXPECT_LE(g.offlineRatio * g.OfflineADRatio, 0.5f) << "coming back pays, but less than playing";
    EXPECT_LT(g.offlineRatio * g.OfflineDiamondRatio, 1.0f);
    EXPECT_GT(g.OfflineADRatio, 1.0f);
    EXPECT_GT(g.OfflineDiamondCost, 0);
    EXPECT_GT(g.speedUpRatio, 1.0f);
    EXPECT_GE(g.maxStage, 1);
    // Fatal because the next lines index the first two entries.
    ASSERT_GE(g.GiftGoldTimeList.size(), 2u);
    EXPECT_LT(g.GiftGoldTimeList[0], g.GiftGoldTimeList[1]);
    EXPECT_GT(g.GiftGoldTimeList[0], 0);
    EXPECT_GT(g.NormalGiftAdRatio, g.NormalGiftRatio) << "the ad option of a gift pays more";
    EXPECT_GT(g.FlyItemTime, 0);
    EXPECT_GT(g.moveX, 0);
    EXPECT_GT(g.moveCameraFactorySpeed, 0);
}

// No pack is a poor buy, and none is beaten by the other line at its price:
// gold packs pay minutes of production at once, speed-ups the same minutes
// of extra production while played.
TEST_F(BalanceTablesTest, EveryStorePackIsWorthItsDiamonds) {
    // A speed-up adds only what exceeds normal production, hence boost - 1. With a boost of 2, a
    // pack of 3600 seconds adds 60 minutes; at 20 diamonds that is 3 minutes per diamond, above
    // the floor of 2. With a boost of 1.5 it would be 1.5 and fail.
    const double boost = Settings().speedUpRatio;
    std::map<int, double> goldAt, speedAt;  // minutes per diamond by price
    for (const StoreConfigInfo& pack : Table<StoreConfig>().tableList) {
        const bool speed = pack.StoreType == StoreType::TimeSpeedUp;
        const double minutes = (speed ? boost - 1.0 : 1.0) * pack.Value / 60.0;
        const double perDiamond = minutes / pack.Prize;
        EXPECT_GE(perDiamond, 2.0) << "pack " << pack.ID;
        (speed ? speedAt : goldAt)[pack.Prize] = perDiamond;
    }
    // Compares each gold pack with speed-ups of the same or a higher price; cheaper speed-ups are
    // skipped. At an equal price gold must be at least as good, while against a dearer pack 80
    // percent is enough, which leaves room for a bulk discount. If a speed-up at 50 gives 5
    // minutes per diamond, a gold pack at 20 needs at least 4.
    for (const auto& [price, gold] : goldAt)
        for (const auto& [speedPrice, speed] : speedAt)
            if (speedPrice >= price) {
                EXPECT_GE(gold, speed * (speedPrice == price ? 1.0 : 0.8))
                    << "a gold pack of " << price << " against a speed-up of " << speedPrice;
            }
}

TEST_F(BalanceTablesTest, StoreAndWheelOfferWhatTheirScreensPay) {
    std::set<StoreType> kinds;
    for (const StoreConfigInfo& pack : Table<StoreConfig>().tableList) {
        EXPECT_EQ(pack.PrizeType, PrizeType::Diamond) << "every pack is paid in diamonds: " << pack.ID;
        EXPECT_GT(pack.Prize, 0) << pack.ID;
        EXPECT_GE(pack.Value, 60) << "the store shows whole minutes at least: " << pack.ID;
        kinds.insert(pack.StoreType);
    }
    // Equality works both ways: each of the two lines must have a pack, and no pack may be of
    // another kind.
    EXPECT_EQ(kinds, (std::set<StoreType>{StoreType::GetTimeMoney, StoreType::TimeSpeedUp}));

    const SpinConfig& wheel = Table<SpinConfig>();
    for (int segment = 1; segment <= 6; ++segment) {
        const SpinInfo* row = wheel.GetConfigInfoByKey(segment);
        ASSERT_NE(row, nullptr) << "segment " << segment;
        // The wheel is limited to these two kinds of prize; a row with another kind fails even if
        // its value is positive.
        EXPECT_TRUE(row->RewardEnum == RewardEnum::Earnings || row->RewardEnum == RewardEnum::Diamond) << segment;
        EXPECT_GT(row->RewardValue, 0) << segment;
    }
}

TEST_F(BalanceTablesTest, PicturesAndSoundsNameWhatTheEngineDraws) {
    const SpriteConfig& sprites = Table<SpriteConfig>();
    for (const SpriteInfo& row : sprites.tableList)
        EXPECT_NE(engine::ProceduralSprites::Find(row.ImageSprite), nullptr) << row.ImageName << ": " << row.ImageSprite;
    // The names the screens ask for: the wheel's prizes and the gift icons.
    for (const char* name : {"Gold", "Diamond", "Tip", "New", "GoldProduct", "Gift"})
        EXPECT_NE(sprites.GetConfigInfoByKey(std::string_view(name)), nullptr) << name;
    for (const TipGuideConfigInfo& row : Table<TipGuideConfig>().tableList) {
        EXPECT_NE(engine::ProceduralSprites::Find(row.IconStr), nullptr) << row.IconStr;
        EXPECT_NE(row.TipGuideType, GuideType::None) << row.ID;
        EXPECT_FALSE(row.Desc.empty()) << row.ID;
    }
    for (const TipNewConfigInfo& row : Table<TipNewConfig>().tableList) {
        EXPECT_FALSE(row.Title.empty()) << row.ID;
        EXPECT_FALSE(row.Desc.empty()) << row.ID;
    }

    // Kept in a named vector because begin and end must come from the same container; two calls of
    // BuiltInNames could return two different ones.
    const std::vector<std::string> builtIn = engine::AudioClip::BuiltInNames();
    const std::set<std::string> clips(builtIn.begin(), builtIn.end());
    // Without this an empty sound table would pass, as the loop would have nothing to check.
    ASSERT_FALSE(Table<Sound>().tableList.empty());
    for (const SoundInfo& row : Table<Sound>().tableList)
        EXPECT_TRUE(clips.count(row.SoundAudioClip)) << row.SoundName << ": " << row.SoundAudioClip;
}

// A greedy player on these tables: the first workshop pays within seconds,
// the second comes within minutes, the second factory within about an hour.
TEST(BalanceSimulationTest, TheFirstHoursPlayAsAPersonExpects) {
    balance::BalanceOptions options;
    // Two hours leave room beyond the 90 minutes allowed for the second factory, so a late opening
    // is reported with its time instead of as a missing milestone.
    options.hours = 2;
    options.assets = kAssets;
    options.progress = false;
    balance::BalanceSim sim(options);
    std::string error;
    ASSERT_TRUE(sim.Start(error)) << error;
    sim.Run();

    using Kind = balance::Milestone::Kind;
    const balance::Milestone* firstGold = sim.Find(Kind::FirstGold, 0);
    ASSERT_NE(firstGold, nullptr) << "the first workshop produced";
    EXPECT_LE(firstGold->seconds, 10.0);
    const balance::Milestone* second = sim.Find(Kind::Workshop, 2);
    ASSERT_NE(second, nullptr) << "the second workshop unlocked";
    EXPECT_LE(second->seconds, 600.0);
    const balance::Milestone* factory2 = sim.Find(Kind::Factory, 2);
    ASSERT_NE(factory2, nullptr) << "the second factory opened";
    EXPECT_LE(factory2->seconds, 90 * 60.0);
    // The time is bounded from both sides, so tables that become too generous fail just as tables
    // that become too slow do.
    EXPECT_GE(factory2->seconds, 30 * 60.0) << "and is not handed out";

    // Factory 1's workshops came one after another, none skipped.
    double last = 0;
    for (int id = 1; id <= 10; ++id) {
        const balance::Milestone* m = sim.Find(Kind::Workshop, id);
        ASSERT_NE(m, nullptr) << "workshop " << id;
        // Equal times are accepted, since a greedy player can buy two workshops at the same
        // moment. A workshop not reached within the simulated time has no milestone and already
        // failed above.
        EXPECT_GE(m->seconds, last) << "workshop " << id;
        last = m->seconds;
    }
    // front() on an empty list is undefined, so the message is built from it only if there is an
    // error to show.
    EXPECT_EQ(sim.ModelErrorCount(), 0) << (sim.ModelErrors().empty() ? "" : sim.ModelErrors().front());
}

}  // namespace
