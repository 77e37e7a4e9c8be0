/*
 * Tests two popups about workshops: the stage offer, which raises a workshop's stage for an ad,
 * and the unlock popup, whose preview model turns under the player's finger. The stage tests bring
 * a workshop to level 25, pass it to the form as an argument and then play out the ad's answer.
 * The unlock tests create the preview stage first, since it builds its model on the unlock event,
 * then emit that event and show the popup. Touches are sent over the event bus and not to the
 * form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SideScreenFixture.h"
#include "core/EventManager.h"
#include "core/General.h"
#include "flow/AdManager.h"
#include "screens/UILock.h"
#include "screens/UIResetWorkShop.h"
#include "world/UICamera.h"

namespace side_screens {
namespace {

class UIStageTest : public SideScreenFixture {
protected:
    // Unlocks the workshop in factory 1 and sets the stage before the level. For an unknown id it
    // records a failure and returns null.
    WorkShop* AtTopLevel(int id, int stage) {
        WorkShop* w = FactoryMgr::Instance().GetFactoryInfo(1)->GetWorkShop(id);
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        w->UnlockWorkShopNoTime();
        w->SetStage(stage);
        w->SetLevel(25);
        return w;
    }
    UIResetWorkShop* Offer(WorkShop* w) {
        auto* form = dynamic_cast<UIResetWorkShop*>(UI::Instance().ShowFormByPath("UI/UIResetWorkShop", FormArgs{w}));
        EXPECT_NE(form, nullptr);
        Run(0.3f);
        return form;
    }
};

struct StageCase {
    int stage;
    const char* current;
    const char* next;
    const char* profit;
};

class UIStageLabelsTest : public UIStageTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(UIStageLabelsTest, NamesTheStagesAndTheProfit) {
    const StageCase& c = GetParam();
    // Set before Start and independent of the configured value, so that stage 3 is the one
    // labelled "max" in the last row.
    ConfigManager::Instance().general()->maxStage = 3;
    Start();
    UIResetWorkShop* form = Offer(AtTopLevel(1, c.stage));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->txtCurStage->text(), c.current);
    EXPECT_EQ(form->txtNextStage->text(), c.next);
    // The profit shown is 100% times the next stage: from stage 1 the offer reads "Stage 1 - 2"
    // and "Profit + 200%".
    EXPECT_EQ(form->txtProfit->text(), c.profit);
}

INSTANTIATE_TEST_SUITE_P(MaxStage3, UIStageLabelsTest,
                         ::testing::Values(StageCase{0, "Stage 0 - 1", "Stage 1", "Profit + 100%"},
                                           StageCase{1, "Stage 1 - 2", "Stage 2", "Profit + 200%"},
                                           StageCase{2, "Stage 2 - max", "Stage max", "Profit + 300%"}));

TEST_F(UIStageTest, TheAdRaisesTheStageOnceAndCloses) {
    Start();
    WorkShop* w = AtTopLevel(1, 0);
    UIResetWorkShop* form = Offer(w);
    ads_.SetReady(true);

    ASSERT_TRUE(Tap(form, "btnAD"));
    // Calls the form's handler directly, so the form itself has to ignore the repeat even if the
    // button does not stop it.
    form->OnClick("btnAD");  // a second quick tap while the ad plays asks for nothing
    EXPECT_EQ(ads_.shownCount(), 1);
    EXPECT_EQ(ads_.lastPlacement(), "UpStage");
    EXPECT_EQ(w->Stage(), 0) << "nothing before the ad has ended";
    ASSERT_TRUE(ads_.Complete());
    EXPECT_EQ(w->Stage(), 1);
    // Raising the stage puts the level back from 25 to 1.
    EXPECT_EQ(w->Level(), 1);
    // Calls the reward step a second time, as a repeated ad answer would; the stage must stay at 1
    // and not go to 2.
    form->GetADUpStageReward(AdWatchType::UpStage);  // a late second answer pays nothing
    EXPECT_EQ(w->Stage(), 1);
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing("UI/UIResetWorkShop"));
}

TEST_F(UIStageTest, AnAdThatFailsOrIsNotReadyPaysNothingAndSaysSo) {
    Start();
    WorkShop* w = AtTopLevel(1, 0);
    UIResetWorkShop* form = Offer(w);

    ads_.SetReady(false);
    ASSERT_TRUE(Tap(form, "btnAD"));
    Run(0.1f);
    EXPECT_EQ(Toast(), "Please Wait,AD not ready");

    ads_.SetReady(true);
    ASSERT_TRUE(Tap(form, "btnAD"));
    ASSERT_TRUE(ads_.Fail());
    Run(0.1f);
    EXPECT_EQ(Toast(), AdManager::kFailedMessage);
    // Neither refusal may touch the workshop: both the stage and the level of 25 are as they were
    // before the two tries.
    EXPECT_EQ(w->Stage(), 0);
    EXPECT_EQ(w->Level(), 25);
    EXPECT_TRUE(UI::Instance().IsShowing("UI/UIResetWorkShop")) << "the offer stays open";

    // The next try works again.
    ASSERT_TRUE(Tap(form, "btnAD"));
    ASSERT_TRUE(ads_.Complete());
    EXPECT_EQ(w->Stage(), 1);
}

TEST_F(UIStageTest, AShowWithoutArgumentsKeepsTheWorkshop) {
    Start();
    WorkShop* w = AtTopLevel(1, 1);
    UIResetWorkShop* form = Offer(w);
    UI::Instance().CloseFormByPath("UI/UIResetWorkShop");
    Run(0.4f);
    UI::Instance().ShowFormByPath("UI/UIResetWorkShop");
    // The same form object is shown again, so without a new argument it still holds the workshop
    // of the last show and fills its labels from it.
    EXPECT_EQ(form->workShop, w);
    EXPECT_EQ(form->txtCurStage->text(), "Stage 1 - 2");
}

class UILockTest : public SideScreenFixture {
protected:
    // Create this before the unlock event is emitted, or there is nobody to build the preview
    // model.
    UICamera* Stage() {
        engine::GameObject* g = scene.CreateObject("UICameraStage");
        return g->AddComponent<UICamera>();
    }
    UILock* Celebrate(int workShopID) {
        // The event comes before the form is shown: it puts the workshop's model on the stage,
        // which the popup then presents.
        EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopUnlock, workShopID);
        auto* form = UI::Instance().ShowForm<UILock>();
        EXPECT_NE(form, nullptr);
        Run(0.3f);
        return form;
    }
    static float AngleBetween(engine::Quat a, engine::Quat b) {
        // A quaternion and its negative are the same rotation, hence the absolute value. Rounding
        // can push the product just above 1, where acos has no result, hence the cap. For a turn
        // of 30 degrees the product is cos 15, about 0.966, which gives 30 back.
        const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2.f * std::acos(std::fmin(1.f, dot)) * 57.2957795f;
    }
};

struct DragCase {
    float dx;
    float degreesAboutY;  // turn of the model, positive = about +y
};

class UILockDragTest : public UILockTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UILockDragTest, DraggingTurnsTheModelOneDegreePerScreenUnit) {
    const DragCase& c = GetParam();
    Start();
    UICamera* stage = Stage();
    Celebrate(3);
    ASSERT_TRUE(stage->childNode) << "the stage shows the workshop's preview model";
    engine::Transform* model = stage->childNode->transform();
    // A copy, since the drag below changes the model's own rotation.
    const engine::Quat before = model->localRotation;

    EventManager& bus = EventManager::Instance();
    bus.EmitEvent(EventEnum::TouchStart, engine::Vec3{300.f, 600.f, 0.f});
    // In two moves: each turns by its own distance.
    bus.EmitEvent(EventEnum::TouchMove, engine::Vec3{300.f + c.dx / 2, 640.f, 0.f});
    // For dx = 30 the moves cover 15 units each and must add up to 30 degrees. Measuring the
    // second move from the touch start would give 45. The changing y shows that vertical movement
    // does not turn the model.
    bus.EmitEvent(EventEnum::TouchMove, engine::Vec3{300.f + c.dx, 580.f, 0.f});
    bus.EmitEvent(EventEnum::TouchEnd, engine::Vec3{300.f + c.dx, 580.f, 0.f});

    // Multiplied on the right, so the expected turn is about the model's own y axis. Dragging to
    // the right gives a negative angle.
    const engine::Quat want = before * engine::Quat::Euler(0.f, c.degreesAboutY, 0.f);
    EXPECT_LT(AngleBetween(model->localRotation, want), 0.2f);
    EXPECT_NEAR(AngleBetween(model->localRotation, before), std::fabs(c.degreesAboutY), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Drags, UILockDragTest,
                         ::testing::Values(DragCase{30.f, -30.f}, DragCase{-45.f, 45.f}, DragCase{0.f, 0.f}));

TEST_F(UILockTest, AHiddenPopupTurnsNothing) {
    Start();
    UICamera* stage = Stage();
    Celebrate(2);
    UI::Instance().CloseFormByPath(UILock::getPath());
    Run(0.4f);
    EXPECT_FALSE(stage->childNode) << "closing removes the preview model";
    // A model of the next unlock, with the popup not shown yet.
    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopUnlock, 3);
    // The event alone builds the model, so there is something that a stray drag could turn; 80
    // units would be 80 degrees with the popup open.
    ASSERT_TRUE(stage->childNode);
    const engine::Quat before = stage->childNode->transform()->localRotation;
    EventManager::Instance().EmitEvent(EventEnum::TouchStart, engine::Vec3{0.f, 0.f, 0.f});
    EventManager::Instance().EmitEvent(EventEnum::TouchMove, engine::Vec3{80.f, 0.f, 0.f});
    EXPECT_LT(AngleBetween(stage->childNode->transform()->localRotation, before), 0.01f);
}

// One closing of the popup: ids 4 and 5 stand on both sides of the limit for the ad, and id 5
// without a ready ad must show none.
struct CloseCase {
    int workShopID;
    bool adReady;
    int adsShown;
};

class UILockCloseTest : public UILockTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UILockCloseTest, ClosingPlaysAnAdOnlyFromWorkshopFiveWhenOneIsReady) {
    const CloseCase& c = GetParam();
    Start();
    UICamera* stage = Stage();
    UILock* form = Celebrate(c.workShopID);
    ads_.SetReady(c.adReady);
    const double gold = Player().Gold();
    const int diamonds = Player().Diamond();

    ASSERT_TRUE(Tap(form, "btnOK"));
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UILock::getPath()));
    EXPECT_FALSE(stage->childNode);
    EXPECT_EQ(ads_.shownCount(), c.adsShown);
    if (c.adsShown) {
        EXPECT_EQ(ads_.lastPlacement(), "NoReward");
        // Finishes the ad, so that a reward wrongly tied to it would appear in the gold and
        // diamond checks below.
        ASSERT_TRUE(ads_.Complete());
    }
    Run(0.1f);
    EXPECT_EQ(Toast(), "") << "no toast, also when no ad is ready";
    EXPECT_EQ(Player().Gold(), gold);
    EXPECT_EQ(Player().Diamond(), diamonds);
}

INSTANTIATE_TEST_SUITE_P(Unlocks, UILockCloseTest,
                         ::testing::Values(CloseCase{4, true, 0}, CloseCase{5, true, 1}, CloseCase{5, false, 0},
                                           CloseCase{1, true, 0}, CloseCase{12, true, 1}));

}  // namespace
}  // namespace side_screens
