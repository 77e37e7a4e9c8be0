/*
 * Tests the prize wheel: what its segments show, how the outcome is drawn, where the wheel stops
 * and when the prize is paid. Tests either go through the button and a finished ad, or call
 * StartTurnWheel directly to skip the ad. The drawn outcome is in rollID as soon as a turn starts,
 * and the payment comes when the tween ends. Completing the tween by hand ends a turn without
 * running frames, which makes long series of turns cheap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "SideScreenFixture.h"
#include "economy/BigNumber.h"
#include "economy/FactoryMgr.h"
#include "engine/ui/Image.h"
#include "flow/AdManager.h"
#include "screens/UISpin.h"

namespace side_screens {
namespace {

class UISpinTest : public SideScreenFixture {
protected:
    UISpin* Open() {
        UISpin* form = UI::Instance().ShowForm<UISpin>();
        EXPECT_NE(form, nullptr);
        return form;
    }
    // fmod keeps the sign of its input, so a negative rest is moved up by a full circle: -30
    // becomes 330.
    static float RestAngle(UISpin* spin) {
        float z = std::fmod(spin->actionTarget->localEulerAngles().z, 360.f);
        return z < 0.f ? z + 360.f : z;
    }
    // The segment under the pointer: segment k sits there at 60 (k - 1) degrees, 60 degrees wide.
    static int SegmentUnderPointer(UISpin* spin) {
        // Adding half a segment makes the ranges centred on the segment angles. At 95 degrees, 125
        // / 60 floors to 2, giving segment 3; at 340 degrees, 370 / 60 floors to 6, which wraps to
        // segment 1.
        return static_cast<int>(std::floor((RestAngle(spin) + 30.f) / 60.f)) % 6 + 1;
    }
    static std::string SegmentLabel(UISpin* spin, int k) {
        // Segments are numbered from 1 while children are counted from 0.
        return spin->actionTarget->GetChild(k - 1)->gameObject()->GetComponentInChildren<engine::Text>()->text();
    }
    static std::string SegmentSprite(UISpin* spin, int k) {
        return spin->actionTarget->GetChild(k - 1)->Find("Image")->gameObject()->GetComponent<engine::Image>()->sprite;
    }
    // The player watches one ad to the end.
    void WatchAd(UISpin* spin) {
        // An ad must be ready before the click, or no turn starts. A failed assertion here leaves
        // this helper only, not the test that called it.
        ads_.SetReady(true);
        ASSERT_TRUE(spin->btnHire->Click());
        ASSERT_TRUE(ads_.Complete());
    }
};

TEST_F(UISpinTest, SegmentsShowTheirPrizes) {
    Start();
    OpenWorkShops(3);
    UISpin* spin = Open();
    const double speed = FactoryMgr::Instance().GetAllWorkSpeed();
    // Gold segments show seconds of the current total income: 30 s on segment 1 and 120 s on
    // segment 5. The diamond segments show plain counts.
    EXPECT_EQ(SegmentLabel(spin, 1), MathSelf::BigNumber(speed * 30).ToString());
    EXPECT_EQ(SegmentSprite(spin, 1), "coin");
    EXPECT_EQ(SegmentLabel(spin, 2), "2");
    EXPECT_EQ(SegmentSprite(spin, 2), "diamond");
    EXPECT_EQ(SegmentLabel(spin, 5), MathSelf::BigNumber(speed * 120).ToString());
    EXPECT_EQ(SegmentLabel(spin, 6), "3");
    EXPECT_TRUE(spin->btnHire->interactable);
}

TEST_F(UISpinTest, OutcomesOneToFiveComeEquallyOftenAndTheWheelStopsOnTheDrawnOne) {
    Start();
    UISpin* spin = Open();
    std::map<int, int> seen;
    const int turns = 1500;
    for (int i = 0; i < turns; ++i) {
        spin->StartTurnWheel(AdWatchType::TurnTable);
        ASSERT_TRUE(spin->Turning());
        // Jumps to the end of the turn, so the wheel is at its final angle and a new turn can
        // start at once.
        spin->tweener->Complete();
        ASSERT_FALSE(spin->Turning());
        ++seen[spin->rollID];
        ASSERT_EQ(SegmentUnderPointer(spin), spin->rollID) << "rest angle " << RestAngle(spin);
    }
    // Uses count because indexing the map would insert the missing key.
    EXPECT_EQ(seen.count(6), 0u);
    for (int k = 1; k <= 5; ++k) {
        // The expected count is 300 per outcome, with a standard deviation of about 15.5. The
        // margin of 75 is nearly five of those, so a fair draw very rarely fails.
        EXPECT_GT(seen[k], turns / 5 - 75) << k;
        EXPECT_LT(seen[k], turns / 5 + 75) << k;
    }
}

TEST_F(UISpinTest, OutcomeThreeRestsBetween95And144Degrees) {
    Start();
    UISpin* spin = Open();
    int found = 0;
    // Outcome 3 comes about once in five turns, so 200 tries are ample to find the five wanted.
    for (int i = 0; i < 200 && found < 5; ++i) {
        spin->StartTurnWheel(AdWatchType::TurnTable);
        // Here the turn plays out in real frames instead of being completed by hand, so the angle
        // is the one the running animation leaves.
        Run(UISpin::kTurnTime + 0.1f);
        ASSERT_FALSE(spin->Turning());
        if (spin->rollID != 3) continue;
        ++found;
        // Segment 3 spans 90 to 150 degrees, so this range stays clear of both of its borders. The
        // 0.01 allows for float rounding.
        EXPECT_GE(RestAngle(spin), 95.f - 0.01f);
        EXPECT_LE(RestAngle(spin), 144.f + 0.01f);
    }
    EXPECT_EQ(found, 5);
}

TEST_F(UISpinTest, ATurnCostsOneAdAndPaysTheDrawnPrizeWhenItStops) {
    Start();
    OpenWorkShops(2);
    UISpin* spin = Open();
    Run(0.3f);
    // No ad ready: the toast, no turn.
    ASSERT_TRUE(spin->btnHire->Click());
    EXPECT_EQ(Toast(), "Please Wait,AD not ready");
    EXPECT_FALSE(spin->Turning());
    // A failed ad: no turn, and the player is told.
    ads_.SetReady(true);
    ASSERT_TRUE(spin->btnHire->Click());
    ASSERT_TRUE(ads_.Fail());
    EXPECT_FALSE(spin->Turning());
    EXPECT_EQ(Toast(), AdManager::kFailedMessage);

    // Taps while the ad plays ask for nothing more.
    ASSERT_TRUE(spin->btnHire->Click());
    spin->btnHire->Click();
    // The ad that failed was the first one shown and this is the second. The tap without a ready
    // ad and the extra tap during the ad add nothing.
    EXPECT_EQ(ads_.shownCount(), 2);
    EXPECT_EQ(ads_.lastPlacement(), "TurnTable");
    // Taken before the ad completes, so a payment made at the start of the turn would show up in
    // the checks at 1.5 s.
    const double gold = Player().Gold();
    const int diamonds = Player().Diamond();
    ASSERT_TRUE(ads_.Complete());
    EXPECT_TRUE(spin->Turning());
    EXPECT_FALSE(spin->btnHire->interactable);
    EXPECT_FALSE(spin->btnHire->Click()) << "no second turn while one is under way";
    Run(1.5f);
    EXPECT_DOUBLE_EQ(Player().Gold(), gold);
    EXPECT_EQ(Player().Diamond(), diamonds) << "nothing paid before the wheel stops";
    Run(1.6f);
    EXPECT_FALSE(spin->Turning());
    EXPECT_TRUE(spin->btnHire->interactable);
    const int k = spin->rollID;
    EXPECT_EQ(SegmentUnderPointer(spin), k);
    const double speed = FactoryMgr::Instance().GetAllWorkSpeed();
    // Both tables are indexed by rollID, with slot 0 unused. For each outcome from 1 to 5 just one
    // of them is non-zero: outcome 4 pays 5 diamonds and no gold, outcome 3 pays 60 s of income.
    const int diamondPrize[] = {0, 0, 2, 0, 5, 0};
    const int seconds[] = {0, 30, 0, 60, 0, 120};
    EXPECT_DOUBLE_EQ(Player().Gold(), gold + speed * seconds[k]);
    EXPECT_EQ(Player().Diamond(), diamonds + diamondPrize[k]);
    EXPECT_TRUE(UI::Instance().IsShowing(UISpin::getPath())) << "the form stays open for another turn";
}

TEST_F(UISpinTest, CloseDuringATurnFastForwardsThenASecondCloseCloses) {
    Start();
    // Without an income, a gold outcome would pay 0 and the check that something was paid would
    // fail on some draws.
    OpenWorkShops(2);
    UISpin* spin = Open();
    Run(0.3f);
    WatchAd(spin);
    Run(0.5f);
    const int diamonds = Player().Diamond();
    const double gold = Player().Gold();
    ASSERT_TRUE(Tap(spin, "btnClose"));
    EXPECT_TRUE(spin->Turning());
    // The first close does not end the turn; it moves the tween forward to a point shortly before
    // its end.
    EXPECT_NEAR(spin->tweener->Elapsed(), UISpin::kFastForwardTo, 0.02f);
    Run(0.15f);
    EXPECT_FALSE(spin->Turning());
    // The draw is random, so either currency may have grown.
    EXPECT_TRUE(Player().Diamond() > diamonds || Player().Gold() > gold) << "paid about 0.1 s later";
    EXPECT_TRUE(UI::Instance().IsShowing(UISpin::getPath()));
    ASSERT_TRUE(Tap(spin, "btnClose"));
    Run(0.3f);
    EXPECT_FALSE(UI::Instance().IsShowing(UISpin::getPath()));
    EXPECT_FALSE(spin->gameObject()->activeSelf());
}

TEST_F(UISpinTest, ClosingTheFormDuringATurnPaysNothingAndTheWheelIsReadyAgain) {
    Start();
    OpenWorkShops(2);
    UISpin* spin = Open();
    WatchAd(spin);
    const int diamonds = Player().Diamond();
    const double gold = Player().Gold();
    // Closes the form directly, not through its close button, so there is no fast-forward. Running
    // for longer than a whole turn then shows that no payment arrives late.
    UI::Instance().CloseForm<UISpin>();
    Run(UISpin::kTurnTime + 0.5f);
    EXPECT_EQ(Player().Diamond(), diamonds);
    EXPECT_DOUBLE_EQ(Player().Gold(), gold);
    Open();
    EXPECT_FALSE(spin->Turning());
    EXPECT_TRUE(spin->btnHire->interactable);
}

TEST_F(UISpinTest, AnEarningsPrizePaysTheProductionOfEveryFactory) {
    Start();
    OpenWorkShops(2);
    // A second factory that produces too, though the camera shows the first.
    FactoryInfo* second = FactoryMgr::Instance().GetFactoryInfo(2);
    ASSERT_NE(second, nullptr);
    second->UnlockFactoryNoTime();
    // The workshop may be absent or already unlocked; the assertion after this makes sure that the
    // factory produces either way.
    if (WorkShop* w = second->GetWorkShop(11); w && !w->IsUnlock()) w->UnlockWorkShopNoTime();
    ASSERT_GT(second->GetAllWorkSpeed(), 0.0);
    // The total must exceed the first factory's income, or the test could not tell a payment for
    // all factories from one for the shown factory.
    ASSERT_GT(FactoryMgr::Instance().GetAllWorkSpeed(), FactoryMgr::Instance().GetFactoryInfo(1)->GetAllWorkSpeed());
    UISpin* spin = Open();
    for (int i = 0; i < 100; ++i) {
        spin->StartTurnWheel(AdWatchType::TurnTable);
        // Leaves the loop with the turn still under way, so gold can be read before this prize is
        // paid. Other outcomes are completed first to free the wheel. A hundred draws without a 5
        // has a chance of about 2 in 10 billion.
        if (spin->rollID == 5) break;
        spin->tweener->Complete();
    }
    ASSERT_EQ(spin->rollID, 5);
    const double gold = Player().Gold();
    spin->tweener->Complete();
    EXPECT_DOUBLE_EQ(Player().Gold(), gold + FactoryMgr::Instance().GetAllWorkSpeed() * 120);
}

}  // namespace
}  // namespace side_screens
