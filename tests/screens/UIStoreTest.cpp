/*
 * Tests the diamond store, which sells gold worth some seconds of income and packs that lengthen
 * the speed-up. SetUp overwrites the six rows of the store table with fixed prices and lengths,
 * and a test may change a row further before it calls Start and opens the store. Rows are then
 * found by pack id within their section, and purchases are checked through the player's balances
 * and the speed-up's end time. A bought row rests for kBuyRest, so a test that buys the same pack
 * twice has to wait in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SideScreenFixture.h"
#include "core/General.h"
#include "core/StoreConfig.h"
#include "economy/BigNumber.h"
#include "engine/Clock.h"
#include "screens/UIPlayer.h"
#include "screens/UIStore.h"

namespace side_screens {
namespace {

// Clock values and the speed-up's end time are in ticks of 100 ns, while pack lengths are in
// seconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

class UIStoreTest : public SideScreenFixture {
protected:
    // Packs of known prices and lengths, whatever the tuning of the day.
    void SetUp() override {
        // The base fixture is set up before the rows are edited, and Start comes later in each
        // test, so the store opens with these values.
        SideScreenFixture::SetUp();
        const int prizes[] = {60, 200, 500, 25, 80, 600};
        const int values[] = {3600, 14400, 43200, 1800, 7200, 86400};
        for (int id = 1; id <= 6; ++id) {
            StoreConfigInfo& r = Row(id);
            // Ids start at 1 and the arrays at 0: pack 1 costs 60 diamonds for 3600 s of income,
            // pack 4 costs 25 for 1800 s of speed-up.
            r.Prize = prizes[id - 1];
            r.Value = values[id - 1];
            r.PrizeType = PrizeType::Diamond;
            r.StoreType = id <= 3 ? StoreType::GetTimeMoney : StoreType::TimeSpeedUp;
        }
    }
    // Returns a reference into the live table, so an assignment through it changes what the store
    // will sell.
    static StoreConfigInfo& Row(int id) {
        for (StoreConfigInfo& r : ConfigManager::GetConfig<StoreConfig>()->tableList)
            if (r.ID == id) return r;
        ADD_FAILURE() << "no store row " << id;
        // Static, so the returned reference stays valid after the call. The test has already been
        // marked as failed by then.
        static StoreConfigInfo none;
        return none;
    }
    UIStore* Open() {
        UIStore* store = UI::Instance().ShowForm<UIStore>();
        EXPECT_NE(store, nullptr);
        Run(0.4f);
        return store;
    }
    // The rows the store shows in one section ("Money" or "Time"), in order.
    static std::vector<UIStore_Child*> Rows(UIStore* store, const char* section) {
        std::vector<UIStore_Child*> rows;
        // If the section is not found the loop does not run and the list is empty. Inactive
        // children and those without a row component are left out, so the result is what the
        // player sees.
        engine::Transform* content = store->transform()->Find(std::string(section) + "/Content");
        for (int i = 0; content && i < content->childCount(); ++i) {
            engine::GameObject* g = content->GetChild(i)->gameObject();
            if (g->activeSelf())
                if (auto* row = g->GetComponent<UIStore_Child>()) rows.push_back(row);
        }
        return rows;
    }
    // Returns null after recording a failure, so callers assert on the row before reading its
    // labels.
    static UIStore_Child* RowFor(UIStore* store, const char* section, int id) {
        for (UIStore_Child* row : Rows(store, section))
            if (row->info == id) return row;
        ADD_FAILURE() << "no row for pack " << id;
        return nullptr;
    }
    int64_t Now() const { return clock_.NowTicks(); }
};

TEST_F(UIStoreTest, ListsEachKindInTableOrderWithPriceValueAndDuration) {
    Start();
    OpenWorkShops(1);
    const double rate = FactoryMgr::Instance().GetAllWorkSpeed();
    UIStore* store = Open();

    std::vector<int> money, time;
    for (UIStore_Child* r : Rows(store, "Money")) money.push_back(r->info);
    for (UIStore_Child* r : Rows(store, "Time")) time.push_back(r->info);
    EXPECT_EQ(money, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(time, (std::vector<int>{4, 5, 6}));

    UIStore_Child* gold = RowFor(store, "Money", 1);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->lb_prize->text(), "60");
    EXPECT_EQ(gold->lb_time->text(), "1h");
    // A gold pack shows its worth at the present income, here rate times 3600; a speed-up pack
    // shows the factor instead.
    EXPECT_EQ(gold->lb_value->text(), MathSelf::BigNumber(rate * 3600).ToString());
    UIStore_Child* speed = RowFor(store, "Time", 4);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->lb_value->text(), "x2");
    EXPECT_EQ(speed->lb_prize->text(), "25");
}

struct DurationCase {
    int seconds;
    const char* label;
};

class UIStoreDurationTest : public UIStoreTest, public ::testing::WithParamInterface<DurationCase> {};

// The length is cut down, not rounded: 5400 s is an hour and a half and shows "1h", 3599 s shows
// "59m" and 104400 s, or 29 hours, shows "1d".
TEST_P(UIStoreDurationTest, ShowsOnlyTheLargestWholeUnit) {
    const DurationCase& c = GetParam();
    // Must be set before the store is opened, since the row's label is filled from it.
    Row(4).Value = c.seconds;
    Start();
    UIStore* store = Open();
    UIStore_Child* row = RowFor(store, "Time", 4);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lb_time->text(), c.label);
}

// "--" is the template's text: under a minute the label keeps it.
INSTANTIATE_TEST_SUITE_P(Durations, UIStoreDurationTest,
                         ::testing::Values(DurationCase{1800, "30m"}, DurationCase{86400, "1d"},
                                           DurationCase{45, "--"}, DurationCase{60, "1m"},
                                           DurationCase{5400, "1h"}, DurationCase{104400, "1d"},
                                           DurationCase{3599, "59m"}));

TEST_F(UIStoreTest, TwoSpeedUpPacksExtendByBothAndExactPriceLeavesNothing) {
    Start();
    Player().SetDiamond(2 * 25);
    UIStore* store = Open();
    UIStore_Child* row = RowFor(store, "Time", 4);
    ASSERT_NE(row, nullptr);
    // Read before the purchase, because the first pack must end exactly 1800 s after the moment it
    // was bought.
    const int64_t start = Now();

    ASSERT_TRUE(Tap(row, "btnBuy"));
    EXPECT_EQ(Player().Diamond(), 25);
    EXPECT_EQ(FactoryMgr::Instance().SpeedUpEndTime(), start + 1800 * kTicksPerSecond);
    Run(0.1f);
    EXPECT_EQ(Toast(), "purchase succeeds");

    Run(UIStore_Child::kBuyRest + 0.1f);
    // Moves the clock between the purchases, so the two ways of extending differ: counting from
    // now would end after about 1810 s, adding to the old end gives 3600 s.
    clock_.AdvanceSeconds(10);
    ASSERT_TRUE(Tap(row, "btnBuy"));
    EXPECT_EQ(Player().Diamond(), 0) << "exactly the price leaves 0";
    EXPECT_EQ(FactoryMgr::Instance().SpeedUpEndTime(), start + 3600 * kTicksPerSecond)
        << "the second pack adds to the time left";
}

TEST_F(UIStoreTest, GoldPackPaysItsSecondsOfTheIncomeAtPurchase) {
    // Workshop 1 makes 10 gold/s; a running speed-up of x0.25 makes that 2.5.
    ConfigManager::Instance().general()->speedUpRatio = 0.25f;
    Start();
    OpenWorkShops(1);
    FactoryMgr::Instance().AddSpeedUpEndTime(7200);
    // Makes sure the slowed income is in force before the store is opened; otherwise the pack
    // would be worth 36000.
    ASSERT_DOUBLE_EQ(FactoryMgr::Instance().GetAllWorkSpeed(), 2.5);
    Player().SetDiamond(60);
    const double gold = Player().Gold();
    UIStore* store = Open();
    UIStore_Child* row = RowFor(store, "Money", 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lb_value->text(), "9K");

    ASSERT_TRUE(Tap(row, "btnBuy"));
    // 2.5 gold/s times 3600 s is 9000, so the running speed-up counts in the pack's worth, just as
    // the label "9K" promised.
    EXPECT_DOUBLE_EQ(Player().Gold() - gold, 9000.0);
    EXPECT_EQ(Player().Diamond(), 0);
    Run(0.1f);
    EXPECT_EQ(Toast(), "") << "a gold pack shows its coins, not the toast";
}

TEST_F(UIStoreTest, ShortOfDiamondsBuysNothingAndSaysSo) {
    Start();
    OpenWorkShops(1);
    // One diamond below the price of pack 4 and well below the 60 of pack 1, so both purchases are
    // refused.
    Player().SetDiamond(24);
    const double gold = Player().Gold();
    UIStore* store = Open();
    ASSERT_TRUE(Tap(RowFor(store, "Time", 4), "btnBuy"));
    ASSERT_TRUE(Tap(RowFor(store, "Money", 1), "btnBuy"));
    EXPECT_EQ(Player().Diamond(), 24);
    // Gold, diamonds and the speed-up are all checked, since a refused purchase must neither take
    // the price nor hand over goods.
    EXPECT_EQ(Player().Gold(), gold);
    EXPECT_FALSE(FactoryMgr::Instance().IsSpeedUpRunning());
    Run(0.1f);
    EXPECT_EQ(Toast(), "Not much diamonds");
}

TEST_F(UIStoreTest, RepeatedFastTapsBuyOnePack) {
    Start();
    OpenWorkShops(1);
    Player().SetDiamond(1000);
    UIStore* store = Open();
    UIStore_Child* gold = RowFor(store, "Money", 1);
    UIStore_Child* speed = RowFor(store, "Time", 4);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(speed, nullptr);
    const double before = Player().Gold();
    const double rate = FactoryMgr::Instance().GetAllWorkSpeed();
    const int64_t start = Now();

    // Several taps within one frame and the frames right after.
    gold->OnClick("btnBuy");
    gold->OnClick("btnBuy");
    EXPECT_FALSE(Tap(gold, "btnBuy")) << "the resting button takes no tap";
    // Each row rests on its own: this pack can still be bought while the gold pack is resting.
    speed->OnClick("btnBuy");
    Run(0.1f);
    speed->OnClick("btnBuy");
    // Five handler calls and taps lead to one sale of each pack: 1000 - 60 - 25 leaves 915.
    EXPECT_EQ(Player().Diamond(), 1000 - 60 - 25);
    EXPECT_DOUBLE_EQ(Player().Gold() - before, rate * 3600);
    EXPECT_EQ(FactoryMgr::Instance().SpeedUpEndTime(), start + 1800 * kTicksPerSecond);

    // Together with the 0.1 s above this is longer than the rest of the gold row, so its next tap
    // is a real second purchase and leaves 855.
    Run(UIStore_Child::kBuyRest);
    EXPECT_TRUE(Tap(gold, "btnBuy")) << "after its rest the button sells again";
    EXPECT_EQ(Player().Diamond(), 1000 - 2 * 60 - 25);
}

TEST_F(UIStoreTest, ThePlayerBarsCloseButtonShowsWhileTheStoreIsOpen) {
    Start();
    UIPlayer* bar = UI::Instance().ShowForm<UIPlayer>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->btnClose);
    EXPECT_FALSE(bar->btnClose->activeSelf());
    Open();
    EXPECT_TRUE(bar->btnClose->activeSelf());

    // The button sits on the player bar but closes the store, and it disappears again together
    // with it.
    ASSERT_TRUE(bar->btnClose->GetComponent<engine::Button>()->Click());
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIStore::getPath()));
    EXPECT_FALSE(bar->btnClose->activeSelf());
}

}  // namespace
}  // namespace side_screens
