/*
 * Exercises the manager above the factories: choosing one, counting them, timed boosts,
 * auto-collect, offline pay, debug grants, and what survives a restart. Tests seed the store,
 * start or restart the game, then drive two separate sources of time: the manual clock decides
 * when boosts end and how much offline time has passed, while frame time drives production cycles
 * and the auto-collect check. Where a test loops over cases it clears the store and restarts each
 * time, because clearing alone leaves the factories' state in memory. The closing tests push
 * stored end times to the int64 limits.
 */
#include <functional>
#include <string>
#include <vector>

#include "FactoryModelFixture.h"
#include "engine/StateReport.h"
#include "engine/ads/ScriptedAdService.h"

namespace {

using FactoryMgrTest = FactoryModelTest;

std::string ShopKey(int id, const std::string& name) { return LocalSave::ComposeKey(WorkShop::GetSaveKey(id), name); }
std::string FactoryKey(int id, const std::string& name) {
    return LocalSave::ComposeKey(FactoryInfo::GetSaveKey(id), name);
}

// With an empty store the first factory alone is open, and no workshop is unlocked. Looking up an
// id outside the table returns null without logging, which the final check for errors confirms.
TEST_F(FactoryMgrTest, FreshStart) {
    // The capture has to exist before the game starts, or the init line would be missed.
    engine::LogCapture log;
    StartGame();
    EXPECT_TRUE(log.Contains("[FactoryMgr]:FactoryMgr init"));
    EXPECT_EQ(Mgr().AutoCollectEndTime(), 0);
    EXPECT_EQ(Mgr().SpeedUpEndTime(), 0);
    EXPECT_FALSE(Mgr().IsAutoCollectRunning());
    EXPECT_EQ(Mgr().GetSpeedBuffValue(), 1.0f);
    ASSERT_NE(Mgr().chooseFactoryInfo, nullptr);
    EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), 1);
    std::vector<int> ids;
    for (const auto& f : Mgr().Factories()) ids.push_back(f->FactoryID());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Mgr().GetWorkShopCount(), 0);
    EXPECT_EQ(Mgr().GetFactoryCount(), 1);
    EXPECT_EQ(Mgr().GetAllWorkSpeed(), 0);
    EXPECT_EQ(Mgr().GetFactoryInfo(4), nullptr);
    EXPECT_EQ(Mgr().GetFactoryInfo(0), nullptr);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(FactoryMgrTest, LastOpenFactoryIsChosenAtStart) {
    struct Case {
        std::vector<int> open;
        int chosen;
    };
    // The open factory with the highest id wins, even with a locked one before it: with 3 open and
    // 2 locked, 3 is chosen. Factory 1 is open on any save, so there is always one to choose.
    const Case cases[] = {{{}, 1}, {{2}, 2}, {{2, 3}, 3}, {{3}, 3}};
    for (const Case& c : cases) {
        store.DeleteAll();
        for (int id : c.open) StoreInt(FactoryKey(id, "isUnlock"), 1);
        Restart();
        EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), c.chosen) << c.open.size();
    }
}

TEST_F(FactoryMgrTest, ShownFactoryCountStopsAfterTheFirstLockedOne) {
    struct Case {
        std::vector<int> open;
        int shown;
        int open_count;
    };
    // The list shows the open factories from the start plus the first locked one, as the next to
    // buy. With only factory 3 stored as open, it stops at locked factory 2 and shows 2, while the
    // open count still includes factory 3 and is also 2. With all three open there is no locked
    // one to add.
    const Case cases[] = {{{}, 2, 1}, {{2}, 3, 2}, {{2, 3}, 3, 3}, {{3}, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open.size());
        store.DeleteAll();
        for (int id : c.open) StoreInt(FactoryKey(id, "isUnlock"), 1);
        Restart();
        EXPECT_EQ(Mgr().GetShowFactoryCount(), c.shown);
        EXPECT_EQ(Mgr().GetFactoryCount(), c.open_count);
    }
}

// An unknown id is refused with one error and no event, and the old choice stays. The choice is
// held in memory only, so a restart goes back to the last open factory, which here is the first.
TEST_F(FactoryMgrTest, ChangingTheChosenFactory) {
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Mgr().ChangeChooseFactory(3);
    EXPECT_EQ(Mgr().chooseFactoryInfo, &Factory(3));
    EXPECT_EQ(events.seen, std::vector<std::string>{"ChangeChooseFactory"});
    engine::LogCapture log;
    Mgr().ChangeChooseFactory(9);
    EXPECT_EQ(Mgr().chooseFactoryInfo, &Factory(3)) << "an unknown id never leaves the game without a factory";
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(events.seen.size(), 1u);
    Restart();
    EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), 1) << "the choice is not kept";
}

TEST_F(FactoryMgrTest, BoostExtension) {
    struct Case {
        const char* what;
        int first;
        double gap;  // seconds between the purchases
        int second;
        double endAfterFirst;  // seconds from the first purchase
    };
    // New time is added to the later of now and the stored end. After 300 s of a 600 s boost the
    // end moves from 600 to 1200; after 700 s the boost is over, so the new one ends at 700 + 600
    // = 1300. Idle time is neither charged nor credited.
    const Case cases[] = {
        {"twice in a row adds up", 600, 0, 600, 1200},
        {"bought while running adds to what is left", 600, 300, 600, 1200},
        {"bought at the very end", 600, 600, 60, 660},
        {"bought after the end counts from now", 600, 700, 600, 1300},
        {"long after", 60, 86400, 30, 86430},
    };
    // Both boosts must follow the same rule, so each case runs once for each of them, with lambdas
    // picking the methods.
    for (bool speedUp : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (speedUp ? "speed-up: " : "auto-collect: ") << c.what);
            store.DeleteAll();
            Restart();
            auto add = [&](int sec) { speedUp ? Mgr().AddSpeedUpEndTime(sec) : Mgr().AddAutoCollectTime(sec); };
            auto end = [&] { return speedUp ? Mgr().SpeedUpEndTime() : Mgr().AutoCollectEndTime(); };
            const int64_t start = Now();
            add(c.first);
            clock.AdvanceSeconds(c.gap);
            add(c.second);
            EXPECT_EQ(end(), start + Ticks(c.endAfterFirst));
            const std::string key = speedUp ? "init_speedUpEndTime" : "init_autoCollectEndTime";
            // The end time is stored at purchase as plain decimal ticks; the restart below proves
            // that nothing but the store is needed to bring it back.
            EXPECT_EQ(Stored(key), std::to_string(end()));
            Restart();
            EXPECT_EQ(end(), start + Ticks(c.endAfterFirst)) << "after a restart";
        }
    }
}

TEST_F(FactoryMgrTest, BoostLogLines) {
    // The clock is set to a known midnight because the log prints a full date and time. The time
    // is written on a 12-hour clock: ten minutes past midnight reads 12:10:00 AM, and 46805 s
    // later reads 1:00:05 PM.
    StartGame();
    engine::LogCapture log;
    clock.Set(engine::kUnixEpochTicks + 1767225600LL * engine::kTicksPerSecond);  // 2026-01-01 00:00
    Mgr().AddAutoCollectTime(600);
    Mgr().AddSpeedUpEndTime(13 * 3600 + 5);
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{
                               "[FactoryMgr]:添加自动收集时间:600",
                               "[FactoryMgr]:结束时间:1/1/2026 12:10:00 AM",
                               "[FactoryMgr]:添加加速收集时间:46805",
                               "[FactoryMgr]:结束时间:1/1/2026 1:00:05 PM",
                           }));
}

// The event goes out at each purchase and once when a frame first finds the boost over. The end is
// at 600 + 100 = 700 s, and the clock is moved 300 + 399 + 1. Play does not move that clock,
// otherwise the boost would already have ended at the 699 s check.
TEST_F(FactoryMgrTest, SpeedUpAnnouncesItsStartsAndItsEndOnce) {
    StartGame();
    EventLog events;
    events.WatchEconomy();
    Mgr().AddSpeedUpEndTime(600);
    EXPECT_EQ(events.Count("SpeedUpChange"), 1) << "at purchase";
    EXPECT_EQ(Mgr().GetSpeedBuffValue(), 2.0f);
    Play(2);
    clock.AdvanceSeconds(300);
    Mgr().AddSpeedUpEndTime(100);
    EXPECT_EQ(events.Count("SpeedUpChange"), 2) << "bought again while running";
    Play(2);
    clock.AdvanceSeconds(399);
    Play(2);
    EXPECT_EQ(events.Count("SpeedUpChange"), 2) << "not every frame";
    EXPECT_EQ(Mgr().GetSpeedBuffValue(), 2.0f);
    clock.AdvanceSeconds(1);
    // The factor follows the clock at once, with no frame needed, and at the exact end time the
    // boost no longer runs. The event has to wait for the next frame.
    EXPECT_EQ(Mgr().GetSpeedBuffValue(), 1.0f);
    Play(2);
    EXPECT_EQ(events.Count("SpeedUpChange"), 3) << "once after the end";
    Play(2);
    EXPECT_EQ(events.Count("SpeedUpChange"), 3);
}

// A boost found running at load is taken as already announced, so listeners get no start event and
// must read the factor themselves. Its end is still announced.
TEST_F(FactoryMgrTest, SpeedUpStillRunningAfterARestartIsNotAnnounced) {
    StartGame();
    Mgr().AddSpeedUpEndTime(600);
    Restart();
    EventLog events;
    events.WatchEconomy();
    Play(1);
    EXPECT_EQ(events.Count("SpeedUpChange"), 0);
    EXPECT_EQ(Mgr().GetSpeedBuffValue(), 2.0f);
    clock.AdvanceSeconds(600);
    Play(1);
    EXPECT_EQ(events.Count("SpeedUpChange"), 1);
}

TEST_F(FactoryMgrTest, SpeedUpRaisesTheRateOnlyWhileItRuns) {
    StoreInt(ShopKey(1, "isUnlock"), 1);
    StartGame();
    EXPECT_EQ(Mgr().GetAllWorkSpeed(), 10);
    Mgr().AddSpeedUpEndTime(60);
    EXPECT_EQ(Mgr().GetAllWorkSpeed(), 20);
    clock.AdvanceSeconds(60);
    EXPECT_EQ(Mgr().GetAllWorkSpeed(), 10);
}

TEST_F(FactoryMgrTest, AutoCollectChecksOncePerSecondOfFrameTime) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        int collections;
    };
    // The timer restarts from zero after a check and does not carry the excess over. Four frames
    // of 0.75 reach 1.5 twice and so collect twice; carrying the remainder would make it three.
    // For the same reason a five-second frame collects once, not five times.
    const Case cases[] = {
        {"half a second", {0.5f}, 0},
        {"one second in two frames", {0.5f, 0.5f}, 1},
        {"a five-second frame", {5.0f}, 1},
        {"three seconds in quarter frames", std::vector<float>(12, 0.25f), 3},
        {"frames of 0.75", {0.75f, 0.75f, 0.75f, 0.75f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        Restart();
        Mgr().AddAutoCollectTime(600);
        EventLog events;
        events.WatchEconomy();
        for (float dt : c.frames) Frame(dt);
        EXPECT_EQ(events.Count("WorkShopRecycleGold"), c.collections);
    }
}

// Auto-collect empties the workshops of open factories, even workshops that are themselves locked,
// as 1 and 11 are here: 30 + 12 = 42. Factory 3 is locked, so its 5 stays where it is.
TEST_F(FactoryMgrTest, AutoCollectCollectsEveryOpenFactoryWhileItRuns) {
    StoreInt(FactoryKey(2, "isUnlock"), 1);
    LocalSave::SetDouble(ShopKey(1, "lastGetGold"), 30);
    LocalSave::SetDouble(ShopKey(11, "lastGetGold"), 12);
    LocalSave::SetDouble(ShopKey(21, "lastGetGold"), 5);  // factory 3 is locked
    StartGame();
    Frame(1.0f);
    EXPECT_EQ(Wallet().Gold(), 0) << "no auto-collect running";
    Mgr().AddAutoCollectTime(2);
    Frame(1.0f);
    EXPECT_EQ(Wallet().Gold(), 42);
    EXPECT_EQ(Shop(21).CurrentGold(), 5);
    clock.AdvanceSeconds(2);
    // Gives the ended boost something to collect; without it the unchanged wallet would prove
    // nothing.
    Shop(1).SetCurrentGold(9);
    Frame(1.0f);
    EXPECT_EQ(Wallet().Gold(), 42) << "ended";
}

// Settlement works out the pay, moves each workshop's offline start to now and hands the amount to
// the screen. Moving the start is what keeps a second call from paying the same period again. The
// amount is 110 per second * 100 s * 0.5 = 5500.
TEST_F(FactoryMgrTest, OfflineSettlementOpensTheOfflineScreen) {
    StoreInt(ShopKey(1, "isUnlock"), 1);
    StoreInt(ShopKey(2, "isUnlock"), 1);
    StartGame();
    clock.AdvanceSeconds(100);
    Mgr().CheckOffline();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].path, "UI/UIOffline");
    ASSERT_EQ(forms[0].args.size(), 1u);
    EXPECT_EQ(forms[0].Amount(), (10 + 100) * 100 * 0.5);
    EXPECT_EQ(Wallet().Gold(), 0) << "the screen pays, not the manager";
    EXPECT_EQ(Shop(1).EndTime(), Now());
    Mgr().CheckOffline();
    EXPECT_EQ(forms.size(), 1u) << "settled: nothing the second time";
}

TEST_F(FactoryMgrTest, OfflineSettlementWithNothingToPayOpensNothing) {
    struct Case {
        const char* what;
        bool unlocked;
        double elapsed;
    };
    // With the clock set back the elapsed time is negative, and it must neither pay nor charge.
    // The offline start still follows the clock backwards, so earning resumes from the new time
    // instead of waiting for the clock to catch up.
    const Case cases[] = {
        {"no unlocked workshop", false, 3600},
        {"no time passed", true, 0},
        {"clock set back", true, -600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        if (c.unlocked) StoreInt(ShopKey(1, "isUnlock"), 1);
        Restart();
        clock.AdvanceSeconds(c.elapsed);
        Mgr().CheckOffline();
        EXPECT_TRUE(forms.empty());
        if (c.unlocked) {
            EXPECT_EQ(Shop(1).EndTime(), Now()) << "the offline start moves even so";
        }
    }
}

TEST_F(FactoryMgrTest, OfflineEarningsAreCappedAndUseTheCurrentSpeedUp) {
    struct Case {
        double closedFor;
        int speedUpLeft;  // seconds of speed-up still running at settlement, 0: none
        double gold;
    };
    // Workshop 1 makes 10 per second and offline pay is half of that, so 3600 s gives 18000. Paid
    // time stops at 7200 s, and so ten hours pay the same 36000 as two. With the speed-up, 3600 s
    // at 20 per second also gives 36000, although the boost has only 60 s left.
    const Case cases[] = {
        {3600, 0, 18000},  {7200, 0, 36000},    {36000, 0, 36000},
        {3600, 60, 36000},  // the running speed-up counts for the whole time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closedFor << " s, speed-up " << c.speedUpLeft);
        store.DeleteAll();
        StoreInt(ShopKey(1, "isUnlock"), 1);
        Restart();
        // The workshop has to produce once before the game closes, because that stores its offline
        // start. Without a stored start the time would count from loading, and there would be
        // nothing to settle.
        Frame(0.1f);
        Frame(3.5f);  // a production cycle: the offline start
        forms.clear();
        clock.AdvanceSeconds(c.closedFor);
        // Written straight to the store after the clock has moved, so exactly this many seconds
        // are left when the restart loads it.
        if (c.speedUpLeft) LocalSave::SetLong("init_speedUpEndTime", Now() + Ticks(c.speedUpLeft));
        Restart();
        Mgr().CheckOffline();
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_EQ(forms[0].Amount(), c.gold);
    }
}

TEST_F(FactoryMgrTest, DebugGrantOfProductionSeconds) {
    struct Case {
        std::vector<int> unlocked;
        bool speedUp;
        int seconds;
        double gold;
    };
    // The grant is the current total rate times the seconds, paid straight into the wallet at the
    // full rate and not the offline half: 110 * 10 = 1100, and 10 * 2 * 1 = 20 with the speed-up
    // running.
    const Case cases[] = {
        {{1}, false, 3600, 36000},
        {{1, 2}, false, 10, 1100},
        {{1}, true, 1, 20},
        {{}, false, 3600, 0},
    };
    for (const Case& c : cases) {
        store.DeleteAll();
        for (int id : c.unlocked) StoreInt(ShopKey(id, "isUnlock"), 1);
        Restart();
        if (c.speedUp) Mgr().AddSpeedUpEndTime(60);
        Mgr().AddWorkGold(c.seconds);
        EXPECT_EQ(Wallet().Gold(), c.gold);
    }
}

// SetCurrentMax touches the chosen factory alone, and SetMax opens the rest. The total of 15
// workshops is 10 + 3 + 2 over the three factories.
TEST_F(FactoryMgrTest, DebugMaximum) {
    StartGame();
    Mgr().ChangeChooseFactory(2);
    Mgr().SetCurrentMax();
    EXPECT_TRUE(Factory(2).IsAllLock());
    EXPECT_FALSE(Factory(3).IsUnlock());
    Mgr().SetMax();
    EXPECT_EQ(Mgr().GetWorkShopCount(), 15);
    EXPECT_EQ(Mgr().GetFactoryCount(), 3);
    for (int id : {1, 10, 13, 22}) EXPECT_EQ(Shop(id).Level(), 25) << id;
}

TEST_F(FactoryMgrTest, ClearingTheStoreEndsTheBoostsOnly) {
    StoreInt(ShopKey(1, "isUnlock"), 1);
    StartGame();
    Mgr().AddSpeedUpEndTime(600);
    Mgr().AddAutoCollectTime(600);
    Shop(1).SetLevel(7);
    // The store is cleared under a running game, with no restart. Boosts stop at once, while lock
    // state and level stay as they were loaded or set, so a full wipe needs a restart as well.
    LocalSave::DeleteAll();
    EXPECT_FALSE(Mgr().IsSpeedUpRunning());
    EXPECT_FALSE(Mgr().IsAutoCollectRunning());
    EXPECT_TRUE(Shop(1).IsUnlock()) << "factories keep their state in memory";
    EXPECT_EQ(Shop(1).Level(), 7);
}

// Building is left to a callback set from outside, so the model runs without any views. With no
// callback each factory just logs one line; with one, it is called in table order.
TEST_F(FactoryMgrTest, BuildingTheViewsCallsTheBuilderForEveryFactory) {
    StartGame();
    engine::LogCapture log;
    Mgr().LoadFactory();
    EXPECT_EQ(log.Infos().size(), 3u) << "without a builder each factory says it was not built";
    std::vector<std::string> built;
    Mgr().SetFactoryBuilder([&](FactoryInfo& f) { built.push_back(f.ConfigInfo()->Prefab); });
    Mgr().LoadFactory();
    EXPECT_EQ(built, (std::vector<std::string>{"World/Factory1", "World/Factory2", "World/Factory3"}));
}

// Everything the store keeps comes back after a restart, exactly; nothing
// else does.
TEST_F(FactoryMgrTest, RestartRestoresEveryPersistedValue) {
    StartGame();
    // Enough gold for all the purchases below. The steps then bring the model into as many states
    // as possible at once: producing, waiting, opened by time, opened by hand and raised to the
    // maximum.
    Wallet().SetGold(1e30);
    Wallet().SetDiamond(321);
    Shop(1).UnlockWorkShop();
    Play(0.5f);
    Shop(1).LevelUp();
    Shop(1).LevelUp();
    Play(4.0f);  // production in workshop 1
    Factory(2).UnlockFactory();
    clock.AdvanceSeconds(1800);
    Play(0.2f);  // factory 2 opens, workshop 11 waits
    Shop(2).UnlockWorkShop();  // waiting
    Shop(11).UnlockWorkShopNoTime();
    Shop(11).SetMax();
    Shop(11).StageUp();
    Shop(12).SetIsUnlock(true);
    Factory(3).UnlockFactory();  // waiting
    Mgr().AddSpeedUpEndTime(900);
    Mgr().AddAutoCollectTime(100);
    Mgr().ChangeChooseFactory(1);
    // Set after the last purchase so that the final balance is known. Being whole and exactly
    // representable as a double, it must come back equal, not just close.
    Wallet().SetGold(4.5e20);  // a whole number far beyond the int and float ranges

    struct ShopState {
        int level, stage;
        bool unlock, wait;
        int64_t endUnlock, end;
        double gold;
        bool operator==(const ShopState&) const = default;
    };
    // A workshop that never produced has no stored offline start: it
    // starts at the moment of loading, so it is compared apart.
    auto shops = [] {
        std::vector<ShopState> out;
        for (const auto& f : FactoryMgr::Instance().Factories())
            for (const auto& w : f->WorkShops())
                out.push_back({w->Level(), w->Stage(), w->IsUnlock(), w->WaitUnlock(), w->EndUnlockTime(),
                               w->HasKey("endTime") ? w->EndTime() : -1, w->CurrentGold()});
        return out;
    };
    struct FactoryState {
        bool unlock, wait;
        int64_t endUnlock;
        int resets;
        bool operator==(const FactoryState&) const = default;
    };
    auto factories = [] {
        std::vector<FactoryState> out;
        for (const auto& f : FactoryMgr::Instance().Factories())
            out.push_back({f->IsUnlock(), f->WaitUnlock(), f->EndUnlockTime(), f->ResetCount()});
        return out;
    };
    const double gold = Wallet().Gold();
    const int diamond = Wallet().Diamond();
    const auto shopsBefore = shops();
    const auto factoriesBefore = factories();
    const int64_t autoEnd = Mgr().AutoCollectEndTime();
    const int64_t speedEnd = Mgr().SpeedUpEndTime();
    // These guards keep the comparison meaningful: if the set-up had produced no gold or left
    // nothing waiting, equal lists would prove little.
    ASSERT_GT(Shop(1).CurrentGold(), 0);
    ASSERT_TRUE(Shop(2).WaitUnlock());
    ASSERT_TRUE(Factory(3).WaitUnlock());

    Restart();
    EXPECT_EQ(Wallet().Gold(), gold);
    EXPECT_EQ(Wallet().Diamond(), diamond);
    EXPECT_TRUE(shops() == shopsBefore);
    EXPECT_TRUE(Shop(1).HasKey("endTime"));
    // Workshop 13 was never opened and never produced, so its offline start is the moment of
    // loading. Both lists hold -1 for it.
    EXPECT_EQ(Shop(13).EndTime(), Now());
    EXPECT_TRUE(factories() == factoriesBefore);
    EXPECT_EQ(Mgr().AutoCollectEndTime(), autoEnd);
    EXPECT_EQ(Mgr().SpeedUpEndTime(), speedEnd);

    // Not persisted: the chosen factory, the cycle timers, the intervals.
    EXPECT_EQ(Mgr().chooseFactoryInfo->FactoryID(), 2) << "not the one chosen before: the last open factory";
    EXPECT_EQ(Shop(1).CreateIntervalTime(), 0.0f);
    EXPECT_EQ(Shop(1).LastRefreshTime(), 0.0f);
    EXPECT_TRUE(Mgr().poolDict.empty());
    EXPECT_TRUE(Factory(1).finishPathDict.empty());
}

// Pins the raw form of the save, because existing saves must stay readable. Gold is written as a
// whole number rounded to the nearest, with halves going up: 2.6 becomes 3 and 1234.5 becomes
// 1235. A boost that was never bought leaves no key.
TEST_F(FactoryMgrTest, StoredEncodings) {
    StartGame();
    Wallet().SetGold(2.6);
    Wallet().SetDiamond(9);
    Shop(1).UnlockWorkShopNoTime();
    Shop(1).SetCurrentGold(1234.5);
    Mgr().AddSpeedUpEndTime(10);
    EXPECT_EQ(Stored("Player_Gold"), "3");
    EXPECT_EQ(LocalSave::GetInt("Player_Diamond", -1), 9);
    EXPECT_EQ(LocalSave::GetInt("WorkShop_1_isUnlock", -1), 1);
    EXPECT_EQ(Stored("WorkShop_1_lastGetGold"), "1235");
    EXPECT_EQ(Stored("init_speedUpEndTime"), std::to_string(Now() + Ticks(10)));
    EXPECT_FALSE(LocalSave::HasKey("init_autoCollectEndTime"));
}

// The driver's state report: the wallet once, at the top level, and the
// factories as one list (no "factories" inside "factories").
TEST_F(FactoryMgrTest, StateReportCoversTheModelWithTheWalletOnce) {
    StoreInt(ShopKey(1, "isUnlock"), 1);
    StartGame();
    Wallet().SetGold(500);
    Wallet().SetDiamond(3);
    Mgr().AddSpeedUpEndTime(60);
    // The report also asks the ad service (the flow's part of it).
    engine::ScriptedAdService ads;
    engine::AdService::Use(&ads);
    const nlohmann::json state = engine::StateReport::Collect();
    // The service is a local object, so it is unregistered right after the report and before it
    // goes out of scope; otherwise later code would be left with a dangling pointer.
    engine::AdService::Use(nullptr);
    EXPECT_EQ(state["gold"], 500.0);
    EXPECT_EQ(state["goldText"], "500");
    EXPECT_EQ(state["diamonds"], 3);
    // Nowhere else does the wallet appear.
    std::function<int(const nlohmann::json&)> walletKeys = [&](const nlohmann::json& j) {
        int n = 0;
        if (j.is_object())
            for (const auto& [key, value] : j.items()) n += (key == "diamond" || key == "diamonds") + walletKeys(value);
        else if (j.is_array())
            for (const auto& value : j) n += walletKeys(value);
        return n;
    };
    EXPECT_EQ(walletKeys(state), 1);
    EXPECT_FALSE(state.contains("player"));
    ASSERT_TRUE(state["factories"].is_array());
    // Workshop 1's 10 per second doubled by the speed-up. The workshop's own entry shows the same
    // boosted 20, so the factor is already included and must not be applied again.
    EXPECT_EQ(state["rate"], 20.0);
    EXPECT_EQ(state["chosenFactory"], 1);
    EXPECT_EQ(state["boosts"]["speedUp"]["running"], true);
    EXPECT_EQ(state["boosts"]["speedUp"]["remainingSeconds"], 60.0);
    EXPECT_EQ(state["boosts"]["autoCollect"]["running"], false);
    EXPECT_EQ(state["boosts"]["speedFactor"], 2.0);
    ASSERT_EQ(state["factories"].size(), 3u);
    const auto& first = state["factories"][0];
    EXPECT_EQ(first["open"], true);
    EXPECT_EQ(first["resetCount"], 0);
    EXPECT_EQ(first["unlockCost"], 0.0);
    EXPECT_DOUBLE_EQ(first["resetCost"].get<double>(), 62e32);
    ASSERT_EQ(first["workshops"].size(), 10u);
    EXPECT_EQ(first["workshops"][0]["rate"], 20.0);
    EXPECT_EQ(state["factories"][1]["open"], false);
    EXPECT_EQ(state["factories"][1]["workshops"][0]["id"], 11);
}

}  // namespace

namespace {

// A save may hold any end time, up to the int64 limits: buying more time must
// never wrap an end time around (turning the boost off), and an end time far
// in the past must not read as running.
TEST_F(FactoryMgrTest, StoredEndTimesAtTheInt64LimitsNeitherWrapNorRun) {
    // At the upper limit any added time would overflow, so the end time stays at INT64_MAX. At the
    // lower limit the danger is subtraction: the end minus now would overflow and could come out
    // as a large positive remainder. Buying 60 s then counts from now, as after any ended boost.
    const std::string kMax = std::to_string(INT64_MAX), kMin = std::to_string(INT64_MIN);
    for (bool speedUp : {false, true}) {
        SCOPED_TRACE(speedUp ? "speed-up" : "auto-collect");
        const std::string key = speedUp ? "init_speedUpEndTime" : "init_autoCollectEndTime";
        auto running = [&] { return speedUp ? Mgr().IsSpeedUpRunning() : Mgr().IsAutoCollectRunning(); };
        auto add = [&](int sec) { speedUp ? Mgr().AddSpeedUpEndTime(sec) : Mgr().AddAutoCollectTime(sec); };

        store.DeleteAll();
        LocalSave::SetString(key, kMax);
        Restart();
        EXPECT_TRUE(running());
        add(3600);
        EXPECT_TRUE(running()) << "the end time wrapped around";
        EXPECT_EQ(Stored(key), kMax);

        store.DeleteAll();
        LocalSave::SetString(key, kMin);
        Restart();
        EXPECT_FALSE(running());
        add(60);
        EXPECT_TRUE(running());
        EXPECT_EQ(Stored(key), std::to_string(Now() + Ticks(60)));
    }
}

// The auto-collect check compares the stored end with now; far in the past it
// must not collect.
TEST_F(FactoryMgrTest, AutoCollectEndedLongAgoDoesNotCollect) {
    // Gold is waiting in an open factory and two full seconds of frames are run, so the check is
    // due both times and the ended boost alone keeps the wallet at 0.
    LocalSave::SetDouble(ShopKey(1, "lastGetGold"), 30);
    LocalSave::SetString("init_autoCollectEndTime", std::to_string(INT64_MIN));
    StartGame();
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(Wallet().Gold(), 0);
}

}  // namespace
