/*
 * Checks the wallet's gold and diamonds: how a change is stored and announced, what a restart
 * reads back, and where amounts stop. A setter writes the balance to the store and sends its
 * events, while Init is what loads balances, so edits to the store have no effect on a running
 * wallet. Table-driven cases reset the singletons for a fresh wallet, but the store lives in the
 * fixture and survives that, so they set their starting balances themselves. Gold is a double
 * stored as whole-number text; diamonds are an int.
 */
#include <cmath>
#include <limits>

#include "FactoryModelFixture.h"
#include "economy/BigNumber.h"

namespace {

using PlayerManagerTest = FactoryModelTest;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST_F(PlayerManagerTest, EmptyStoreStartsWithNothingAndEmitsNothing) {
    engine::LogCapture log;
    EventLog events;
    // Subscribing before Init means that an event sent while loading would be recorded.
    events.WatchEconomy();
    Wallet().Init();
    EXPECT_EQ(Wallet().Gold(), 0);
    EXPECT_EQ(Wallet().Diamond(), 0);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(log.Infos(), std::vector<std::string>{"[PlayerManager]:PlayerManager init"});
    EXPECT_FALSE(LocalSave::HasKey("Player_Gold")) << "nothing is written until a balance changes";
}

TEST_F(PlayerManagerTest, GoldWriteStoresWholeNumberTextThenAnnouncesTheChange) {
    struct Case {
        double start, set;
        const char* stored;
        const char* delta;
    };
    // The stored text is rounded but the event carries the exact difference: from 0 to 12.7 stores
    // 13 and announces 12.7. Large amounts keep 15 significant digits, so the tail 456789 of the
    // last case becomes 460000.
    const Case cases[] = {
        {0, 12.7, "13", "12.7"},
        {0, 12.4, "12", "12.4"},
        {0, 2.5, "3", "2.5"},  // halves away from zero in the stored text
        {0, -2.5, "-3", "-2.5"},
        {5, 5, "5", "0"},  // the same value still writes and announces 0
        {100, 40, "40", "-60"},
        {0, 1234567890123456789.0, "1234567890123460000", "1.23456789012346E+18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SingletonRegistry::ResetAll();
        Wallet().Init();
        // Set before the event log exists, so the events of this write are not among those
        // compared. It also replaces whatever Init loaded from the previous case.
        Wallet().SetGold(c.start);
        EventLog events;
        events.WatchEconomy();
        Wallet().SetGold(c.set);
        EXPECT_EQ(Stored("Player_Gold"), c.stored);
        // The order matters here: the plain notice comes first, then the difference, for example
        // 40 - 100 = -60.
        EXPECT_EQ(events.seen, (std::vector<std::string>{"GoldChange", std::string("GetGold(") + c.delta + ")"}));
    }
}

TEST_F(PlayerManagerTest, RestartReadsTheStoredBalances) {
    struct Case {
        const char* storedGold;
        int storedDiamond;
        double gold;
        int diamond;
        bool parseError;
    };
    // Text that is not a number loads as zero gold and logs one error; the diamonds have their own
    // key and still load.
    const Case cases[] = {
        {"13", 7, 13, 7, false},
        {"-40", -3, -40, -3, false},
        {"1234567890123460000", 0, 1234567890123460000.0, 0, false},
        {"abc", 2, 0, 2, true},
        {"", 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedGold);
        StoreText("Player_Gold", c.storedGold);
        StoreInt("Player_Diamond", c.storedDiamond);
        // The capture must be in place before the restart, because the stored text is parsed while
        // the wallet starts.
        engine::LogCapture log;
        Restart();
        EXPECT_EQ(Wallet().Gold(), c.gold);
        EXPECT_EQ(Wallet().Diamond(), c.diamond);
        if (c.parseError)
            EXPECT_EQ(log.Errors(), std::vector<std::string>{std::string(c.storedGold) +
                                                             " Error:Input string was not in a correct format."});
        else
            EXPECT_TRUE(log.Errors().empty());
    }
}

TEST_F(PlayerManagerTest, FractionOfGoldDoesNotSurviveARestart) {
    StartGame();
    Wallet().SetGold(12.7);
    // Memory holds 12.7 but the store holds 13, so the balance grows by 0.3 here.
    Restart();
    EXPECT_EQ(Wallet().Gold(), 13);
}

TEST_F(PlayerManagerTest, AddCurrencyByPrizeType) {
    struct Case {
        PrizeType type;
        double count;
        double gold;
        int diamond;
    };
    // The fraction is cut from the count before it is added: 2.9 gives 10 + 2 = 12 and -2.9 gives
    // 10 - 2 = 8. Gold keeps its fraction.
    const Case cases[] = {
        {PrizeType::Gold, 3.5, 103.5, 10},
        {PrizeType::Gold, -30, 70, 10},
        {PrizeType::Diamond, 2.9, 100, 12},  // truncated toward zero
        {PrizeType::Diamond, -2.9, 100, 8},
        {PrizeType::None, 5, 100, 15},  // any other type means diamonds
        {PrizeType::Diamond, 0.99, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.count);
        SingletonRegistry::ResetAll();
        Wallet().Init();
        Wallet().SetGold(100);
        Wallet().SetDiamond(10);
        Wallet().AddCurrency(c.type, c.count, GoldChangeType::None);
        EXPECT_EQ(Wallet().Gold(), c.gold);
        EXPECT_EQ(Wallet().Diamond(), c.diamond);
    }
}

TEST_F(PlayerManagerTest, DiamondWriteStoresAnIntegerAndAnnouncesIt) {
    Wallet().Init();
    EventLog events;
    events.WatchEconomy();
    Wallet().AddDiamond(25);
    Wallet().AddDiamond(-5);
    // The default of -1 differs from the expected 20, so a missing key cannot pass for a stored
    // value.
    EXPECT_EQ(LocalSave::GetInt("Player_Diamond", -1), 20);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"DiamondChange", "DiamondChange"}));
}

TEST_F(PlayerManagerTest, CheckEnoughCountComparesAndShowsTheShortageToast) {
    struct Case {
        PrizeType type;
        double count;
        bool show;
        bool enough;
        const char* toast;  // nullptr: none
    };
    // A balance equal to the price is enough. The diamond price is compared with its fraction: 7
    // does not cover 7.5, though it would if the price were cut to 7 as AddCurrency does with
    // counts.
    const Case cases[] = {
        {PrizeType::Gold, 500, true, true, nullptr},  // exactly the balance
        {PrizeType::Gold, 499.5, true, true, nullptr},
        {PrizeType::Gold, 500.5, true, false, "Not much cash"},
        {PrizeType::Gold, 501, false, false, nullptr},
        {PrizeType::Diamond, 7, true, true, nullptr},
        {PrizeType::Diamond, 7.5, true, false, "Not much diamonds"},
        {PrizeType::Diamond, 8, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.count);
        SingletonRegistry::ResetAll();
        // The recorded forms belong to the fixture and not to a singleton, so the reset leaves the
        // toasts of the previous case in place.
        forms.clear();
        Wallet().Init();
        Wallet().SetGold(500);
        Wallet().SetDiamond(7);
        EXPECT_EQ(Wallet().CheckEnoughCount(c.type, c.count, c.show), c.enough);
        EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        EXPECT_EQ(Wallet().Gold(), 500) << "checking never deducts";
        EXPECT_EQ(Wallet().Diamond(), 7);
    }
}

TEST_F(PlayerManagerTest, CheckEnoughCountOfAnUnknownCurrencyLogsAndShowsNothing) {
    Wallet().Init();
    Wallet().SetGold(1000);
    engine::LogCapture log;
    // AddCurrency takes this type as diamonds, but the check refuses it. The gold would cover a
    // price of 1, so the refusal comes from the type and no shortage toast appears.
    EXPECT_FALSE(Wallet().CheckEnoughCount(PrizeType::None, 1, true));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"[PlayerManager]:没有找到货币类型 prizeType:None"});
    EXPECT_TRUE(forms.empty());
}

TEST_F(PlayerManagerTest, BalancesAreNotClamped) {
    Wallet().Init();
    Wallet().AddGold(-250, GoldChangeType::WorkLevel);
    Wallet().AddDiamond(-3);
    // The restart shows that negative balances also pass through the store and back unchanged.
    Restart();
    EXPECT_EQ(Wallet().Gold(), -250);
    EXPECT_EQ(Wallet().Diamond(), -3);
}

TEST_F(PlayerManagerTest, ClearingTheStoreLeavesTheBalancesInMemory) {
    StartGame();
    Wallet().SetGold(300);
    Wallet().SetDiamond(4);
    LocalSave::DeleteAll();
    EXPECT_EQ(Wallet().Gold(), 300);
    EXPECT_EQ(Wallet().Diamond(), 4);
    // A write stores the whole balance held in memory, not the difference, so the text becomes 301
    // and not 1.
    Wallet().AddGold(1, GoldChangeType::None);
    EXPECT_EQ(Stored("Player_Gold"), "301") << "the next write stores the balance again";
}

// Gold that would pass the largest amount stays there: a number every price
// compares with, stored and read back, and shown as "max".
TEST_F(PlayerManagerTest, GoldStopsAtTheLargestDoubleAndSurvivesARestart) {
    constexpr double kMaxGold = MathSelf::BigNumber::MaxAmount;
    Wallet().Init();
    Wallet().SetGold(1e308);
    engine::LogCapture log;
    // The sum of 2e308 is beyond the range of a double and would become infinity; the wallet must
    // hold the limit instead, and without logging an error.
    Wallet().AddGold(1e308, GoldChangeType::WorkShopGet);
    EXPECT_EQ(Wallet().Gold(), kMaxGold);
    Wallet().AddGold(kInf, GoldChangeType::WorkShopGet);
    EXPECT_EQ(Wallet().Gold(), kMaxGold);
    EXPECT_TRUE(log.Errors().empty());
    // The limit has to survive as text. If its digits were rounded up on the way, the text could
    // lie beyond the range of a double and not read back as the same amount.
    Restart();
    EXPECT_EQ(Wallet().Gold(), kMaxGold) << "stored as " << Stored("Player_Gold");
    EXPECT_EQ(MathSelf::BigNumber(Wallet().Gold()).ToString(), "max");
    // Finite prices are still paid from it; one beyond the limit is not.
    EXPECT_TRUE(Wallet().CheckEnoughCount(PrizeType::Gold, 1e300, false));
    EXPECT_FALSE(Wallet().CheckEnoughCount(PrizeType::Gold, kInf, false));
    // Doubles near the limit lie about 2e292 apart, so 1e300 is large enough to lower the balance.
    // A price of 1 would vanish in the rounding and leave it as it was.
    Wallet().AddGold(-1e300, GoldChangeType::WorkLevel);
    EXPECT_LT(Wallet().Gold(), kMaxGold);
    EXPECT_GT(Wallet().Gold(), 1e308);
}

TEST_F(PlayerManagerTest, AChangeThatGivesNoNumberKeepsTheBalance) {
    Wallet().Init();
    Wallet().SetGold(500);
    EventLog events;
    events.WatchEconomy();
    engine::LogCapture log;
    // Adding NaN gives NaN, which would spoil each later sum and comparison. The change is dropped
    // before the store and the events are reached, and one error is logged.
    Wallet().AddGold(std::numeric_limits<double>::quiet_NaN(), GoldChangeType::FactoryUnlock);
    EXPECT_EQ(Wallet().Gold(), 500);
    EXPECT_FALSE(std::isnan(LocalSave::GetDouble("Player_Gold")));
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(PlayerManagerTest, DiamondCountsOutsideTheIntRangeSaturate) {
    struct Case {
        int start;
        double count;
        int diamond;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Counts beyond the int range stop at its nearest end, and NaN adds nothing. The last two
    // cases overflow in the sum and not in the count: one below the maximum plus 10 must give the
    // maximum, as signed overflow is undefined in C++.
    const Case cases[] = {
        {0, 1e20, kMax},
        {0, kInf, kMax},
        {0, -kInf, kMin},
        {5, std::numeric_limits<double>::quiet_NaN(), 5},
        {kMax - 1, 10, kMax},
        {kMin + 1, -10, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.count);
        SingletonRegistry::ResetAll();
        Wallet().Init();
        Wallet().SetDiamond(c.start);
        Wallet().AddCurrency(PrizeType::Diamond, c.count, GoldChangeType::None);
        EXPECT_EQ(Wallet().Diamond(), c.diamond);
    }
}

}  // namespace
