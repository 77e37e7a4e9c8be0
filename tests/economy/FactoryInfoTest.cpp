/*
 * Exercises a factory's life against a seeded save: opening by payment and waiting, resetting,
 * collecting, summing its workshops and joining their paths. Most tests write raw keys first and
 * then start or restart the game, because state is read from the store at load; seeding afterwards
 * would not reach the factories in memory. Waiting periods are driven by moving the manual clock
 * and then running a frame, since an expired wait is acted on by the frame and not by the clock.
 * Results are read through getters, the wallet, recorded events, toasts and captured log lines.
 */
#include <string>
#include <vector>

#include "FactoryModelFixture.h"

namespace {

using FactoryInfoTest = FactoryModelTest;

// Builds the full store key of one field, so Key(2, "resetCount") gives
// "FactoryInfo_2_resetCount". The tests seed through it, and one test below pins the literal form,
// because a changed format would orphan existing saves.
std::string Key(int id, const std::string& name) { return LocalSave::ComposeKey(FactoryInfo::GetSaveKey(id), name); }
std::string ShopKey(int id, const std::string& name) { return LocalSave::ComposeKey(WorkShop::GetSaveKey(id), name); }

// Factory 1 must be usable on any save, so its lock, wait and end time ignore stored values. The
// second case stores contradictory ones on purpose: locked, waiting, and an end time far from
// zero.
TEST_F(FactoryInfoTest, FirstFactoryIsOpenWhateverTheStoreSays) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    const Case cases[] = {
        {"empty store", {}, {}},
        {"stored as locked and waiting",
         {{"FactoryInfo_1_isUnlock", 0}, {"FactoryInfo_1_waitUnlock", 1}},
         {{"FactoryInfo_1_endUnlockTime", "99999999999999999"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        for (const auto& [k, v] : c.ints) StoreInt(k, v);
        for (const auto& [k, v] : c.texts) StoreText(k, v);
        // Counted after seeding and before loading, so the comparison below catches any key that
        // loading adds.
        const size_t keys = store.Count();
        Restart();
        FactoryInfo& f = Factory(1);
        EXPECT_TRUE(f.IsUnlock());
        EXPECT_FALSE(f.WaitUnlock());
        EXPECT_EQ(f.EndUnlockTime(), 0);
        EXPECT_EQ(f.GetUnlockCost(), 0);
        EXPECT_EQ(store.Count(), keys) << "nothing is written for it";
    }
}

// The end time is kept as text and must come back to the last digit. 638712345678901234 is above
// 2^53 and not a multiple of 128, the spacing of doubles at that size, so a detour through double
// would change it.
TEST_F(FactoryInfoTest, KeysAndLoadedState) {
    StoreInt(Key(2, "isUnlock"), 0);
    StoreInt(Key(2, "waitUnlock"), 1);
    StoreText(Key(2, "endUnlockTime"), "638712345678901234");
    StoreInt(Key(2, "resetCount"), 2);
    StoreInt(Key(1, "resetCount"), 1);
    StartGame();
    EXPECT_EQ(Key(2, "resetCount"), "FactoryInfo_2_resetCount");
    EXPECT_FALSE(Factory(2).IsUnlock());
    EXPECT_TRUE(Factory(2).WaitUnlock());
    EXPECT_EQ(Factory(2).EndUnlockTime(), 638712345678901234);
    EXPECT_EQ(Factory(2).ResetCount(), 2);
    EXPECT_EQ(Factory(1).ResetCount(), 1) << "the first factory loads its reset count normally";
    ASSERT_EQ(Factory(2).WorkShops().size(), 3u);
    EXPECT_EQ(Factory(2).WorkShops()[0]->ID(), 11);
    EXPECT_EQ(Factory(1).WorkShops().size(), 10u);
}

// A factory has no price of its own: it costs what its first workshop costs. For factory 2 that is
// workshop 11, and the second check works the figure out from the table: 2e12 * 77396705281, about
// 1.55e23.
TEST_F(FactoryInfoTest, UnlockPriceIsTheFirstWorkshopsPrice) {
    StartGame();
    EXPECT_DOUBLE_EQ(Factory(2).GetUnlockCost(), Shop(11).GetUnlockCost());
    // From the row before workshop 11 (workshop 10, GrindRate 25798901760)
    // and workshop 11's own ValueID.
    EXPECT_DOUBLE_EQ(Factory(2).GetUnlockCost(), 2e12 * (25798901760.0 * 3 + 1));
}

TEST_F(FactoryInfoTest, ResetPrice) {
    struct Case {
        int factory;
        int resetCount;
        double price;  // 62 x 10^(10F + 10N(R + 1) - 8), N = 3
    };
    // Factory 1 with no resets gives the exponent 10 + 30 - 8 = 32. Each further reset adds 30 and
    // each later factory adds 10, so factory 3 after one reset gives 30 + 60 - 8 = 82.
    const Case cases[] = {
        {1, 0, 62e32},
        {1, 1, 62e62},
        {1, 2, 62e92},
        {2, 0, 62e42},
        {3, 1, 62e82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factory " << c.factory << " resets " << c.resetCount);
        store.DeleteAll();
        StoreInt(Key(c.factory, "resetCount"), c.resetCount);
        Restart();
        EXPECT_DOUBLE_EQ(Factory(c.factory).GetResetCost(), c.price);
    }
}

TEST_F(FactoryInfoTest, PaidUnlockWaitsThenOpensAndStartsTheFirstWorkshopsWait) {
    StartGame();
    const double price = Factory(2).GetUnlockCost();
    // The wallet holds exactly the price, so this also checks that an equal amount is enough and
    // that the whole price is taken.
    Wallet().SetGold(price);
    EventLog events;
    events.WatchEconomy();
    Factory(2).UnlockFactory();
    EXPECT_EQ(Wallet().Gold(), 0);
    EXPECT_TRUE(Factory(2).WaitUnlock());
    EXPECT_EQ(Factory(2).EndUnlockTime(), Now() + Ticks(30 * 60));
    EXPECT_EQ(events.Only("Factory"), std::vector<std::string>{"FactoryWaitUnlock(2)"});

    struct Step {
        double advance;
        bool open;
        bool firstWaiting;
        bool firstUnlocked;
    };
    // Each advance is added to the ones before it: 1799 s is one second short, 1800 s opens the
    // factory, 1919 s leaves workshop 11 one second short of its 120 s, and 1920 s opens it. The
    // workshop's wait begins when the factory opens, not at the purchase.
    const Step steps[] = {
        {1799, false, false, false},
        {1, true, true, false},  // 30 min: open; workshop 11 waits its own 2 min
        {119, true, true, false},
        {1, true, false, true},
    };
    for (const Step& s : steps) {
        clock.AdvanceSeconds(s.advance);
        Frame(0.1f);
        SCOPED_TRACE(testing::Message() << "at " << (Now() - Factory(2).EndUnlockTime()) / engine::kTicksPerSecond);
        EXPECT_EQ(Factory(2).IsUnlock(), s.open);
        EXPECT_EQ(Factory(2).WaitUnlock(), !s.open);
        EXPECT_EQ(Shop(11).WaitUnlock(), s.firstWaiting);
        EXPECT_EQ(Shop(11).IsUnlock(), s.firstUnlocked);
    }
    EXPECT_EQ(events.Only("Factory"), (std::vector<std::string>{"FactoryWaitUnlock(2)", "FactoryUnlock(2)"}));
    EXPECT_EQ(events.Only("WorkShop"), (std::vector<std::string>{"WorkShopWaitUnlock(11)", "WorkShopUnlock(11)"}));
    // Opening a factory starts the first workshop only; workshop 12 has to be bought separately.
    EXPECT_FALSE(Shop(12).IsUnlock() || Shop(12).WaitUnlock());
}

// Time that passes while the game is closed counts towards the wait, but loading does not open the
// factory. After the restart it still reads as waiting, and the first frame opens it and starts
// workshop 21. The second restart shows that both changes reached the store.
TEST_F(FactoryInfoTest, WaitingFactoryOpensAfterARestart) {
    StartGame();
    Wallet().SetGold(1e30);
    Factory(3).UnlockFactory();
    clock.AdvanceSeconds(3600);
    Restart();
    EXPECT_TRUE(Factory(3).WaitUnlock());
    Frame(0.1f);
    EXPECT_TRUE(Factory(3).IsUnlock());
    EXPECT_TRUE(Shop(21).WaitUnlock());
    Restart();
    EXPECT_TRUE(Factory(3).IsUnlock());
    EXPECT_FALSE(Factory(3).WaitUnlock());
    EXPECT_TRUE(Shop(21).WaitUnlock());
    EXPECT_EQ(LocalSave::GetInt(Key(3, "isUnlock"), -1), 1);
}

// Workshop 12 has an expired wait and would open on its next tick. It stays waiting because a
// locked factory does not pass frames on to its workshops; one frame after the factory opens, the
// workshop opens too.
TEST_F(FactoryInfoTest, LockedFactoryDoesNotTickItsWorkshops) {
    StoreInt(ShopKey(12, "waitUnlock"), 1);  // end time 0: long past
    StartGame();
    Play(1);
    EXPECT_TRUE(Shop(12).WaitUnlock()) << "its factory is locked";
    Factory(2).UnlockFactoryNoTime();
    Frame(0.1f);
    EXPECT_TRUE(Shop(12).IsUnlock());
}

// Two refusals with different signals: too little gold shows a toast, while unlocking an open
// factory logs an error, with separate wording for the paid and the immediate route. Neither may
// send an event or touch the wallet.
TEST_F(FactoryInfoTest, UnaffordableOrRepeatedUnlockChangesNothing) {
    StartGame();
    const double price = Factory(2).GetUnlockCost();
    Wallet().SetGold(price / 2);
    engine::LogCapture log;
    EventLog events;
    events.WatchEconomy();
    Factory(2).UnlockFactory();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Not much cash"});
    EXPECT_FALSE(Factory(2).WaitUnlock());
    Factory(1).UnlockFactory();
    Factory(1).UnlockFactoryNoTime();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"[FactoryInfo]:工厂已经解锁", "[FactoryInfo]:工厂已经解锁不需要在解锁"}));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(Wallet().Gold(), price / 2);
}

TEST_F(FactoryInfoTest, ImmediateUnlock) {
    StartGame();
    Wallet().SetGold(1e30);
    Factory(2).UnlockFactory();
    // Recording starts after the paid unlock, so the list holds just what the immediate unlock
    // sends. Workshop 11 begins its wait before the factory announces itself, so a listener to
    // FactoryUnlock already finds that workshop waiting.
    EventLog events;
    events.WatchEconomy();
    Factory(2).UnlockFactoryNoTime();
    EXPECT_TRUE(Factory(2).IsUnlock());
    EXPECT_FALSE(Factory(2).WaitUnlock());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"WorkShopWaitUnlock(11)", "FactoryUnlock(2)"}));
}

// A reset takes the price, raises the reset count, returns the workshops to level 1 and locks all
// but the first, which opens again without a wait. Stage and uncollected gold survive, and that is
// why workshops 3 and 4 are seeded with them.
TEST_F(FactoryInfoTest, ResetSendsWorkshopsBackAndKeepsStageAndGold) {
    for (int id = 1; id <= 10; ++id) {
        StoreInt(ShopKey(id, "isUnlock"), 1);
        StoreInt(ShopKey(id, "level"), 25);
    }
    StoreInt(ShopKey(3, "stage"), 2);
    StoreText(ShopKey(4, "lastGetGold"), "777");
    StartGame();
    // IsAllLock is true when every workshop is unlocked, the reverse of how its name reads. The
    // reset below turns it false.
    ASSERT_TRUE(Factory(1).IsAllLock());
    const double price = Factory(1).GetResetCost();
    Wallet().SetGold(price);
    EventLog events;
    events.WatchEconomy();
    Factory(1).ReSetFactory();
    EXPECT_EQ(Wallet().Gold(), 0);
    EXPECT_EQ(Factory(1).ResetCount(), 1);
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Shop(id).Level(), 1);
        EXPECT_EQ(Shop(id).IsUnlock(), id == 1) << "only the first workshop reopens";
    }
    EXPECT_EQ(Shop(3).Stage(), 2);
    EXPECT_EQ(Shop(4).CurrentGold(), 777);
    EXPECT_FALSE(Factory(1).IsAllLock());
    EXPECT_DOUBLE_EQ(Factory(1).GetResetCost(), 62e62);
    EXPECT_DOUBLE_EQ(Shop(1).GetGoldGetSpeed(), 1e31) << "10^30 times the old level-1 rate";
    // Workshop 1: level, lock, reset, unlock again; the others: level, lock, reset.
    EXPECT_EQ(events.Only("WorkShop").size(), 10u * 2 + 1);
    EXPECT_EQ(events.Only("WorkShopUnlock"), std::vector<std::string>{"WorkShopUnlock(1)"});
    // The factory's own event comes last, so a listener to it sees workshops that have already
    // been reset.
    EXPECT_EQ(events.seen.back(), "FactoryResetUp(1)");
    Restart();
    EXPECT_EQ(Factory(1).ResetCount(), 1);
    EXPECT_TRUE(Shop(1).IsUnlock());
    EXPECT_FALSE(Shop(2).IsUnlock());
    EXPECT_EQ(Shop(5).Level(), 1);
}

// The first reset of factory 1 costs 62e32, so 61e32 falls just short. The refusal must leave both
// the count and the gold as they were.
TEST_F(FactoryInfoTest, UnaffordableResetChangesNothing) {
    StartGame();
    Wallet().SetGold(61e32);
    Factory(1).ReSetFactory();
    EXPECT_EQ(Factory(1).ResetCount(), 0);
    EXPECT_EQ(Wallet().Gold(), 61e32);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Not much cash"});
}

// A wait that is already running outlives the reset with the same end time. Workshop 3 still opens
// 300 s after its purchase, so what was paid for it is not lost. The 1e40 in the wallet covers
// both that purchase and the 62e32 reset.
TEST_F(FactoryInfoTest, WaitingWorkshopOfAResetFactoryStaysWaiting) {
    StoreInt(ShopKey(1, "isUnlock"), 1);
    StartGame();
    Wallet().SetGold(1e40);
    Shop(3).UnlockWorkShop();  // waits 5 min
    const int64_t end = Shop(3).EndUnlockTime();
    Factory(1).ReSetFactory();
    EXPECT_TRUE(Shop(3).WaitUnlock());
    EXPECT_EQ(Shop(3).EndUnlockTime(), end);
    clock.AdvanceSeconds(300);
    Frame(0.1f);
    EXPECT_TRUE(Shop(3).IsUnlock());
}

TEST_F(FactoryInfoTest, NextWorkshopToUnlock) {
    struct Case {
        int factory;
        std::vector<int> unlocked;
        bool open;
        int next;
    };
    // The answer is the id after the last unlocked workshop in table order, or the factory's first
    // workshop when none is unlocked. Gaps are not filled: with 1 and 3 unlocked the answer is 4,
    // not 2. With all ten unlocked it is 11, which belongs to factory 2, so callers must not
    // assume the id lies in the same factory. 0 means the factory is locked.
    const Case cases[] = {
        {1, {}, true, 1},
        {1, {1}, true, 2},
        {1, {1, 2, 3}, true, 4},
        {1, {1, 3}, true, 4},  // follows the last unlocked one in table order
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 11},
        {2, {}, true, 11},
        {2, {11}, false, 0},  // locked factory
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "factory " << c.factory << ", " << c.unlocked.size() << " unlocked");
        store.DeleteAll();
        for (int id : c.unlocked) StoreInt(ShopKey(id, "isUnlock"), 1);
        // Factory 1 is open without a stored flag, so the key is written for the others only.
        if (c.open && c.factory != 1) StoreInt(Key(c.factory, "isUnlock"), 1);
        Restart();
        EXPECT_EQ(Factory(c.factory).GetNextUnlockID(), c.next);
    }
}

TEST_F(FactoryInfoTest, SumsAndCounts) {
    struct Case {
        const char* what;
        int factory;
        bool open;
        std::vector<int> unlocked;
        std::vector<std::pair<int, double>> gold;
        double speed, storedGold;
        int count;
        bool allLock;
    };
    // Rate and gold cover unlocked workshops only: workshops 1 and 2 give 10 + 100 = 110 and 5 + 7
    // = 12, while the 100 held by locked workshop 3 is left out. A locked factory reports 0 for
    // both but still counts its two unlocked workshops.
    const Case cases[] = {
        {"fresh first factory", 1, true, {}, {}, 0, 0, 0, false},
        {"two workshops", 1, true, {1, 2}, {{1, 5}, {2, 7}, {3, 100}}, 110, 12, 2, false},
        {"locked factory reports nothing but its count", 2, false, {11, 12}, {{11, 3}}, 0, 0, 2, false},
        {"every workshop of factory 2", 2, true, {11, 12, 13}, {}, 1e11 + 1e12 + 1e13, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        for (int id : c.unlocked) StoreInt(ShopKey(id, "isUnlock"), 1);
        for (auto [id, g] : c.gold) LocalSave::SetDouble(ShopKey(id, "lastGetGold"), g);
        if (c.open && c.factory != 1) StoreInt(Key(c.factory, "isUnlock"), 1);
        Restart();
        FactoryInfo& f = Factory(c.factory);
        EXPECT_DOUBLE_EQ(f.GetAllWorkSpeed(), c.speed);
        EXPECT_EQ(f.GetAllWorkGold(), c.storedGold);
        EXPECT_EQ(f.GetWorkShopCount(), c.count);
        EXPECT_EQ(f.IsAllLock(), c.allLock);
    }
}

// Collecting differs from the sum above in that locked workshops are emptied as well: 40 + 2 = 42
// goes on top of the 100 in the wallet.
TEST_F(FactoryInfoTest, CollectingEmptiesEveryWorkshopIntoTheWallet) {
    StoreInt(ShopKey(1, "isUnlock"), 1);
    LocalSave::SetDouble(ShopKey(1, "lastGetGold"), 40);
    LocalSave::SetDouble(ShopKey(3, "lastGetGold"), 2);  // locked, still emptied
    StartGame();
    Wallet().SetGold(100);
    EventLog events;
    events.WatchEconomy();
    Factory(1).CollectFactoryGold();
    EXPECT_EQ(Wallet().Gold(), 142);
    for (int id = 1; id <= 10; ++id) {
        EXPECT_EQ(Shop(id).CurrentGold(), 0);
        EXPECT_EQ(Stored(ShopKey(id, "lastGetGold")), "0") << id;
    }
    // Every workshop reports its own collection in id order, even with nothing in it. The wallet
    // is then credited once with the total, and the recycle event closes the sequence.
    std::vector<std::string> expected;
    for (int id = 1; id <= 10; ++id) expected.push_back("WorkShopGetGold(" + std::to_string(id) + ")");
    expected.insert(expected.end(), {"GoldChange", "GetGold(42)", "WorkShopRecycleGold"});
    EXPECT_EQ(events.seen, expected);
}

TEST_F(FactoryInfoTest, CollectingWithNothingStoredStillAnnouncesIt) {
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Factory(1).CollectFactoryGold();
    // The filter matches the start of an event's name, so "G" picks the wallet's events and leaves
    // out the ten WorkShopGetGold ones. The empty collection still credits 0 and announces it.
    EXPECT_EQ(events.Only("G"), (std::vector<std::string>{"GoldChange", "GetGold(0)"}));
    EXPECT_EQ(events.seen.back(), "WorkShopRecycleGold");
}

TEST_F(FactoryInfoTest, CollectingALockedFactoryDoesNothing) {
    LocalSave::SetDouble(ShopKey(11, "lastGetGold"), 50);
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Factory(2).CollectFactoryGold();
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(Shop(11).CurrentGold(), 50);
}

// Two workshops at 1e11 and 1e12 per second over 10 s, at the offline half rate, give 5.5e12.
// Unlike the ordinary rate sum, which is 0 for a locked factory, this one counts unlocked
// workshops whatever the factory's state.
TEST_F(FactoryInfoTest, OfflineGoldOfAllWorkshops) {
    StoreInt(ShopKey(11, "isUnlock"), 1);
    StoreInt(ShopKey(12, "isUnlock"), 1);
    StartGame();
    clock.AdvanceSeconds(10);
    // The factory's own state is not tested: factory 2 is locked.
    EXPECT_DOUBLE_EQ(Factory(2).GetOfficeGold(), (1e11 + 1e12) * 10 * 0.5);
}

TEST_F(FactoryInfoTest, ProductPathRunsDownToTheFirstWorkshop) {
    StartGame();
    FactoryInfo& f = Factory(2);
    // The coordinates serve as labels: x names the workshop, y 0 and 1 mark its finishPathDict
    // piece and y 2 its finishPath3Dict piece. The expected list can then be read as the order of
    // joining.
    for (int id = 11; id <= 13; ++id) {
        const float x = static_cast<float>(id);
        f.finishPathDict[id] = {{x, 0, 0}, {x, 1, 0}};
        f.finishPath3Dict[id] = {{x, 2, 0}};
    }
    // The path starts with workshop 13's own piece. For each lower workshop it adds the
    // finishPath3Dict piece and then the finishPathDict piece, down to the first. Workshop 13's
    // finishPath3Dict piece is not used, and so a path from workshop 11 has just two points.
    const std::vector<engine::Vec3> path = f.GetPathList(13);
    std::vector<std::pair<float, float>> xy;
    for (const auto& p : path) xy.emplace_back(p.x, p.y);
    EXPECT_EQ(xy, (std::vector<std::pair<float, float>>{
                      {13, 0}, {13, 1}, {12, 2}, {12, 0}, {12, 1}, {11, 2}, {11, 0}, {11, 1}}));
    EXPECT_EQ(f.GetPathList(11).size(), 2u) << "the first workshop's own leg only";
}

// A missing piece is skipped with one error, and the pieces that do exist are still returned. Here
// workshop 2 supplies one point, and workshop 1 lacks both of its pieces.
TEST_F(FactoryInfoTest, MissingPathPieceIsReportedNotFatal) {
    StartGame();
    FactoryInfo& f = Factory(1);
    f.finishPathDict[2] = {{2, 0, 0}};
    engine::LogCapture log;
    EXPECT_EQ(f.GetPathList(2).size(), 1u);
    EXPECT_EQ(log.Errors().size(), 2u) << "workshop 1's two pieces";
}

TEST_F(FactoryInfoTest, DebugMaximumOpensEverything) {
    StartGame();
    Factory(3).SetMax();
    EXPECT_TRUE(Factory(3).IsUnlock());
    for (int id : {21, 22}) {
        EXPECT_TRUE(Shop(id).IsUnlock());
        EXPECT_EQ(Shop(id).Level(), 25);
    }
}

}  // namespace
