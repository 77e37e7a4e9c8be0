/*
 * Checks the task screen against the task model: what its rows read, when a reward can be claimed,
 * and what a claim does to the balance, the row and the next task. Each test calls Start(), edits
 * tasks through the TaskManager singleton where it needs to, and only then opens the form, so the
 * first reading of a row already includes the edits. The slide of a claimed row is followed by
 * letting time pass in small portions with Run() and looking at the row in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "SideScreenFixture.h"
#include "core/TaskConfig.h"
#include "economy/TaskManager.h"
#include "screens/UITask.h"
#include "screens/UITask_Child.h"

namespace side_screens {
namespace {

class UITaskTest : public SideScreenFixture {
protected:
    // EXPECT_NE is used because the ASSERT macros only work in functions returning void. A null
    // form is recorded as a failure and still returned.
    UITask* Open() {
        UITask* form = UI::Instance().ShowForm<UITask>();
        EXPECT_NE(form, nullptr);
        return form;
    }
    static TaskManager& Tasks() { return TaskManager::Instance(); }
    // Offset of a row from its resting place: 0 at rest, positive on the way out to the right,
    // negative while it comes in from the left.
    static float X(UITask_Child* row) { return row->transform()->localPosition.x; }
};

TEST_F(UITaskTest, RowsShowTheThreeTasksOfTheModel) {
    Start();
    UITask* form = Open();
    EXPECT_EQ(form->normalTask->taskType, TaskType::Normal);
    EXPECT_EQ(form->normalTask2->taskType, TaskType::Normal);
    EXPECT_EQ(form->loopTask->taskType, TaskType::Loop);
    // Pointers are compared, not values: a row has to show the manager's own TaskInfo object.
    EXPECT_EQ(form->normalTask->taskInfo, Tasks().NormalTask1.get());
    EXPECT_EQ(form->normalTask2->taskInfo, Tasks().NormalTask2.get());
    EXPECT_EQ(form->loopTask->taskInfo, Tasks().LoopTask.get());
    EXPECT_EQ(form->normalTask->lb_content->text(), "Open 2 factories");
    EXPECT_EQ(form->normalTask->lb_reward->text(), "\u00D750");
    EXPECT_EQ(form->loopTask->lb_content->text(), "Play for 3 minutes");
    EXPECT_EQ(form->loopTask->lb_reward->text(), "\u00D71");
    // Nothing is reached on a fresh game: greyed claim buttons.
    EXPECT_FALSE(form->normalTask->btn_get->interactable);
    EXPECT_TRUE(form->normalTask->unActive->activeSelf());
    EXPECT_FLOAT_EQ(form->normalTask->nd_Slider->fillAmount, 0.5f) << "one factory of two is open";
}

// What a task row reads for each kind of task.
struct ContentCase {
    // Becomes the last part of the generated test name, so it must be unique and made of
    // characters gtest accepts there.
    const char* name;
    TaskEnum kind;
    int difficulty;
    double target;  // set on the task (0: keep the model's)
    double current;
    const char* content;
    const char* reward;
    bool claimable;
    // current / target, not capped at 1: 3e6 of 2.5e6 gives 1.2.
    float fill;
};

class UITaskContentTest : public UITaskTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(UITaskContentTest, RowReadsTheTaskAndItsProgress) {
    const ContentCase& c = GetParam();
    Start();
    TaskInfo* task = c.kind == TaskEnum::FactoryCount    ? Tasks().NormalTask1.get()
                     : c.kind == TaskEnum::WorkShopCount ? Tasks().NormalTask2.get()
                                                         : Tasks().LoopTask.get();
    // The loop slot holds one kind at a time. SetTaskType names the wanted kind, then a new
    // TaskInfo takes the slot. That assignment destroys the old object, so task must be fetched
    // again before use.
    if (task->Kind() != c.kind) {
        task->SetTaskType(std::string(EnumName(c.kind)));
        Tasks().LoopTask = std::make_unique<TaskInfo>(3);
        task = Tasks().LoopTask.get();
    }
    task->SetDifficultValue(c.difficulty);
    if (c.target > 0) task->SetTargetValue(c.target);
    task->SetCurrentValue(c.current);
    UITask* form = Open();
    UITask_Child* row = c.kind == TaskEnum::FactoryCount    ? form->normalTask.get()
                        : c.kind == TaskEnum::WorkShopCount ? form->normalTask2.get()
                                                            : form->loopTask.get();
    EXPECT_EQ(row->lb_content->text(), c.content);
    EXPECT_EQ(row->lb_reward->text(), c.reward);
    EXPECT_EQ(row->btn_get->interactable, c.claimable);
    EXPECT_EQ(row->unActive->activeSelf(), !c.claimable);
    EXPECT_FLOAT_EQ(row->nd_Slider->fillAmount, c.fill);
}

// In the loop cases the reward is difficulty + 1: 0, 1 and 2 give 1, 2 and 3. Play time is held in
// seconds, so 300 reads as 5 minutes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UITaskContentTest,
    ::testing::Values(
        ContentCase{"PlayTimeInMinutes", TaskEnum::PlayerGame, 1, 300, 150, "Play for 5 minutes", "\u00D72", false, 0.5f},
        ContentCase{"SpendInUnits", TaskEnum::CostGold, 0, 1500, 1500, "Spend 1.5K gold", "\u00D71", true, 1.f},
        ContentCase{"EarnAboveTargetIsFull", TaskEnum::EarnGold, 2, 2.5e6, 3e6, "Earn 2.5M gold", "\u00D73", true, 1.2f},
        ContentCase{"WorkshopOfTheSecondFactory", TaskEnum::WorkShopCount, 0, 14, 3, "Unlock workshop 4 of factory 2",
                    "\u00D73", false, 3.f / 14.f},
        ContentCase{"Factories", TaskEnum::FactoryCount, 1, 3, 3, "Open 3 factories", "\u00D7100", true, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITaskTest, AClaimedRowSlidesOutPaysAndComesBackWithTheNextTask) {
    Start();
    TaskInfo* loop = Tasks().LoopTask.get();
    // 30 past the target, so the last check can tell that the surplus is not carried into the next
    // task.
    loop->SetCurrentValue(loop->TargetValue() + 30);
    UITask* form = Open();
    Run(0.4f);
    UITask_Child* row = form->loopTask.get();
    ASSERT_TRUE(row->btn_get->interactable);
    EXPECT_GE(row->nd_Slider->fillAmount, 1.f) << "a full bar";
    const int diamonds = Player().Diamond();

    // Fast repeated taps start one slide and pay once.
    for (int i = 0; i < 4; ++i) row->btn_get->Click();
    EXPECT_TRUE(row->Sliding());
    EXPECT_EQ(Player().Diamond(), diamonds) << "nothing is paid before the row is out";
    Run(0.25f);
    EXPECT_GT(X(row), 100.f) << "on its way out to the right";
    // A tap in the middle of the slide. The balance still ends only one diamond up, so it must not
    // count as a second claim.
    row->btn_get->Click();
    Run(0.3f);
    EXPECT_EQ(Player().Diamond(), diamonds + 1);
    EXPECT_LT(X(row), 0.f) << "coming back in from the left";
    EXPECT_EQ(row->taskInfo->Kind(), TaskEnum::CostGold) << "already showing the next kind of task";
    // rfind with position 0 can only match at the very start, which makes this a prefix test.
    EXPECT_EQ(row->lb_content->text().rfind("Spend ", 0), 0u) << row->lb_content->text();
    Run(0.5f);
    EXPECT_FALSE(row->Sliding());
    EXPECT_FLOAT_EQ(X(row), 0.f);
    EXPECT_EQ(Player().Diamond(), diamonds + 1);
    EXPECT_DOUBLE_EQ(row->taskInfo->CurrentValue(), 0.0);
}

TEST_F(UITaskTest, ANormalTaskMovesUpItsLadderAndOtherRowsKeepTheirTask) {
    Start();
    TaskInfo* workshops = Tasks().NormalTask2.get();
    // Exactly the target, the smallest value that must count as reached.
    workshops->SetCurrentValue(workshops->TargetValue());
    UITask* form = Open();
    // Text that no task produces: it survives only if nothing refreshes this row.
    form->normalTask->lb_content->SetText("marker");
    const int diamonds = Player().Diamond();
    ASSERT_TRUE(form->normalTask2->btn_get->Click());
    Run(1.2f);
    EXPECT_EQ(Player().Diamond(), diamonds + 3);
    EXPECT_EQ(form->normalTask2->lb_content->text(), "Unlock workshop 3 of factory 1");
    EXPECT_FALSE(form->normalTask2->btn_get->interactable);
    EXPECT_EQ(form->normalTask->lb_content->text(), "marker") << "a task event of another kind leaves a row alone";
}

}  // namespace
}  // namespace side_screens
