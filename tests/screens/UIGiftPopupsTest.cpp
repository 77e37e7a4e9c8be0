/*
 * Follows gifts from the waiting queue into their popups and on to the player's gold. A test
 * pushes a gift into GiftMgr's list and opens the popup by path with that gift as argument, which
 * takes it out of the queue. After that the popup alone decides about payment, either directly or
 * through the fake ad service, whose ads are made ready, failed or completed by hand. Run lets the
 * opening and closing times and the two-second delay pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SideScreenFixture.h"
#include "core/EventManager.h"
#include "core/General.h"
#include "core/TipNewConfig.h"
#include "economy/GiftInfo.h"
#include "economy/GiftMgr.h"
#include "flow/AdManager.h"
#include "screens/UIGift.h"
#include "screens/UINew.h"
#include "screens/UIRandomGift.h"
#include "screens/UITip.h"

namespace side_screens {
namespace {

class UIGiftPopupsTest : public SideScreenFixture {
protected:
    // The ratio is written into the config before the game starts. With 3, a gift of 100 gold
    // offers 300 for the ad.
    void StartWithAdRatio(float ratio) {
        ConfigManager::Instance().general()->NormalGiftAdRatio = ratio;
        Start();
    }
    // Queues a gift of `type` worth `reward` gold, as the gift timers do.
    static GiftInfo* Queue(GiftType type, double reward = 0) {
        auto gift = std::make_shared<GiftInfo>(type);
        // A reward of 0 leaves the value that the GiftInfo constructor chose.
        if (reward > 0) gift->reward = reward;
        GiftMgr::Instance().giftList.push_back(gift);
        // The list holds the shared pointer, so the raw one is not an owner and lasts only as long
        // as the list or somebody else keeps the gift.
        return gift.get();
    }
    // Compares addresses and never reads through g, so it may be asked about a gift that has
    // already been released.
    static bool Queued(const GiftInfo* g) {
        for (const auto& q : GiftMgr::Instance().giftList)
            if (q.get() == g) return true;
        return false;
    }
    static size_t QueueSize() { return GiftMgr::Instance().giftList.size(); }
    // Opens the popup the way the main screen's gift list does: by path, with the gift.
    static BaseUI* OpenFor(const std::string& path, GiftInfo* gift) {
        // Without a gift the arguments are empty, which is not the same as passing one null
        // argument.
        return UI::Instance().ShowFormByPath(path, gift ? FormArgs{gift} : FormArgs{});
    }
};

struct KindCase {
    const char* name;
    GiftType type;
    const char* popup;
};

class UIGiftKindTest : public UIGiftPopupsTest, public ::testing::WithParamInterface<KindCase> {};

// The gift under test sits between two others. In the GoldProduct case the first neighbour has the
// same type, and in the Gift case the last one does, so removal by type or by position would not
// pass for all kinds.
TEST_P(UIGiftKindTest, OpeningThePopupTakesExactlyItsGiftOutOfTheQueue) {
    const KindCase& c = GetParam();
    Start();
    GiftInfo* before = Queue(GiftType::GoldProduct, 10);
    GiftInfo* gift = Queue(c.type, 50);
    GiftInfo* after = Queue(GiftType::Gift, 20);
    // Counts from here on. The pushes above go straight into the list and emit no event, so the
    // one refresh comes from opening the popup.
    int refreshes = 0;
    EventManager::Instance().RegisterEvent(EventEnum::RefreshTip,
                                           EventManager::MakeHandler(&refreshes, 1, [&refreshes] { ++refreshes; }));

    BaseUI* form = OpenFor(c.popup, gift);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(UI::Instance().IsShowing(c.popup));
    EXPECT_FALSE(Queued(gift));
    EXPECT_TRUE(Queued(before));
    EXPECT_TRUE(Queued(after));
    EXPECT_EQ(QueueSize(), 2u);
    EXPECT_EQ(refreshes, 1) << "the main screen's list is rebuilt";

    // Opened without a gift: nothing leaves the queue.
    UI::Instance().CloseFormByPath(c.popup);
    Run(0.4f);
    OpenFor(c.popup, nullptr);
    EXPECT_EQ(QueueSize(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UIGiftKindTest,
                         ::testing::Values(KindCase{"Tip", GiftType::Tip, "UI/UITip"},
                                           KindCase{"New", GiftType::New, "UI/UINew"},
                                           KindCase{"GoldProduct", GiftType::GoldProduct, "UI/UIGift"},
                                           KindCase{"Gift", GiftType::Gift, "UI/UIRandomGift"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIGiftPopupsTest, TheNewFeaturePopupShowsItsRecordAndTheTipClosesOnOk) {
    Start();
    GiftInfo* gift = Queue(GiftType::New);
    // The popup's title and text are compared through this record, so the test stops here if the
    // gift got none.
    ASSERT_NE(gift->newConfigInfo, nullptr);
    auto* news = static_cast<UINew*>(OpenFor("UI/UINew", gift));
    // Compared while the popup is open, because closing it drops the gift.
    EXPECT_EQ(news->lb_title->text(), gift->newConfigInfo->Title);
    EXPECT_EQ(news->lb_Desc->text(), gift->newConfigInfo->Desc);
    EXPECT_NE(news->giftInfo, nullptr);
    ASSERT_TRUE(Tap(news, "btnOK"));
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing("UI/UINew"));
    EXPECT_EQ(news->giftInfo, nullptr) << "dropped on close";

    auto* tip = static_cast<UITip*>(OpenFor("UI/UITip", Queue(GiftType::Tip)));
    EXPECT_EQ(QueueSize(), 0u);
    ASSERT_TRUE(Tap(tip, "btnOK"));
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing("UI/UITip"));
}

TEST_F(UIGiftPopupsTest, AGoldProductGiftPaysOnlyThroughAnAd) {
    Start();
    // No ad ready: the popup closes, the gift is gone and nothing is paid.
    auto* popup = static_cast<UIGift*>(OpenFor("UI/UIGift", Queue(GiftType::GoldProduct, 1234)));
    EXPECT_EQ(popup->lb_count->text(), "1.23K");
    Run(0.3f);
    ASSERT_TRUE(Tap(popup, "btnOK"));
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIGift::getPath()));
    EXPECT_DOUBLE_EQ(Player().Gold(), 0.0);
    EXPECT_EQ(QueueSize(), 0u);

    // A failed ad pays nothing, says so, and leaves the popup open.
    ads_.SetReady(true);
    // The form object is used again when it reopens, so the popup pointer from above stays good
    // for the taps below.
    OpenFor("UI/UIGift", Queue(GiftType::GoldProduct, 5000));
    Run(0.3f);
    ASSERT_TRUE(Tap(popup, "btnOK"));
    ASSERT_TRUE(ads_.Fail());
    EXPECT_EQ(Toast(), AdManager::kFailedMessage);
    EXPECT_TRUE(UI::Instance().IsShowing(UIGift::getPath()));
    EXPECT_DOUBLE_EQ(Player().Gold(), 0.0);

    // A watched ad pays the gift once, however often the button was tapped.
    ASSERT_TRUE(Tap(popup, "btnOK"));
    // Tapped while the ad is still running. The count of 2 is the failed ad plus this one, so the
    // extra tap started nothing.
    Tap(popup, "btnOK");
    EXPECT_EQ(ads_.shownCount(), 2);
    EXPECT_EQ(ads_.lastPlacement(), "GoldProduct");
    // The gold arrives on completion, not when the ad starts.
    ASSERT_TRUE(ads_.Complete());
    EXPECT_DOUBLE_EQ(Player().Gold(), 5000.0);
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIGift::getPath()));
}

TEST_F(UIGiftPopupsTest, ARandomGiftOffersTheAdAtOnceAndTheDirectGoldAfterTwoSeconds) {
    StartWithAdRatio(3.f);
    auto* popup = static_cast<UIRandomGift*>(OpenFor("UI/UIRandomGift", Queue(GiftType::Gift, 100)));
    EXPECT_EQ(popup->lb_count->text(), "100");
    EXPECT_EQ(popup->lb_ADcount->text(), "300");
    EXPECT_FALSE(popup->btnOK->activeSelf());
    // 1.9 seconds and then 1.9 + 0.2 = 2.1 seconds test the delay from both sides.
    Run(1.9f);
    EXPECT_FALSE(popup->btnOK->activeSelf());
    Run(0.2f);
    EXPECT_TRUE(popup->btnOK->activeSelf());

    // The direct gold, once for any number of taps.
    ASSERT_TRUE(Tap(popup, "btnOK"));
    // Its result is not checked, since what matters is that the gold stays at 100 and does not
    // become 200.
    Tap(popup, "btnOK");
    EXPECT_DOUBLE_EQ(Player().Gold(), 100.0);
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIRandomGift::getPath()));
    EXPECT_EQ(popup->giftInfo, nullptr);
}

TEST_F(UIGiftPopupsTest, TheAdOfARandomGiftPaysTheGoldTimesTheRatioInAll) {
    StartWithAdRatio(3.f);
    auto* popup = static_cast<UIRandomGift*>(OpenFor("UI/UIRandomGift", Queue(GiftType::Gift, 100)));
    // No ad: the toast, and the popup stays.
    ASSERT_TRUE(Tap(popup, "btnAD"));
    EXPECT_EQ(Toast(), "Please Wait,AD not ready");
    EXPECT_TRUE(UI::Instance().IsShowing(UIRandomGift::getPath()));
    ads_.SetReady(true);
    ASSERT_TRUE(Tap(popup, "btnAD"));
    ASSERT_TRUE(ads_.Fail());
    EXPECT_EQ(Toast(), AdManager::kFailedMessage);
    EXPECT_DOUBLE_EQ(Player().Gold(), 0.0);
    ASSERT_TRUE(Tap(popup, "btnAD"));
    Tap(popup, "btnAD");
    EXPECT_EQ(ads_.lastPlacement(), "Gift");
    // The first tap found no ad ready and is not counted, which leaves the failed ad and the
    // watched one.
    EXPECT_EQ(ads_.shownCount(), 2);
    ASSERT_TRUE(ads_.Complete());
    // 100 x 3 replaces the direct gold and is not added to it, which would give 400.
    EXPECT_DOUBLE_EQ(Player().Gold(), 300.0);
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIRandomGift::getPath()));
}

TEST_F(UIGiftPopupsTest, ClosingARandomGiftEarlyStopsTheDelayForTheNextOne) {
    Start();
    auto* popup = static_cast<UIRandomGift*>(OpenFor("UI/UIRandomGift", Queue(GiftType::Gift, 100)));
    // The second gift opens 1.5 + 0.3 = 1.8 seconds after the first. A delay still running from
    // the first would show the button 0.2 seconds later, well inside the 1.0 second waited below.
    Run(1.5f);
    ASSERT_TRUE(Tap(popup, "btnClose"));
    Run(0.3f);
    OpenFor("UI/UIRandomGift", Queue(GiftType::Gift, 70));
    Run(1.0f);
    EXPECT_FALSE(popup->btnOK->activeSelf()) << "the first gift's two seconds do not count for the second";
    // 2.1 seconds since the second gift opened, so its own delay has now passed.
    Run(1.1f);
    EXPECT_TRUE(popup->btnOK->activeSelf());
    EXPECT_DOUBLE_EQ(Player().Gold(), 0.0);
}

}  // namespace
}  // namespace side_screens
