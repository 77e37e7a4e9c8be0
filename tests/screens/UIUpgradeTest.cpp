/*
 * Checks the research screen: the two tabs, what a row shows for its level and the player's
 * balances, and the ways to gain a level, by gold, diamonds or an ad. Levels and balances are
 * changed through the model singletons, and the tests then read the labels, buttons and overlays
 * that the change should have refreshed. Edits to the config table come before Start(). Several
 * tests write "marker" into a label and see whether it survives, which shows whether a given event
 * refreshed that row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SideScreenFixture.h"
#include "core/UpgradeConfig.h"
#include "economy/BigNumber.h"
#include "economy/UpgradeMgr.h"
#include "flow/AdManager.h"
#include "screens/UIUpgrade.h"
#include "screens/UIUpgradeChild.h"

namespace side_screens {
namespace {

class UIUpgradeTest : public SideScreenFixture {
protected:
    UIUpgrade* Open() {
        UIUpgrade* form = UI::Instance().ShowForm<UIUpgrade>();
        EXPECT_NE(form, nullptr);
        return form;
    }
    static ListView<std::string, UIUpgradeChild>& Common(UIUpgrade* f) { return **f->listView_Common; }
    static ListView<std::string, UIUpgradeChild>& Epic(UIUpgrade* f) { return **f->listView_Epic; }
    // The row showing the item of `type` in the tab on show.
    static UIUpgradeChild* RowOf(UIUpgrade* f, UpgradeType type) {
        auto& list = f->currentChooseUpGrades == UpGrades::Epic ? Epic(f) : Common(f);
        // Entries without a component or without a bound upgradeInfo are skipped. A type that the
        // current tab does not list ends in a recorded failure and a null result.
        for (auto& item : list.items)
            if (UIUpgradeChild* row = item.component.get(); row && row->upgradeInfo && row->upgradeInfo->Type() == type)
                return row;
        ADD_FAILURE() << "no row of type " << static_cast<int>(type);
        return nullptr;
    }
    // Common research is looked up with its factory number, epic research with factory 0. The pair
    // has to exist, since the result is dereferenced at once.
    static UpgradeInfo& Item(UpgradeType type, int factory) { return *UpgradeMgr::Instance().GetUpgradeInfo(type, factory); }
    // Expected prices go through the same BigNumber formatting as the game's amounts, so the tests
    // need not spell out how large numbers are shortened.
    static std::string Price(double cost) { return MathSelf::BigNumber(cost).ToString(); }
};

TEST_F(UIUpgradeTest, FirstShowListsTheChosenFactorysCommonResearchScrolledToTheTop) {
    Start();
    UIUpgrade* form = Open();
    EXPECT_EQ(form->currentChooseUpGrades, UpGrades::Common);
    EXPECT_TRUE(form->Common->activeSelf());
    EXPECT_FALSE(form->Epic->activeSelf());
    EXPECT_EQ(Common(form).datas, UpgradeMgr::Instance().GetUpgradeList(UpGrades::Common));
    ASSERT_EQ(Common(form).items.size(), 4u);
    // The list of a tab that has not been opened stays empty.
    EXPECT_TRUE(Epic(form).items.empty());

    // A fresh player has no gold: every common row offers the ad instead.
    UIUpgradeChild* row = RowOf(form, UpgradeType::ProductPrize);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lb_level->text(), "LEVEL 0");
    EXPECT_EQ(row->lb_Title->text(), "Better Tools");
    EXPECT_EQ(row->lb_Desc->text(), "Every workshop of this factory earns 10% more");
    EXPECT_EQ(row->lb_addition->text(), "+0%");
    EXPECT_EQ(row->lb_prize->text(), Price(Item(UpgradeType::ProductPrize, 1).GetCost()));
    EXPECT_EQ(row->lb_adContent->text(), "LEVEL+1");
    EXPECT_EQ(row->image->sprite, "coin_plus");
    EXPECT_FLOAT_EQ(row->slider->fillAmount, 0.f);
    EXPECT_TRUE(row->unactive->activeSelf());
    EXPECT_FALSE(row->btnUpgrade->interactable);
    EXPECT_TRUE(row->btnAds->activeSelf());
    EXPECT_FALSE(row->over->activeSelf());
}

// Each case edits one research row of the table, sets a level and balances,
// then reads what its row shows.
struct RowCase {
    const char* name;
    UpgradeType type;
    int factory;
    // Bonus per level; the label shows level times profit. 0.1 at level 4 reads "+40%", 2 at level
    // 3 reads "+6 min", and the cost reduction 0.05 at level 2 reads "-10%".
    float profit;
    int maxLevel;
    int level;
    double gold;
    int diamonds;
    const char* desc;      // fragment of the description
    const char* addition;  // the bonus label
    // Whether the buy button reacts, the ad is offered, the grey overlay is on, and the level is
    // at its cap. With max set, buy and overlay are not checked.
    bool buy, ad, overlay, max;
    // level / maxLevel, for example 4 of 10 gives 0.4.
    float fill;
};

class UIUpgradeRowTest : public UIUpgradeTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(UIUpgradeRowTest, RowShowsLevelBonusAndWhatCanBeDone) {
    const RowCase& c = GetParam();
    // The table is edited before Start(), so the case's numbers are already in place when the game
    // comes up. Type and factory together pick the row, because the same type exists for several
    // factories.
    for (auto& row : ConfigManager::GetConfig<UpgradeConfig>()->tableList)
        if (row.ResearchType == c.type && row.FactoryID == c.factory) {
            row.Profit = c.profit;
            row.MaxLevel = c.maxLevel;
        }
    Start();
    // Level and balances are set before the form opens, so this test covers a row's first reading
    // and not a later refresh.
    Item(c.type, c.factory).SetLevel(c.level);
    Player().SetGold(c.gold);
    Player().SetDiamond(c.diamonds);
    UIUpgrade* form = Open();
    // Factory 0 marks epic research. The screen first opens on the common tab, so RowOf would
    // search the wrong list without this switch.
    if (c.factory == 0) form->SetUpGrades(UpGrades::Epic, true);
    UIUpgradeChild* row = RowOf(form, c.type);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->lb_Desc->text().find(c.desc), std::string::npos) << row->lb_Desc->text();
    EXPECT_EQ(row->lb_addition->text(), c.addition);
    EXPECT_EQ(row->lb_level->text(), "LEVEL " + std::to_string(c.level));
    // At the top level the whole buy button is hidden, so its interactable flag and overlay say
    // nothing and are left out.
    EXPECT_EQ(row->btnUpgrade->gameObject()->activeSelf(), !c.max);
    if (!c.max) {
        EXPECT_EQ(row->btnUpgrade->interactable, c.buy);
        EXPECT_EQ(row->unactive->activeSelf(), c.overlay);
    }
    EXPECT_EQ(row->btnAds->activeSelf(), c.ad);
    EXPECT_EQ(row->over->activeSelf(), c.max);
    EXPECT_FLOAT_EQ(row->slider->fillAmount, c.fill);
}

// The pairs to compare are CommonTooDearOffersTheAd and EpicTooDearHasNoAd: both rows are greyed
// for lack of money, but only the common one offers an ad. The two max-level cases, one from each
// tab, offer neither a purchase nor an ad.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIUpgradeRowTest,
    ::testing::Values(
        RowCase{"CommonAffordable", UpgradeType::ProductPrize, 1, 0.1f, 10, 0, 1e9, 0, "10% more", "+0%", true, false,
                false, false, 0.f},
        RowCase{"CommonTooDearOffersTheAd", UpgradeType::ProductPrize, 1, 0.1f, 10, 4, 0, 0, "10% more", "+40%", false,
                true, true, false, 0.4f},
        RowCase{"CommonAtMaxLevel", UpgradeType::PipelineSpeed, 1, 0.03f, 10, 10, 0, 0, "3% shorter", "+30%", false,
                false, false, true, 1.f},
        RowCase{"EpicTooDearHasNoAd", UpgradeType::FreeGold, 0, 0.5f, 10, 1, 0, 0, "50% more", "+50%", false, false,
                true, false, 0.1f},
        RowCase{"AutoCollectInMinutes", UpgradeType::AutoCollectTime, 0, 2.f, 5, 3, 0, 1000, "2 min", "+6 min", true,
                false, false, false, 0.6f},
        RowCase{"CheaperResearchIsAMinus", UpgradeType::UpgradeCost, 0, 0.05f, 6, 2, 0, 1000, "5% less", "-10%", true,
                false, false, false, 2.f / 6.f},
        RowCase{"EpicAtMaxLevel", UpgradeType::SpeedTime, 0, 1.f, 5, 5, 0, 1000, "1 min", "+5 min", false, false, false,
                true, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIUpgradeTest, BuyingWithGoldRaisesTheLevelPaysThePriceAndRefreshesEveryRow) {
    Start();
    UpgradeInfo& item = Item(UpgradeType::EfficientProduction, 1);
    const double cost = item.GetCost();
    // One more than the price: the purchase goes through and leaves exactly 1 gold, too little for
    // a second level.
    Player().SetGold(cost + 1);
    UIUpgrade* form = Open();
    UIUpgradeChild* row = RowOf(form, UpgradeType::EfficientProduction);
    ASSERT_TRUE(row->btnUpgrade->interactable);

    // Fast repeated taps: the first pays, the rest meet a button that is greyed out.
    int taps = 0;
    // Click() tells whether the button took the tap. The balance change greys the button within
    // the first tap, so the other four return false.
    for (int i = 0; i < 5; ++i) taps += row->btnUpgrade->Click() ? 1 : 0;
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(item.Level(), 1);
    EXPECT_DOUBLE_EQ(Player().Gold(), 1.0);
    EXPECT_EQ(row->lb_level->text(), "LEVEL 1");
    EXPECT_EQ(row->lb_addition->text(), "+25%");
    EXPECT_EQ(row->lb_prize->text(), Price(item.GetCost()));
    EXPECT_TRUE(row->unactive->activeSelf()) << "the balance change refreshed the row";
    EXPECT_TRUE(row->btnAds->activeSelf());
}

TEST_F(UIUpgradeTest, BuyingEpicResearchTakesWholeDiamondsOnly) {
    for (auto& row : ConfigManager::GetConfig<UpgradeConfig>()->tableList)
        if (row.ResearchType == UpgradeType::FreeGold) {
            // A price with a fraction. Rate 0 keeps it at 12.7 for the next level too, which the
            // last check relies on.
            row.InitCost = 12.7;
            row.Rate = 0;
        }
    Start();
    Player().SetDiamond(20);
    UIUpgrade* form = Open();
    ASSERT_TRUE(Tap(form, "btnEpic"));
    UIUpgradeChild* row = RowOf(form, UpgradeType::FreeGold);
    EXPECT_EQ(row->lb_prize->text(), "12.7");
    ASSERT_TRUE(row->btnUpgrade->Click());
    // 20 - 12 = 8: the label shows 12.7, but the fraction is dropped when paying.
    EXPECT_EQ(Player().Diamond(), 8);
    EXPECT_EQ(Item(UpgradeType::FreeGold, 0).Level(), 1);
    EXPECT_FALSE(row->btnUpgrade->interactable) << "8 diamonds do not cover 12.7";
}

TEST_F(UIUpgradeTest, AnAdGivesOneLevelForFreeOnlyWhenItCompletes) {
    Start();
    UpgradeInfo& item = Item(UpgradeType::ProductPrize, 1);
    UIUpgrade* form = Open();
    UIUpgradeChild* row = RowOf(form, UpgradeType::ProductPrize);

    // No ad ready: the toast says so and nothing else happens.
    ASSERT_TRUE(row->btnAds->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(Toast(), "Please Wait,AD not ready");
    EXPECT_EQ(ads_.shownCount(), 0);

    // A failed ad pays nothing and says so.
    ads_.SetReady(true);
    ASSERT_TRUE(row->btnAds->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(ads_.lastPlacement(), "UpGrade");
    ASSERT_TRUE(ads_.Fail());
    EXPECT_EQ(item.Level(), 0);
    EXPECT_EQ(Toast(), AdManager::kFailedMessage);

    // Repeated taps while the ad plays ask for one ad; it pays one level.
    for (int i = 0; i < 3; ++i) row->btnAds->GetComponent<engine::Button>()->Click();
    // The count runs through the whole test: one for the failed ad and one for these three taps.
    EXPECT_EQ(ads_.shownCount(), 2);
    ASSERT_TRUE(ads_.Complete());
    EXPECT_EQ(item.Level(), 1);
    // The balance was 0 and still is, so the level cost no gold.
    EXPECT_DOUBLE_EQ(Player().Gold(), 0.0);
    EXPECT_EQ(row->lb_level->text(), "LEVEL 1");
    EXPECT_EQ(row->lb_addition->text(), "+10%");
}

TEST_F(UIUpgradeTest, TabsSwitchClearTheOtherListAndTheScreenReopensOnTheLastTab) {
    Start();
    UIUpgrade* form = Open();
    ASSERT_TRUE(Tap(form, "btnEpic"));
    EXPECT_EQ(form->currentChooseUpGrades, UpGrades::Epic);
    EXPECT_FALSE(form->Common->activeSelf());
    EXPECT_TRUE(form->Epic->activeSelf());
    // Leaving a tab empties its list, so only the tab on show has rows to refresh.
    EXPECT_TRUE(Common(form).items.empty());
    EXPECT_EQ(Epic(form).items.size(), 4u);

    UI::Instance().CloseForm<UIUpgrade>();
    // Lets the closing effect finish before the form is opened again.
    Run(0.5f);
    // The result is not needed: form is used again below, which relies on closing hiding the form
    // and on ShowForm bringing the same object back.
    Open();
    EXPECT_EQ(form->currentChooseUpGrades, UpGrades::Epic) << "reopens on the last tab";
    EXPECT_TRUE(form->Epic->activeSelf());

    engine::LogCapture log;
    // 7 is no valid tab. The call has to log the problem and return without clearing or refilling
    // a list.
    form->SetUpGrades(static_cast<UpGrades>(7), true);
    EXPECT_TRUE(log.Contains("currentChooseUpGrades not find :"));
    EXPECT_EQ(Epic(form).items.size(), 4u) << "the lists stay as they were";
}

TEST_F(UIUpgradeTest, GoldChangesDoNotRefreshTheEpicTab) {
    Start();
    Player().SetDiamond(1000);
    UIUpgrade* form = Open();
    ASSERT_TRUE(Tap(form, "btnEpic"));
    UIUpgradeChild* row = RowOf(form, UpgradeType::FreeGold);
    // Overwritten by the next refresh of this row. Setting gold must leave it, setting diamonds
    // must replace it with the real level.
    row->lb_level->SetText("marker");
    Player().SetGold(500);
    EXPECT_EQ(row->lb_level->text(), "marker");
    Player().SetDiamond(999);
    EXPECT_EQ(row->lb_level->text(), "LEVEL 0") << "diamond changes refresh the epic rows";
}

TEST_F(UIUpgradeTest, ALevelOfAnotherFactorysResearchLeavesTheListAlone) {
    Start();
    UIUpgrade* form = Open();
    UIUpgradeChild* row = RowOf(form, UpgradeType::ProductPrize);
    row->lb_level->SetText("marker");
    engine::LogCapture log;
    // Same type, but factory 2, while the list shows factory 1. The item is not found, the index
    // is -1, and the list logs that instead of refreshing a row.
    Item(UpgradeType::ProductPrize, 2).SetLevel(3);
    EXPECT_EQ(row->lb_level->text(), "marker");
    EXPECT_TRUE(log.Contains("invalid index:-1"));
    // The counterpart: the factory on show does refresh, so rows are matched by factory as well as
    // by type.
    Item(UpgradeType::ProductPrize, 1).SetLevel(2);
    EXPECT_EQ(row->lb_level->text(), "LEVEL 2");
}

TEST_F(UIUpgradeTest, OpensAndClosesWithItsEffect) {
    Start();
    UIUpgrade* form = Open();
    EXPECT_TRUE(form->EffectPlaying());
    // The form starts smaller than full size and grows. Opening and closing each get 0.4 seconds
    // here, enough for the effect to end.
    EXPECT_LT(form->transform()->localScale.x, 1.f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(form->transform()->localScale.x, 1.f);
    ASSERT_TRUE(Tap(form, "btnClose"));
    EXPECT_TRUE(form->EffectPlaying());
    Run(0.4f);
    // The object is hidden only once the effect has run out, hence the wait before this check.
    EXPECT_FALSE(form->gameObject()->activeSelf());
    EXPECT_FALSE(UI::Instance().IsShowing(UIUpgrade::getPath()));
}

}  // namespace
}  // namespace side_screens
