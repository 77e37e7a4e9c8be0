/*
 * Drives the achievement list and its reward popup through the real form stack and compares what
 * the rows show with the achievement data behind them. Progress is written to AchievementMgr's
 * records, the form is opened, and the row for an id is found through the list's items. Claiming
 * runs from the row's button to the manager's ratio, then to the popup, and back to the list once
 * the popup is confirmed. The long-list test checks that a small pool of rows serves a much longer
 * data list.
 */
#include <gtest/gtest.h>

#include <string>

#include "SideScreenFixture.h"
#include "core/AchievementConfig.h"
#include "economy/AchievementMgr.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "screens/UIAchievement.h"
#include "screens/UIAchievementComponent.h"
#include "screens/UIAchievement_Child.h"

namespace side_screens {
namespace {

class UIAchievementTest : public SideScreenFixture {
protected:
    UIAchievement* Open() {
        UIAchievement* form = UI::Instance().ShowForm<UIAchievement>();
        EXPECT_NE(form, nullptr);
        return form;
    }
    static ListView<int, UIAchievement_Child>& List(UIAchievement* f) { return **f->listView; }
    // Gives null when the id is not listed, and also when its item has no row object at the
    // moment, as can happen to items outside the visible window.
    static UIAchievement_Child* Row(UIAchievement* f, int id) {
        for (auto& item : List(f).items)
            if (item.data == id) return item.component.get();
        return nullptr;
    }
    // Dereferences the lookup without a check, so the id must exist in the achievement table.
    static AchievementInfo& A(int id) { return *AchievementMgr::Instance().GetAchievementInfoInfo(id); }
};

// Progress against the goal of achievement 1 (200 products, income x 1.3).
struct ProgressCase {
    const char* name;
    int progress;
    bool claimed;
    const char* label;
    // In the row, overlay is compared with unActive and marker with nd_GetReward.
    bool button, interactable, overlay, marker;
    // Progress divided by the goal, not limited to 1.
    float fill;
};

class UIAchievementProgressTest : public UIAchievementTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(UIAchievementProgressTest, RowReadsItsProgressAndState) {
    const ProgressCase& c = GetParam();
    Start();
    // Progress and claim are set before the form opens, so the row has to pick them up when it is
    // first filled.
    A(1).SetCurrentValue(c.progress);
    if (c.claimed) A(1).SetIsGet(true);
    {
        UIAchievement* form = Open();
        UIAchievement_Child* row = Row(form, 1);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->lb_content->text(), "Ship 200 products");
        EXPECT_EQ(row->lb_reward->text(), "AWARD:income x 1.3");
        EXPECT_EQ(row->lb_progress->text(), c.label);
        EXPECT_EQ(row->btnGet->gameObject()->activeSelf(), c.button);
        EXPECT_EQ(row->btnGet->interactable, c.interactable);
        EXPECT_EQ(row->unActive->activeSelf(), c.overlay);
        EXPECT_EQ(row->nd_GetReward->activeSelf(), c.marker);
        EXPECT_FLOAT_EQ(row->slider->fillAmount, c.fill);
    }
}

// The label stops at the goal but the fill does not: 250 of 200 reads "200/200" with a fill of 250
// / 200 = 1.25. A claimed row hides its button through the object's active flag, while
// interactable stays true because the goal is reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, UIAchievementProgressTest,
    ::testing::Values(ProgressCase{"Ahead", 50, false, "50/200", true, false, true, false, 0.25f},
                      ProgressCase{"Reached", 200, false, "200/200", true, true, false, false, 1.f},
                      ProgressCase{"PastTheGoalReadsTheGoal", 250, false, "200/200", true, true, false, false, 1.25f},
                      ProgressCase{"Claimed", 260, true, "200/200", false, true, false, true, 1.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIAchievementTest, ListsTheChosenFactorysAchievementsScrolledToTheTop) {
    Start();
    UIAchievement* form = Open();
    EXPECT_EQ(List(form).datas, AchievementMgr::Instance().GetAchievementList());
    EXPECT_EQ(List(form).datas.size(), 5u);
    ASSERT_NE(Row(form, 1), nullptr);
    EXPECT_FLOAT_EQ(Row(form, 1)->transform()->localPosition.y, 0.f) << "first row at the top";
}

TEST_F(UIAchievementTest, ClaimingClosesTheListShowsTheRewardAndTheListReturns) {
    Start();
    // 230 is past the goal of 200, so the row's button accepts the click.
    A(1).SetCurrentValue(230);
    UIAchievement* form = Open();
    Run(0.4f);
    UIAchievement_Child* row = Row(form, 1);
    ASSERT_TRUE(row->btnGet->Click());
    EXPECT_TRUE(A(1).IsGet());
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetAchievementRatio(1), 1.3f);
    // The switch of forms shows in IsShowing right after the click, with no frame in between. The
    // list's object is checked further down, after its closing time has run.
    EXPECT_FALSE(UI::Instance().IsShowing(UIAchievement::getPath()));
    EXPECT_TRUE(UI::Instance().IsShowing(UIAchievementComponent::getPath()));
    EXPECT_FALSE(row->btnGet->Click()) << "the claimed row hides its button at once";

    auto* popup = UI::Instance().GetForm<UIAchievementComponent>(true);
    EXPECT_EQ(popup->lb_reward->text(), "AWARD:income x 1.3");
    Run(0.4f);
    EXPECT_FALSE(form->gameObject()->activeSelf()) << "the list has closed";
    ASSERT_TRUE(Tap(popup, "btnOK"));
    Run(0.4f);
    EXPECT_FALSE(UI::Instance().IsShowing(UIAchievementComponent::getPath()));
    EXPECT_TRUE(UI::Instance().IsShowing(UIAchievement::getPath()));
    // Looked up again because the list was closed and shown anew, and the old pointer need not be
    // the row that now carries id 1.
    row = Row(form, 1);
    EXPECT_TRUE(row->nd_GetReward->activeSelf());
    EXPECT_FALSE(row->btnGet->gameObject()->activeSelf());
}

TEST_F(UIAchievementTest, ALongListKeepsRowsOnlyForTheWindowAndScrollsWithInertiaInsideItsMask) {
    auto& rows = ConfigManager::GetConfig<AchievementConfig>()->tableList;
    // A copy, not a reference: push_back may move the table's storage and would leave a reference
    // to its first entry dangling. The copy also keeps the other fields, so the 40 new entries
    // land in the same factory's list, 5 + 40 = 45.
    AchievementConfigInfo row = rows.front();
    for (int i = 0; i < 40; ++i) {
        row.ID = 500 + i;
        rows.push_back(row);
    }
    Start();
    UIAchievement* form = Open();
    Run(0.4f);
    auto& list = List(form);
    ASSERT_EQ(list.datas.size(), 45u);
    engine::ScrollRect* scroll = form->scrollRect.get();
    EXPECT_TRUE(scroll->inertia);
    EXPECT_NE(scroll->GetComponent<engine::RectMask2D>(), nullptr) << "rows are clipped at the viewport";
    // Counts rows in use plus rows waiting in the pool, which is the number built so far. A list
    // without reuse would come to 45 here.
    auto made = [&list] { return list.node_pool->GetList.size() + list.node_pool->PoolList.size(); };
    EXPECT_LE(made(), 7u);

    // A flick: the content keeps moving after the release and the window follows.
    scroll->SetVelocity({0, 6000});
    Run(0.1f);
    const float y1 = scroll->content->localPosition.y;
    Run(0.3f);
    EXPECT_GT(scroll->content->localPosition.y, y1) << "still gliding";
    // Long enough for the glide to carry the window off the first item.
    Run(3.f);
    EXPECT_GT(list._start_index, 0);
    EXPECT_LE(made(), 7u) << "scrolling reuses the pooled rows";
    // The window includes both end indices. Each item in it must hold a row, and that row must
    // have been bound again to the data at its own index, not left with what it showed before.
    for (int i = list._start_index; i <= list._stop_index; ++i) {
        ASSERT_NE(list.items[i].component, nullptr);
        EXPECT_EQ(list.items[i].component->info, list.datas[i]);
    }
}

TEST_F(UIAchievementTest, AnotherFactorysAchievementOnlyWarns) {
    Start();
    UIAchievement* form = Open();
    // Capturing starts before the setters, since they cause the warning. Achievement 6 is not in
    // the list on screen, so its index comes out as -1 and the five rows stay as they are.
    engine::LogCapture log;
    A(6).SetCurrentValue(10000);
    A(6).SetIsGet(true);
    EXPECT_TRUE(log.Contains("invalid index:-1"));
    EXPECT_EQ(List(form).datas.size(), 5u);
}

TEST_F(UIAchievementTest, ThePopupWithoutArgumentsKeepsItsText) {
    Start();
    // The second ShowForm reaches the same form object, so text written by hand shows whether a
    // call without arguments overwrites it.
    auto* popup = UI::Instance().ShowForm<UIAchievementComponent>();
    popup->lb_reward->SetText("kept");
    UI::Instance().ShowForm<UIAchievementComponent>();
    EXPECT_EQ(popup->lb_reward->text(), "kept");
}

}  // namespace
}  // namespace side_screens
