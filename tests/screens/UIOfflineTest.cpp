/*
 * Tests the offline earnings popup: what each button pays, how it closes and what it tells the
 * player. ShowOffline starts a battle, unlocks one workshop and opens the popup with the amount as
 * its argument; the tests then tap buttons by path and read gold, diamonds, toast and flying coin
 * bursts. The table tests rebuild the whole fixture for each row, because the player, the ads and
 * the forms are shared state.
 */
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "core/NodePoolManager.h"
#include "engine/input/Keys.h"
#include "flow/AdManager.h"

namespace main_screen {
namespace {

class UIOfflineTest : public MainScreenFixture {
protected:
    // Battle with the bars up and an offline popup offering `money`.
    UIOffline* ShowOffline(const FormArgs& args) {
        StartBattle();
        Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
        UIOffline* form = UI::Instance().ShowForm<UIOffline>(args);
        // Lets 0.3 s of frames pass, so a test that follows sees the popup after its opening, or
        // already closed if it had nothing to offer.
        Run(0.3f);
        return form;
    }
    // Coin bursts flying now (taken from the gold pool, under the effect form).
    static int BurstsFlying() {
        UIEffect* effect = UI::Instance().GetForm<UIEffect>(true);
        int n = 0;
        for (int i = 0; i < effect->transform()->childCount(); ++i) {
            engine::GameObject* g = effect->transform()->GetChild(i)->gameObject();
            // Inactive children are skipped, because a burst that has finished no longer counts as
            // flying even if it is still a child of the effect form.
            if (g->activeSelf() && g->GetComponent<CoinEffectComponent>()) ++n;
        }
        return n;
    }
};

TEST_F(UIOfflineTest, EachWayPaysWhatItSaysOnce) {
    struct Case {
        const char* button;
        int diamondsBefore;
        bool adReady;
        double goldFactor;  // of the offline amount
        int diamondsAfter;
        bool closes;
        const char* toast;
    };
    // The price comes from the tuning, so the rows stay at its edges whatever it is: exactly the
    // price leaves 0, 5 more leaves 5, and 1 less is refused with the diamonds untouched.
    const int cost = Tuning().OfflineDiamondCost;
    const Case cases[] = {
        {"btnClose", 0, false, 1.0, 0, true, ""},
        {"btnAD", 0, true, Tuning().OfflineADRatio, 0, true, ""},
        {"btnAD", 0, false, 0.0, 0, false, "Please Wait,AD not ready"},
        {"btnDiamond", cost, false, Tuning().OfflineDiamondRatio, 0, true, ""},
        {"btnDiamond", cost + 5, false, Tuning().OfflineDiamondRatio, 5, true, ""},
        {"btnDiamond", cost - 1, false, 0.0, cost - 1, false, "Not much diamonds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.diamondsBefore) + " diamonds");
        // The framework has already called SetUp once and will call TearDown at the end, so this
        // pair keeps the calls balanced while giving each row a fresh game.
        TearDown();
        SetUp();
        UIOffline* form = ShowOffline(FormArgs{1000.0});
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(TextAt(form, "Card/Amount/lb_money"), "1K");
        // Set after the popup has opened, so that the gold read later is the payment alone.
        Player().SetGold(0);
        Player().SetDiamond(c.diamondsBefore);
        ads_.SetReady(c.adReady);
        // A quick double tap, as an impatient player makes it.
        EXPECT_TRUE(Tap(form, "Card/" + std::string(c.button)));
        // The result is ignored because the second tap may be refused; what counts is that the
        // payment below is made once.
        Tap(form, "Card/" + std::string(c.button));
        if (c.adReady) {
            EXPECT_TRUE(ads_.Complete());
            // A repeated answer from the ad must not pay again, so gold is still compared with a
            // single payment.
            ads_.Complete();
        }
        Run(0.1f);
        EXPECT_DOUBLE_EQ(Player().Gold(), 1000.0 * c.goldFactor);
        EXPECT_EQ(Player().Diamond(), c.diamondsAfter);
        EXPECT_EQ(Toast(), c.toast);
        // Checked 0.1 s after the taps, while the coins are still in the air; the closed state is
        // checked half a second later.
        EXPECT_EQ(BurstsFlying(), c.closes ? 1 : 0) << "the coin burst flies only for a payment";
        Run(0.5f);
        EXPECT_EQ(Showing(UIOffline::getPath()), !c.closes);
        // A refused choice leaves the offer usable: gold was still 0 here, so closing brings it to
        // exactly 1000.
        if (!c.closes) {
            // Leaving through the plain way still pays the plain amount.
            EXPECT_TRUE(Tap(form, "Card/btnClose"));
            EXPECT_DOUBLE_EQ(Player().Gold(), 1000.0);
        }
    }
}

TEST_F(UIOfflineTest, TheBurstFliesToTheGoldCounter) {
    UIOffline* form = ShowOffline(FormArgs{5000.0});
    EXPECT_TRUE(Tap(form, "Card/btnClose"));
    UIEffect* effect = UI::Instance().GetForm<UIEffect>(true);
    UIPlayer* bar = UI::Instance().GetForm<UIPlayer>(true);
    CoinEffectComponent* burst = nullptr;
    for (int i = 0; i < effect->transform()->childCount(); ++i)
        if (auto* c = effect->transform()->GetChild(i)->GetComponent<CoinEffectComponent>();
            c && c->gameObject()->activeSelf())
            burst = c;
    ASSERT_NE(burst, nullptr);
    // Compares the objects themselves, so the burst follows the counter's own node and not merely
    // a point at the same place.
    EXPECT_EQ(burst->targetPos.get(), bar->goldNode.get());
    // Every coin arrives and the burst goes back to its pool.
    Run(3.f);
    // Three seconds is enough for the flight, after which no active burst may remain under the
    // effect form.
    EXPECT_EQ(BurstsFlying(), 0);
}

TEST_F(UIOfflineTest, FixedLabelsAndTheAmountTheFormIsGiven) {
    struct Case {
        FormArgs args;
        const char* text;
        bool stays;
    } cases[] = {
        {FormArgs{1234567.0}, "1.23M", true},
        {FormArgs{500}, "500", true},  // a whole number is an amount too
        {FormArgs{}, "", false},       // no amount: nothing to offer
    };
    // Each row gets a fresh game and a fresh log capture, so the report of a missing amount in the
    // last row cannot come from an earlier one.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        engine::LogCapture log;
        UIOffline* form = ShowOffline(c.args);
        EXPECT_EQ(TextAt(form, "Card/Amount/lb_money"), c.text);
        EXPECT_EQ(Showing(UIOffline::getPath()), c.stays) << c.text;
        EXPECT_EQ(log.Contains("没有消息内容"), c.args.empty());
        // The ratio and cost labels are read in every row, even the one where the popup has closed
        // itself, since they do not depend on the amount.
        EXPECT_EQ(TextAt(form, "Card/btnAD/lb_adRatio"), "x2");
        EXPECT_EQ(TextAt(form, "Card/btnDiamond/lb_diamondRatio"), "x4");
        EXPECT_EQ(TextAt(form, "Card/btnDiamond/Cost/lb_diamondCost"), "20");
    }
}

TEST_F(UIOfflineTest, BackKeyCollectsThePlainAmount) {
    UIOffline* form = ShowOffline(FormArgs{800.0});
    ASSERT_NE(form, nullptr);
    Player().SetGold(0);
    // The key press takes effect in the frames that follow, so gold is read only after the run.
    // The 800 shows that Back takes the plain payment, without the ad or diamond ratio.
    engine::Keys::Press(engine::Keys::Key::Back);
    Run(0.5f);
    EXPECT_DOUBLE_EQ(Player().Gold(), 800.0);
    EXPECT_FALSE(Showing(UIOffline::getPath()));
}

}  // namespace
}  // namespace main_screen
