/*
 * Plays the main screen against the live economy: tests unlock workshops, set the wallet or queue
 * gifts, then read the widgets that should have followed. Many of these updates arrive within the
 * call that changes the data and are checked with no frame in between, while countdowns and key
 * presses are handled in frames and need Run first. The fixture's clock is moved by hand, which
 * makes the countdown texts exact. Settings and the back key are checked through the forms they
 * open and close and through the stored values.
 */
#include <gtest/gtest.h>

#include "MainScreenFixture.h"
#include "core/EventManager.h"
#include "economy/GiftMgr.h"
#include "engine/input/Keys.h"
#include "screens/TimeProgress.h"
#include "screens/TipChild.h"
#include "screens/UIMainBackKey.h"
#include "screens/UISetting.h"
#include "flow/SystemManager.h"

namespace main_screen {
namespace {

class UIMainTest : public MainScreenFixture {};

TEST_F(UIMainTest, BarsAndPlayerBarWaitForTheFirstWorkshop) {
    StartBattle();
    UIMain* main = Main();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(Shown(main, "Bottom"));
    EXPECT_FALSE(Shown(main, "Top"));
    EXPECT_FALSE(Showing(UIPlayer::getPath()));

    // Opens the workshop without its waiting time. The bars and the player bar must appear within
    // this call, as no frame runs before the checks.
    Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
    EXPECT_TRUE(Shown(main, "Bottom"));
    EXPECT_TRUE(Shown(main, "Top"));
    EXPECT_TRUE(Showing(UIPlayer::getPath()));

    // The player bar counts in the unit notation and follows the wallet.
    Player().SetGold(1250000);
    Player().SetDiamond(250);
    UIPlayer* bar = UI::Instance().GetForm<UIPlayer>(true);
    // 1,250,000 divided by a million, with the unit letter M.
    EXPECT_EQ(TextAt(bar, "Bar/lb_gold"), "1.25M");
    EXPECT_EQ(TextAt(bar, "Bar/lb_diamond"), "250");
}

TEST_F(UIMainTest, RedPointsShowTheClaimableCounts) {
    StartBattle();
    UIMain* main = Main();
    // Nothing claimable on a new game: hidden points that read 0.
    EXPECT_FALSE(main->achievementRedPoint->activeSelf());
    EXPECT_EQ(main->lb_achievement->text(), "0");
    EXPECT_FALSE(main->taskRedPoint->activeSelf());
    EXPECT_EQ(main->lb_task->text(), "0");
    // The points are the "tip" children of their buttons.
    EXPECT_EQ(main->taskRedPoint->transform()->parent(), main->btnTask.get());
}

TEST_F(UIMainTest, FactoryButtonsAndTheNextFactoryPoint) {
    StartBattle();
    UIMain* main = Main();
    Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
    // Factory 1 open, factory 2 locked: two to move through, the first on screen.
    ASSERT_EQ(FactoryMgr::Instance().GetShowFactoryCount(), 2);
    // The first factory has nothing before it, so the back button is hidden, while the locked
    // second one can already be visited.
    EXPECT_FALSE(main->btnPre->activeSelf());
    EXPECT_TRUE(main->btnPortal->activeSelf());
    EXPECT_FALSE(main->NextRedPoint->activeSelf());

    // Together with workshop 1 this makes nine open. The point waits for the tenth.
    for (int id = 2; id <= 9; ++id) Factory(1).GetWorkShop(id)->UnlockWorkShopNoTime();
    EXPECT_FALSE(main->NextRedPoint->activeSelf()) << "nine of ten is not complete";
    Factory(1).GetWorkShop(10)->UnlockWorkShopNoTime();
    EXPECT_TRUE(main->NextRedPoint->activeSelf());
}

TEST_F(UIMainTest, NewLineOnlyWhenTheNextWorkshopIsAffordable) {
    StartBattle();
    UIMain* main = Main();
    Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
    // Workshop 2 is the next one to open, so its price is the limit for the flag.
    const double cost = Factory(1).GetWorkShop(2)->GetUnlockCost();
    struct Case {
        double gold;
        bool enough;
    } cases[] = {{cost - 1, false}, {cost, true}, {cost * 100, true}, {0, false}};
    // One gold short is not enough and the exact price is. The last case goes from plenty back to
    // 0, so the flag must also be able to fall again.
    for (const Case& c : cases) {
        // The flag is read straight after SetGold, so it has to follow the wallet without a frame.
        Player().SetGold(c.gold);
        EXPECT_EQ(main->isEnoughGold, c.enough) << "gold " << c.gold;
    }
    // All ten open: never, whatever the gold.
    for (int id = 2; id <= 10; ++id) Factory(1).GetWorkShop(id)->UnlockWorkShopNoTime();
    Player().SetGold(1e30);
    EXPECT_FALSE(main->isEnoughGold);
    // The button, unlike the flag, is checked after some frames have had the chance to switch it.
    Run(0.1f);
    EXPECT_FALSE(main->btnNewLine->activeSelf());
}

// Hours and days are dropped, not turned into minutes: 3725 seconds are 1 hour, 2 minutes and 5
// seconds and read "2m5s", and 90061 seconds are a day, an hour, a minute and a second and read
// "1m1s". Numbers are not padded with zeros, and half a second is cut to 0.
TEST_F(UIMainTest, BoostCountdownsShowMinutesAndSecondsOnly) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{3725, "2m5s"}, {3903, "5m3s"}, {59, "0m59s"}, {600, "10m0s"}, {0.5, "0m0s"}, {90061, "1m1s"}};
    for (const Case& c : cases) {
        // A new string for each case, because AppendCountdown adds to what is already there.
        std::string s;
        TimeProgress::AppendCountdown(s, static_cast<int64_t>(c.seconds * engine::kTicksPerSecond));
        EXPECT_EQ(s, c.text) << c.seconds << " s";
    }
}

TEST_F(UIMainTest, BoostBadgesShowWhileTheirBoostRuns) {
    StartBattle();
    UIMain* main = Main();
    Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
    EXPECT_FALSE(Shown(main, "Top/Boosts/Boost"));
    EXPECT_FALSE(Shown(main, "Top/Boosts/AutoCollect"));
    // End times are points on the clock in ticks, not durations, so the remaining seconds are
    // scaled and added to Now.
    FactoryMgr::Instance().SetSpeedUpEndTime(engine::Clock::Now() + 3725 * engine::kTicksPerSecond);
    FactoryMgr::Instance().SetAutoCollectEndTime(engine::Clock::Now() + 65 * engine::kTicksPerSecond);
    Run(0.05f);
    EXPECT_TRUE(Shown(main, "Top/Boosts/Boost"));
    EXPECT_EQ(TextAt(main, "Top/Boosts/Boost/lb_BoostTime"), "2m5s");
    EXPECT_EQ(TextAt(main, "Top/Boosts/AutoCollect/lb_AutoTime"), "1m5s");
    // One second past the end of the collect boost. The speed boost has 3725 - 66 = 3659 seconds
    // left, which is 1 hour and 59 seconds and so reads "0m59s".
    clock_.AdvanceSeconds(66);
    Run(0.05f);
    EXPECT_FALSE(Shown(main, "Top/Boosts/AutoCollect"));
    EXPECT_EQ(TextAt(main, "Top/Boosts/AutoCollect/lb_AutoTime"), "1m5s") << "an ended countdown keeps its text";
    EXPECT_EQ(TextAt(main, "Top/Boosts/Boost/lb_BoostTime"), "0m59s");
}

TEST_F(UIMainTest, GiftListHasARowPerWaitingGiftWithItsIcon) {
    StartBattle();
    UIMain* main = Main();
    Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
    for (GiftType type : {GiftType::Gift, GiftType::Tip, GiftType::New})
        GiftMgr::Instance().giftList.push_back(std::make_shared<GiftInfo>(type));
    // Pushing into the list tells nobody, so the event is what makes the screen build its rows.
    EventManager::Instance().EmitEvent(EventEnum::RefreshTip);
    int rows = 0;
    engine::Transform* list = main->tipParent.get();
    std::vector<std::string> sprites;
    for (int i = 0; i < list->childCount(); ++i) {
        engine::GameObject* row = list->GetChild(i)->gameObject();
        // Children that are switched off are not on screen and do not count as rows.
        if (!row->activeSelf()) continue;
        ++rows;
        sprites.push_back(row->GetComponent<TipChild>()->image->sprite);
    }
    EXPECT_EQ(rows, static_cast<int>(GiftMgr::Instance().giftList.size()));
    ASSERT_EQ(rows, 3);
    // Compared as a sequence, so the rows must also keep the order in which the gifts were queued.
    EXPECT_EQ(sprites, (std::vector<std::string>{"gift", "tip", "new"}));
}

TEST_F(UIMainTest, GiftTypesOpenTheirPopups) {
    struct Case {
        GiftType type;
        const char* popup;
    } cases[] = {{GiftType::Tip, "UI/UITip"}, {GiftType::New, "UI/UINew"}, {GiftType::GoldProduct, "UI/UIGift"},
                 {GiftType::Gift, "UI/UIRandomGift"}, {GiftType::None, nullptr}};
    for (const Case& c : cases) {
        const char* popup = TipChild::PopupFor(c.type);
        // Null means that the type has no popup. The other paths are compared as text, since equal
        // strings may sit at different addresses.
        if (!c.popup)
            EXPECT_EQ(popup, nullptr);
        else
            EXPECT_STREQ(popup, c.popup);
    }
}

TEST_F(UIMainTest, AScreenStillToComeOpensNothingAndLogsNoError) {
    StartBattle();
    // Created after the battle has started, so that messages from loading do not count against
    // OpenForm.
    engine::LogCapture log;
    EXPECT_FALSE(UIMain::OpenForm("UI/UINotThereYet"));
    EXPECT_FALSE(Showing("UI/UINotThereYet"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(UIMainTest, BackKeyClosesTheTopPopupOnly) {
    StartBattle();
    Factory(1).GetWorkShop(1)->UnlockWorkShopNoTime();
    // None open: nothing happens.
    EXPECT_EQ(UIMainBackKey::TopPopup(), nullptr);
    // The press is picked up by a later frame, so each one is followed by Run. Here the main
    // screen and the player bar must survive it, as neither counts as a popup.
    engine::Keys::Press(engine::Keys::Key::Back);
    Run(0.05f);
    EXPECT_TRUE(Showing(UIMain::getPath()));
    EXPECT_TRUE(Showing(UIPlayer::getPath()));

    UI::Instance().ShowForm<UISetting>();
    Run(0.3f);
    engine::Keys::Press(engine::Keys::Key::Back);
    Run(0.5f);
    EXPECT_FALSE(Showing(UISetting::getPath()));
    EXPECT_TRUE(Showing(UIMain::getPath()));
    EXPECT_TRUE(Showing(UIPlayer::getPath()));

    // A press nobody reads goes stale instead of firing on a later screen.
    UI::Instance().CloseForm<UIMain>();
    Run(0.3f);
    // With the main screen closed nobody takes this press. After 0.1 seconds it must have lapsed,
    // or the settings opened below would be closed by it.
    engine::Keys::Press(engine::Keys::Key::Back);
    Run(0.1f);
    UI::Instance().ShowForm<UIMain>();
    UI::Instance().ShowForm<UISetting>();
    Run(0.3f);
    EXPECT_TRUE(Showing(UISetting::getPath()));
}

TEST_F(UIMainTest, SettingsSwitchTheStoredSettingsAtOnce) {
    StartBattle();
    // Loads the settings before the form reads them for its labels.
    SystemManager::Instance().Init();
    UISetting* s = UI::Instance().ShowForm<UISetting>();
    Run(0.3f);
    EXPECT_EQ(TextAt(s, "Card/Sound/btnSound/lb_sound"), "ON");
    EXPECT_TRUE(Tap(s, "Card/Sound/btnSound"));
    EXPECT_EQ(SystemManager::Instance().IsSound(), 0);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(store_.GetInt("init_isSound", -1), 0);
    EXPECT_EQ(TextAt(s, "Card/Sound/btnSound/lb_sound"), "OFF");
    EXPECT_TRUE(Tap(s, "Card/Vibration/btnVibration"));
    EXPECT_EQ(SystemManager::Instance().IsVibration(), 0);
    EXPECT_EQ(TextAt(s, "Card/Vibration/btnVibration/lb_vibration"), "OFF");
    // The same button switches back, so a second tap restores the sound.
    EXPECT_TRUE(Tap(s, "Card/Sound/btnSound"));
    EXPECT_EQ(SystemManager::Instance().IsSound(), 1);
}

}  // namespace
}  // namespace main_screen
