/*
 * Checks the life of a workshop: waiting and unlocking, levels and stages, production cycles,
 * prices and offline gold. Most tests write values into the store, start or restart the game so
 * that the model loads them, then move the clock or run frames and compare state, stored values
 * and events. Frame time drives the production cycles, whereas the clock decides when a wait is
 * over and how much offline gold is due. Loops over cases empty the store and restart each time,
 * so that no case inherits levels or flags from the one before.
 */
#include <cmath>
#include <string>
#include <vector>

#include "FactoryModelFixture.h"

namespace {

using WorkShopTest = FactoryModelTest;

// Fixture tables: factories 1-3; factory 1 holds workshops 1-10 (GrindRate
// 4, 60, 720, 8640, ...; UnlockTime 0, 1, 5, ... minutes), factory 2 holds
// 11-13, factory 3 holds 21-22. Level speeds 1.0, 1.15, ..., 4.6. Settings:
// minWaitTime 1, everyReduceTime 0.1, MaxOfflineTime 7200, offlineRatio 0.5,
// speedUpRatio 2, maxStage 8. Research profits: ProductPrize 0.1,
// PipelineSpeed 0.03, EfficientProduction 0.2. Achievement 1 of factory 1
// rewards a factor of 0.1.

std::string Key(int id, const std::string& name) { return LocalSave::ComposeKey(WorkShop::GetSaveKey(id), name); }

// Writes the stored flag, not the running model. It has to come before StartGame or Restart, since
// flags are read from the store at start, and it sends no unlock event.
void Unlock(int id) { LocalSave::SetInt(Key(id, "isUnlock"), 1); }

TEST_F(WorkShopTest, KeysFollowTheWorkshopPrefix) {
    EXPECT_EQ(WorkShop::GetSaveKey(12), "WorkShop_12_{0}");
    EXPECT_EQ(Key(12, "level"), "WorkShop_12_level");
}

// Workshop 12 shows that ID and position differ: factory 2 begins at 11, so 12 is its second
// workshop.
TEST_F(WorkShopTest, FreshWorkshopDefaults) {
    StartGame();
    WorkShop& w = Shop(12);
    EXPECT_EQ(w.ID(), 12);
    EXPECT_EQ(w.FactoryID(), 2);
    EXPECT_EQ(w.Position(), 2);
    EXPECT_EQ(w.Level(), 1);
    EXPECT_EQ(w.Stage(), 0);
    EXPECT_FALSE(w.IsUnlock());
    EXPECT_FALSE(w.WaitUnlock());
    EXPECT_EQ(w.EndUnlockTime(), 0);
    EXPECT_EQ(w.EndTime(), Now()) << "offline time starts at construction";
    EXPECT_EQ(w.CreateIntervalTime(), 0.0f);
    EXPECT_EQ(w.CurrentGold(), 0);
    EXPECT_EQ(w.GetGoldGetSpeed(), 0) << "locked";
    // The end time shown above lives in memory only until something changes it.
    EXPECT_FALSE(LocalSave::HasKey(Key(12, "endTime"))) << "defaults are not written back";
}

// The rate is a product of the workshop's base value, level speed, stage factor, research,
// achievement and speed-up. Efficient research goes by the position inside the factory, not by ID:
// position 3 gains, position 4 does not, and workshop 11 gains as the first of factory 2. A reset
// of the factory adds 30 to the exponent, so 10 becomes 1e31.
TEST_F(WorkShopTest, ProductionRate) {
    struct Case {
        const char* what;
        int id;
        std::vector<std::pair<std::string, int>> ints;  // stored before start
        double rate;
        bool speedUp = false;
    };
    const Case cases[] = {
        {"level 1, ValueID 1", 1, {}, 10},
        {"level 2 uses the level's speed (float 1.15)", 1, {{"WorkShop_1_level", 2}}, 19.549999594688416},
        {"level 25", 1, {{"WorkShop_1_level", 25}}, 178 * static_cast<double>(4.6f)},
        {"ValueID 2", 2, {}, 100},
        {"stage 2 triples", 1, {{"WorkShop_1_stage", 2}}, 30},
        {"product research in single precision", 1, {{"UpgradeInfo_ProductPrize_1_level", 2}}, 12.000000476837158},
        {"efficient research on position 3", 3, {{"UpgradeInfo_EfficientProduction_1_level", 1}}, 1200.0000476837158},
        {"efficient research skips position 4", 4, {{"UpgradeInfo_EfficientProduction_1_level", 1}}, 10000},
        {"efficient research of factory 2 on its first workshop", 11,
         {{"UpgradeInfo_EfficientProduction_2_level", 1}}, 120000004768.37158},
        {"research of factory 1 does not reach factory 2", 11,
         {{"UpgradeInfo_ProductPrize_1_level", 3}, {"UpgradeInfo_EfficientProduction_1_level", 3}}, 1e11},
        {"collected achievement factor", 1, {{"AchievementInfo_1_isGet", 1}}, 10 * static_cast<double>(0.1f)},
        {"reached but uncollected achievement", 1, {{"AchievementInfo_1_currentValue", 500}}, 10},
        {"one reset of its factory adds 10 x 3 to the exponent", 1, {{"FactoryInfo_1_resetCount", 1}}, 1e30 * 10},
        {"reset of another factory", 11, {{"FactoryInfo_1_resetCount", 2}}, 1e11},
        {"speed-up doubles", 1, {}, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Levels, resets and flags of the previous case would otherwise be loaded by the restart
        // below.
        store.DeleteAll();
        Unlock(c.id);
        for (const auto& [key, value] : c.ints) StoreInt(key, value);
        // The speed-up lasts as long as its stored end time lies ahead, here by 600 seconds, so it
        // is still running when the rate is read.
        if (c.speedUp) LocalSave::SetLong("init_speedUpEndTime", Now() + Ticks(600));
        Restart();
        // This comparison allows only a few units in the last place of a double. The float
        // rounding of the profits is therefore part of the expected values, as in
        // 12.000000476837158 instead of 12.
        EXPECT_DOUBLE_EQ(Shop(c.id).GetGoldGetSpeed(), c.rate);
    }
}

// Level 10 without research gives 1 + 2.5 - 1 = 2.5 s. Level 1 with pipeline level 2 gives (1 -
// 0.06) x 3.4 = 3.196 s.
TEST_F(WorkShopTest, ProductionInterval) {
    struct Case {
        int level;
        int pipelineLevel;
        float interval;
    };
    // (1 - p) x (minWaitTime + everyReduceTime x 25 - everyReduceTime x level), all in float
    const Case cases[] = {
        {1, 0, 3.4000000953674316f},  {2, 0, 3.299999952316284f},  {10, 0, 2.5f},
        {25, 0, 1.0f},                {1, 2, 3.196000099182129f},  {25, 2, 0.9399999976158142f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " pipeline " << c.pipelineLevel);
        store.DeleteAll();
        Unlock(1);
        StoreInt("WorkShop_1_level", c.level);
        StoreInt("UpgradeInfo_PipelineSpeed_1_level", c.pipelineLevel);
        Restart();
        WorkShop& w = Shop(1);
        EXPECT_EQ(w.CreateIntervalTime(), 0.0f) << "not computed at start";
        Frame(0.5f);
        // An exact comparison of floats: doing the same sum in double or in another order can
        // change the last digits and fail here.
        EXPECT_EQ(w.CreateIntervalTime(), c.interval);
        EXPECT_EQ(w.LastRefreshTime(), 0.0f) << "the frame that computes the interval does not produce";
    }
}

// The event carries 19.55 x 3.3 = 64.515 as it is, while the stored gold grows by the rounded 65.
// Anything that adds up event amounts will therefore differ slightly from the gold in the
// workshop.
TEST_F(WorkShopTest, CycleCreditsRoundedGoldAndAnnouncesTheUnroundedAmount) {
    Unlock(1);
    StoreInt("WorkShop_1_level", 2);
    StartGame();
    WorkShop& w = Shop(1);
    EventLog events;
    events.WatchEconomy();
    Frame(0.1f);  // computes the interval: 3.3 s
    const float interval = w.CreateIntervalTime();
    ASSERT_EQ(interval, 3.299999952316284f);
    const double amount = w.GetGoldGetSpeed() * interval;  // 64.51499...

    // Moves the clock away from the time of construction, so the later check of EndTime shows that
    // the cycle has set it anew.
    clock.AdvanceSeconds(30);
    for (int i = 0; i < 6; ++i) Frame(0.5f);
    // The 0.1 s of the frame that computed the interval do not count. If they did, the sum would
    // be 3.35 s and the cycle would already end here.
    Frame(0.25f);  // 3.25 s: not beyond the interval yet
    EXPECT_TRUE(events.Only("CreateItem").empty());
    EXPECT_EQ(w.CurrentGold(), 0);
    Frame(0.25f);
    EXPECT_EQ(events.Only("CreateItem"),
              std::vector<std::string>{"CreateItem(1," + engine::fmt::General(amount) + ")"});
    EXPECT_EQ(w.CurrentGold(), 65) << "round(64.515)";
    EXPECT_EQ(w.EndTime(), Now());
    EXPECT_EQ(Stored(Key(1, "endTime")), std::to_string(Now()));
    EXPECT_EQ(w.LastRefreshTime(), 0.0f);
    EXPECT_TRUE(events.Only("WorkShopGetGold").empty()) << "a cycle changes the stored gold silently";
    // The achievement counts cycles, not gold: it goes up by 1 although 65 gold came in.
    EXPECT_EQ(AchievementMgr::Instance().GetAchievementInfoInfo(1)->CurrentValue(), 1)
        << "one unit of CollectionOil for the factory";
}

TEST_F(WorkShopTest, LongFrameGivesOneCycleAndDropsTheOvershoot) {
    Unlock(1);
    StartGame();
    WorkShop& w = Shop(1);
    EventLog events;
    events.WatchEconomy();
    Frame(0.1f);
    Frame(30.0f);  // nearly nine intervals in one frame
    EXPECT_EQ(events.Only("CreateItem").size(), 1u);
    EXPECT_EQ(w.CurrentGold(), 34) << "round(10 x 3.4)";
    EXPECT_EQ(w.LastRefreshTime(), 0.0f);
    Frame(3.0f);
    EXPECT_EQ(events.Only("CreateItem").size(), 1u) << "the next cycle starts from 0";
}

// Each frame of 4 s is longer than the interval of 3.4 s and pays round(34), so two of them leave
// 68.
TEST_F(WorkShopTest, UncollectedGoldSurvivesARestart) {
    Unlock(1);
    StartGame();
    Frame(0.1f);
    Frame(4.0f);
    Frame(4.0f);
    ASSERT_EQ(Shop(1).CurrentGold(), 68);
    Restart();
    EXPECT_EQ(Shop(1).CurrentGold(), 68);
}

// The interval stays 0 as well, because frames compute it for unlocked workshops only.
TEST_F(WorkShopTest, LockedWorkshopDoesNotProduce) {
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Play(10);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(Shop(2).CreateIntervalTime(), 0.0f);
}

// A level costs base value x 4 x GrindRate x 3 x level, so the first workshop pays 10 x 4 x 4 x 3
// = 480 at level 1. The level's speed has no part in it. Unlocking costs 20 x base value x
// (GrindRate of the previous workshop x 3 + 1): for workshop 2 that is 20 x 100 x 13 = 26000. A
// reset raises the base value, and both prices with it, but the first workshop stays free.
TEST_F(WorkShopTest, Prices) {
    struct Case {
        const char* what;
        int id;
        int level;
        int resetCount;  // of factory 1
        double levelCost;
        double unlockCost;
    };
    const Case cases[] = {
        {"first workshop", 1, 1, 0, 480, 0},
        {"level 2 costs twice level 1", 1, 2, 0, 960, 0},
        {"level 24", 1, 24, 0, 480 * 24, 0},
        {"second workshop, from the first one's GrindRate", 2, 1, 0, 72000, 2000 * 13},
        {"third workshop", 3, 3, 0, 1000.0 * 4 * 720 * 3 * 3, 20000 * 181},
        {"fourth workshop", 4, 1, 0, 10000.0 * 4 * 8640 * 3, 200000.0 * 2161},
        {"first workshop of factory 2, from workshop 10", 11, 1, 0, 1e11 * 4 * 5 * 3,
         2e12 * (25798901760.0 * 3 + 1)},
        {"after a reset the first workshop still unlocks for free", 1, 1, 1, 1e31 * 4 * 4 * 3, 0},
        {"after a reset", 2, 1, 1, 1e32 * 4 * 60 * 3, (1e33 + 1e33) * 13},
        {"a reset of factory 1 does not reach factory 2", 11, 1, 1, 1e11 * 4 * 5 * 3,
         2e12 * (25798901760.0 * 3 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        StoreInt(Key(c.id, "level"), c.level);
        StoreInt("FactoryInfo_1_resetCount", c.resetCount);
        Restart();
        EXPECT_DOUBLE_EQ(Shop(c.id).GetLevelCost(), c.levelCost);
        EXPECT_DOUBLE_EQ(Shop(c.id).GetUnlockCost(), c.unlockCost);
    }
}

// The price needs the GrindRate of the workshop with the ID just below. Workshop 21 is the first
// of factory 3 and has no such row, so the lookup logs an error and the price is 0.
TEST_F(WorkShopTest, UnlockPriceWithoutAPreviousRowIsZero) {
    StartGame();
    engine::LogCapture log;
    EXPECT_EQ(Shop(21).GetUnlockCost(), 0) << "workshop 20 is not in the table";
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"WorkShopConfig:没有找到此值:20"});
}

// Paying only starts the wait. The workshop opens in a frame once the clock has reached the end
// time, and reaching it exactly is enough: 60 s open workshop 2, 59.9 s do not.
TEST_F(WorkShopTest, WaitingUnlock) {
    struct Case {
        int id;
        double after;  // seconds after paying
        bool unlocked;
    };
    const Case cases[] = {
        {1, 0, true},  // no waiting time: unlocked on the next frame
        {2, 59.9, false}, {2, 60, true}, {2, 3600, true},
        {3, 299, false},  {3, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "workshop " << c.id << " after " << c.after << " s");
        store.DeleteAll();
        Restart();
        Wallet().SetGold(1e9);
        // Created after the wallet is filled, so that this gold change is not among the expected
        // events.
        EventLog events;
        events.WatchEconomy();
        WorkShop& w = Shop(c.id);
        const double price = w.GetUnlockCost();
        w.UnlockWorkShop();
        EXPECT_EQ(Wallet().Gold(), 1e9 - price);
        // Holds for workshop 1 too: even without a waiting time it passes through the waiting
        // state until the next frame.
        EXPECT_TRUE(w.WaitUnlock());
        EXPECT_EQ(w.EndUnlockTime(), Now() + Ticks(w.GetWaitUnlockTimeSec()));
        clock.AdvanceSeconds(c.after);
        Frame(0.1f);
        EXPECT_EQ(w.IsUnlock(), c.unlocked);
        EXPECT_EQ(w.WaitUnlock(), !c.unlocked);
        const std::string id = std::to_string(c.id);
        // The order matters: gold is taken before the wait is announced, and the unlock follows
        // only from the frame. The free first workshop sends the gold events as well.
        std::vector<std::string> expected{"GoldChange", "GetGold(" + engine::fmt::General(-price) + ")",
                                          "WorkShopWaitUnlock(" + id + ")"};
        if (c.unlocked) expected.push_back("WorkShopUnlock(" + id + ")");
        EXPECT_EQ(events.seen, expected);
        Restart();
        EXPECT_EQ(Shop(c.id).IsUnlock(), c.unlocked) << "after a restart";
        EXPECT_EQ(Shop(c.id).WaitUnlock(), !c.unlocked);
    }
}

// The price of workshop 2 is 2000 x 13 = 26000, so the wallet is first one short and then exact.
TEST_F(WorkShopTest, UnaffordableUnlockChangesNothing) {
    StartGame();
    Wallet().SetGold(25999);
    EventLog events;
    events.WatchEconomy();
    Shop(2).UnlockWorkShop();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Not much cash"});
    EXPECT_FALSE(Shop(2).WaitUnlock());
    EXPECT_EQ(Wallet().Gold(), 25999);
    EXPECT_TRUE(events.seen.empty());
    Wallet().SetGold(26000);
    Shop(2).UnlockWorkShop();
    EXPECT_TRUE(Shop(2).WaitUnlock()) << "exactly the price is enough";
    EXPECT_EQ(Wallet().Gold(), 0);
}

// Both ways of unlocking refuse an open workshop before touching gold, flags or events, and each
// logs the same error.
TEST_F(WorkShopTest, UnlockingAnUnlockedWorkshopOnlyLogs) {
    Unlock(2);
    StartGame();
    Wallet().SetGold(1e9);
    engine::LogCapture log;
    EventLog events;
    events.WatchEconomy();
    Shop(2).UnlockWorkShop();
    Shop(2).UnlockWorkShopNoTime();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[WorkShop]:车间已经解锁不需要在解锁",
                                                      "[WorkShop]:车间已经解锁不需要在解锁"}));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(Wallet().Gold(), 1e9);
}

TEST_F(WorkShopTest, ImmediateUnlockEndsAWaitAtOnce) {
    StartGame();
    Wallet().SetGold(1e9);
    Shop(3).UnlockWorkShop();
    EventLog events;
    events.WatchEconomy();
    Shop(3).UnlockWorkShopNoTime();
    EXPECT_TRUE(Shop(3).IsUnlock());
    EXPECT_FALSE(Shop(3).WaitUnlock());
    EXPECT_EQ(events.seen, std::vector<std::string>{"WorkShopUnlock(3)"});
    // The default of -1 tells a stored 0 from a missing entry, so this shows that the end of the
    // wait was written.
    EXPECT_EQ(LocalSave::GetInt(Key(3, "waitUnlock"), -1), 0);
    EXPECT_EQ(LocalSave::GetInt(Key(3, "isUnlock"), -1), 1);
}

// The setters compare with the current value first. Without that, setting a default would create
// store entries and repeat the unlock event.
TEST_F(WorkShopTest, WritingAFlagWithItsOwnValueWritesAndEmitsNothing) {
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Shop(2).SetIsUnlock(false);
    Shop(2).SetWaitUnlock(false);
    EXPECT_FALSE(LocalSave::HasKey(Key(2, "isUnlock")));
    EXPECT_FALSE(LocalSave::HasKey(Key(2, "waitUnlock")));
    EXPECT_TRUE(events.seen.empty());
    Shop(2).SetIsUnlock(true);
    Shop(2).SetIsUnlock(false);
    EXPECT_EQ(events.seen, std::vector<std::string>{"WorkShopUnlock(2)"}) << "no event when it becomes false";
}

// A stored 2 counts as false, so code that writes these flags has to write exactly 1.
TEST_F(WorkShopTest, StoredFlagsAreTrueOnlyWhenOne) {
    StoreInt(Key(2, "isUnlock"), 2);
    StoreInt(Key(3, "waitUnlock"), 1);
    StartGame();
    EXPECT_FALSE(Shop(2).IsUnlock());
    EXPECT_TRUE(Shop(3).WaitUnlock());
}

TEST_F(WorkShopTest, LevelUp) {
    Unlock(1);
    StartGame();
    WorkShop& w = Shop(1);
    // Computes the interval for level 1, which LevelUp then has to replace by itself, without
    // another frame.
    Frame(0.1f);
    Wallet().SetGold(1000);
    EventLog events;
    events.WatchEconomy();
    w.LevelUp();  // 480
    EXPECT_EQ(w.Level(), 2);
    EXPECT_EQ(Wallet().Gold(), 520);
    EXPECT_EQ(w.CreateIntervalTime(), 3.299999952316284f) << "the new level's interval";
    // Gold goes first, then the level is announced, so a listener of the level event already sees
    // the reduced wallet.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"GoldChange", "GetGold(-480)", "WorkShopLevelUp(1)"}));
    events.Clear();
    w.LevelUp();  // 960: short
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Not much cash"});
    EXPECT_EQ(w.Level(), 2);
    EXPECT_EQ(Wallet().Gold(), 520);
    EXPECT_TRUE(events.seen.empty());
    Restart();
    EXPECT_EQ(Shop(1).Level(), 2);
}

// The wallet could easily pay the price of 480 x 25 = 12000, so it is the level limit that stops
// the purchase, and no gold is lost.
TEST_F(WorkShopTest, LevelUpAtTheTopOnlyLogs) {
    Unlock(1);
    StoreInt(Key(1, "level"), 25);
    StartGame();
    Wallet().SetGold(1e12);
    engine::LogCapture log;
    EXPECT_TRUE(Shop(1).IsMaxLevel());
    Shop(1).LevelUp();
    EXPECT_EQ(Shop(1).Level(), 25);
    EXPECT_EQ(Wallet().Gold(), 1e12);
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"[WorkShop]:车间满级 暂时不能升级"});
}

TEST_F(WorkShopTest, IsMaxLevelFromLevel25) {
    for (int level : {1, 24, 25}) {
        store.DeleteAll();
        StoreInt(Key(1, "level"), level);
        Restart();
        EXPECT_EQ(Shop(1).IsMaxLevel(), level == 25) << level;
    }
}

// A stage resets the level to 1, so the cycle goes from 1.0 s back to 3.4 s at once. Listeners
// that show the level have to react to WorkShopStageUp too, because no WorkShopLevelUp comes with
// it.
TEST_F(WorkShopTest, StageUpReturnsToLevel1WithoutALevelEvent) {
    Unlock(1);
    StoreInt(Key(1, "level"), 25);
    StoreInt(Key(1, "stage"), 3);
    StartGame();
    Frame(0.1f);
    EventLog events;
    events.WatchEconomy();
    Shop(1).StageUp();
    EXPECT_EQ(Shop(1).Level(), 1);
    EXPECT_EQ(Shop(1).Stage(), 4);
    EXPECT_EQ(Shop(1).CreateIntervalTime(), 3.4000000953674316f);
    EXPECT_EQ(events.seen, std::vector<std::string>{"WorkShopStageUp(1)"});
    Restart();
    EXPECT_EQ(Shop(1).Level(), 1);
    EXPECT_EQ(Shop(1).Stage(), 4);
}

// At stage 8, the configured maximum, the call leaves the level at 25 as well. Resetting it before
// checking the stage would cost the player the levels.
TEST_F(WorkShopTest, StageUpStopsAtTheLastStage) {
    Unlock(1);
    StoreInt(Key(1, "level"), 25);
    StoreInt(Key(1, "stage"), 8);
    StartGame();
    engine::LogCapture log;
    Shop(1).StageUp();
    EXPECT_EQ(Shop(1).Stage(), 8);
    EXPECT_EQ(Shop(1).Level(), 25);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[WorkShop]:已经达到满级阶段不能在升级"});
}

// Rounding comes before the offline ratio: 0.25 s give 10 x 0.25 = 2.5, rounded to 2, and half of
// that is 1. The fractions chosen are exact in binary, so the products are true halves and show
// the rounding to even. The cap makes 7201 s and a whole day pay the same 36000.
TEST_F(WorkShopTest, OfflineGold) {
    struct Case {
        double elapsed;
        double gold;  // rate 10, capped at 7200 s, rounded halves to even, x 0.5
    };
    const Case cases[] = {
        {100, 500},  {7200, 36000}, {7201, 36000}, {86400, 36000}, {0, 0},
        {0.25, 1},   // round(2.5) = 2
        {0.75, 4},   // round(7.5) = 8
        {1.25, 6},   // round(12.5) = 12
        {-100, -500},  // clock set back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        store.DeleteAll();
        Unlock(1);
        Restart();
        WorkShop& w = Shop(1);
        clock.AdvanceSeconds(c.elapsed);
        EXPECT_EQ(w.GetOfflineGold(), c.gold);
        EXPECT_EQ(w.EndTime(), Now()) << "the offline start moves to now";
        // Reading the amount also settles it, so a caller has to keep the result; a second call
        // finds no time elapsed.
        EXPECT_EQ(w.GetOfflineGold(), 0) << "settled once";
    }
}

// The early exit for locked workshops leaves EndTime alone, unlike the settlement of an open one.
TEST_F(WorkShopTest, OfflineGoldOfALockedWorkshopIsZeroAndKeepsItsStart) {
    StartGame();
    const int64_t start = Shop(2).EndTime();
    clock.AdvanceSeconds(1000);
    EXPECT_EQ(Shop(2).GetOfflineGold(), 0);
    EXPECT_EQ(Shop(2).EndTime(), start);
}

// Without the cycle moving the start, 150 s would count and give 750. Only the 100 s after it do:
// 100 x 10 x 0.5 = 500.
TEST_F(WorkShopTest, OfflineTimeStartsAtTheLastCycle) {
    Unlock(1);
    StartGame();
    Frame(0.1f);
    clock.AdvanceSeconds(50);
    Frame(3.5f);  // a cycle: the offline start is now
    clock.AdvanceSeconds(100);
    Restart();
    EXPECT_EQ(Shop(1).GetOfflineGold(), 500);
}

// The jump to level 25 is announced once and not per level, and no gold event appears because
// nothing is paid.
TEST_F(WorkShopTest, DebugMaximum) {
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Shop(5).SetMax();
    EXPECT_TRUE(Shop(5).IsUnlock());
    EXPECT_EQ(Shop(5).Level(), 25);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"WorkShopUnlock(5)", "WorkShopLevelUp(5)"}));
}

TEST_F(WorkShopTest, DumpStateDescribesTheWorkshop) {
    Unlock(1);
    StartGame();
    // Needed for the interval in the dump, which would still be 0 right after the start.
    Frame(0.1f);
    const nlohmann::json state = Shop(1).DumpState();
    EXPECT_EQ(state["id"], 1);
    EXPECT_EQ(state["unlocked"], true);
    EXPECT_EQ(state["waiting"], false);
    EXPECT_EQ(state["level"], 1);
    EXPECT_EQ(state["stage"], 0);
    EXPECT_EQ(state["rate"], 10.0);
    // JSON numbers are held as double, so the value is read back as float to match the float
    // literal.
    EXPECT_EQ(state["interval"].get<float>(), 3.4000000953674316f);
    EXPECT_EQ(state["levelCost"], 480.0);
    EXPECT_EQ(state["unlockCost"], 0.0);
    EXPECT_EQ(state["gold"], 0.0);
}

}  // namespace

namespace {

// An unlock end time the save holds at the int64 limits: long past ends the
// wait at once (the difference to now must not wrap around into the future),
// far ahead keeps waiting.
TEST_F(WorkShopTest, StoredUnlockEndTimesAtTheInt64LimitsDoNotWrap) {
    for (const auto& [end, unlocked] : {std::pair{INT64_MIN, true}, std::pair{INT64_MAX, false}}) {
        SCOPED_TRACE(end);
        store.DeleteAll();
        StoreInt(Key(3, "waitUnlock"), 1);
        // End times are stored as decimal text, which keeps all 64 bits of the value.
        LocalSave::SetString(Key(3, "endUnlockTime"), std::to_string(end));
        Restart();
        // One frame is enough to decide, since waits are checked against the clock on each frame.
        Frame(0.1f);
        EXPECT_EQ(Shop(3).IsUnlock(), unlocked);
        EXPECT_EQ(Shop(3).WaitUnlock(), !unlocked);
    }
}

}  // namespace
