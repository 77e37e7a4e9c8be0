/*
 * Exercises the factory task, the workshop task and the loop task from their loading to their
 * collection. Play time, gold changes and unlocks raise a task's progress; reaching the target
 * makes it ready, and collecting pays the reward and sets the next target. The two normal tasks
 * climb a ladder and stop at its top, while the loop task changes its kind and draws a new step.
 * Table edits and stored values must be in place before StartGame() or Restart(), because the
 * tasks read them while loading.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RewardsFixture.h"
#include "core/TaskConfig.h"
#include "economy/TaskInfo.h"
#include "economy/TaskManager.h"
#include "engine/Format.h"

namespace rewards_test {
namespace {

class TaskTest : public RewardsFixture {
protected:
    // The manager is looked up on every call, so these shortcuts also work after a Restart() has
    // replaced it. A TaskInfo reference kept from before a restart does not.
    static TaskManager& Tasks() { return TaskManager::Instance(); }
    static TaskInfo& Loop() { return *Tasks().LoopTask; }
    // Returns the row inside the loaded table, so writing to it edits the table itself. An unknown
    // key throws instead of giving a null to dereference.
    static TaskConfigInfo& Row(const char* key) {
        for (auto& row : ConfigManager::GetConfig<TaskConfig>()->tableList)
            if (EnumName(row.TaskEnum) == key) return row;
        throw std::runtime_error(key);
    }
    // The loop task starts as `kind` with a stored target.
    void StoreLoopTask(const char* kind, const char* target) {
        // Call this before the game starts or restarts; a task that is already loaded does not
        // look at these keys again.
        store_.SetString("TaskInfo_3_TaskType", kind);
        store_.SetString("TaskInfo_3_TargetValue", target);
    }
    // Runs `frames` frames of `dt` seconds through the manager's frame step.
    static void Play(int frames, float dt) {
        // The frame time remains set after the loop, so later updates in the same test use it too.
        Frame(dt);
        for (int i = 0; i < frames; ++i) Tasks().OnUpdate();
    }
};

TEST_F(TaskTest, FreshStartOffersTheThreeTasks) {
    StartGame();
    const TaskInfo& factories = *Tasks().NormalTask1;
    const TaskInfo& workshops = *Tasks().NormalTask2;
    EXPECT_EQ(factories.TaskType(), "FactoryCount");
    EXPECT_EQ(factories.CurrentValue(), 1);  // factory 1 is always open
    EXPECT_EQ(factories.TargetValue(), 2);
    EXPECT_EQ(workshops.TaskType(), "WorkShopCount");
    EXPECT_EQ(workshops.CurrentValue(), 0);
    EXPECT_EQ(workshops.TargetValue(), 2);
    EXPECT_EQ(Loop().TaskType(), "PlayerGame");
    EXPECT_EQ(Loop().DifficultValue(), 0);
    EXPECT_EQ(Loop().CurrentValue(), 0);
    // The first play-time step is 5 minutes, held as 300 seconds.
    EXPECT_EQ(Loop().TargetValue(), 5 * 60);
    EXPECT_EQ(Tasks().GetCompleteCount(), 0);
    // Loading writes nothing for the three tasks.
    for (const char* key : {"TaskInfo_1_", "TaskInfo_2_", "TaskInfo_3_"})
        for (const char* name : {"currentValue", "difficultValue", "TargetValue", "isGet", "TaskType"})
            EXPECT_FALSE(store_.HasKey(std::string(key) + name)) << key << name;
}

TEST_F(TaskTest, PlayTimeCountsWholeSecondsOfFrameTime) {
    struct Case {
        float dt;
        int frames;
        double counted;
    };
    // A second counts once more than 1.0 s has gathered; the rest of that
    // frame is dropped.
    const Case cases[] = {
        {0.5f, 2, 0},    // exactly 1.0 s is not more than 1.0
        {0.5f, 3, 1},    // 1.5 s
        {0.25f, 8, 1},   // 1.25 s counts, the next 0.75 s does not
        {0.25f, 10, 2},  // 2.5 s
        {0.3f, 12, 3},   // every fourth frame
        {5.0f, 4, 4},    // a long frame still counts one
        {0.0f, 100, 0},  // paused
    };
    for (const Case& c : cases) {
        // Emptying the store comes first, otherwise the seconds counted by one case would be
        // loaded as the starting progress of the next. Restart() also does the first start of the
        // game here.
        store_.DeleteAll();
        Restart();
        Play(c.frames, c.dt);
        EXPECT_EQ(Loop().CurrentValue(), c.counted) << c.frames << " frames of " << c.dt;
    }
}

TEST_F(TaskTest, PlayTimeStopsAtItsTargetAndAnnouncesIt) {
    StartGame();
    EventCounter finished(EventEnum::TaskFinish);
    Loop().SetCurrentValue(298);
    EXPECT_EQ(finished.count, 0);
    // At 0.6 s a frame, every second frame passes 1.0 s, so six frames offer three counts. From
    // 298 that would be 301, but progress stops at 300.
    Play(6, 0.6f);  // two seconds more
    EXPECT_EQ(Loop().CurrentValue(), 300);
    EXPECT_EQ(finished.count, 1);
    // Ten more counts would fit into these frames. A reached task takes none of them, and the
    // finish event is not sent again.
    Play(20, 0.6f);
    EXPECT_EQ(Loop().CurrentValue(), 300);
    EXPECT_EQ(Tasks().GetCompleteCount(), 1);
    EXPECT_EQ(store_.GetString("TaskInfo_3_currentValue", ""), "300");
}

struct GoldCase {
    const char* kind;
    std::vector<double> changes;  // gold added (negative: spent)
    std::vector<double> progress;  // after each change
    int finished;  // TaskFinish emissions
};

TEST_F(TaskTest, LoopTaskCountsOnlyItsOwnDirectionOfGold) {
    const GoldCase cases[] = {
        {"CostGold", {50, -30, -100, -10, 5}, {0, 30, 130, 130, 130}, 1},
        {"EarnGold", {-30, 40, 70, 5, -5}, {0, 40, 110, 110, 110}, 1},
        {"PlayerGame", {50, -50}, {0, 0}, 0},
    };
    for (const GoldCase& c : cases) {
        store_.DeleteAll();
        StoreLoopTask(c.kind, "100");
        Restart();
        ASSERT_EQ(Loop().TaskType(), c.kind);
        if (std::string(c.kind) != "PlayerGame") {
            ASSERT_EQ(Loop().TargetValue(), 100);
        }
        // The counter is created after the restart, so it registers with the event manager of the
        // new run and sees nothing from start-up. It goes out of scope before the next case
        // restarts.
        EventCounter finished(EventEnum::TaskFinish);
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            PlayerManager::Instance().AddGold(c.changes[i], GoldChangeType::None);
            EXPECT_EQ(Loop().CurrentValue(), c.progress[i]) << c.kind << " change " << i;
        }
        EXPECT_EQ(finished.count, c.finished) << c.kind;
    }
}

TEST_F(TaskTest, SpendTargetIsFixedWhenSetAndSurvivesARestart) {
    // Just the kind is stored, so loading has to work out a target. The first step is 1000
    // minutes, and at 10 gold per second that makes 600000.
    store_.SetString("TaskInfo_3_TaskType", "CostGold");
    StartGame();
    // No production yet: the target is still a positive amount (the rate of a
    // fresh first workshop, 10 gold per second), never 0 and ready at once.
    EXPECT_EQ(Loop().TargetValue(), 10.0 * (1000 * 60));
    EXPECT_FALSE(Loop().IsReach());
    EXPECT_EQ(Tasks().GetCompleteCount(), 0);
    Shop(1, 1).SetIsUnlock(true);
    Shop(1, 1).SetLevel(2);
    const double rate = Factory(1).GetAllWorkSpeed();
    ASSERT_GT(rate, 0);
    // The rest of the test depends on a fraction: with a whole rate, a target stored without its
    // decimals would go unnoticed.
    ASSERT_NE(rate, std::floor(rate));  // a fractional rate
    // The target set without production stays what it was across a restart.
    Restart();
    EXPECT_EQ(Loop().TargetValue(), 10.0 * (1000 * 60));

    // A save that kept a target of 0 gets one from the rate on its next load.
    store_.SetString("TaskInfo_3_TargetValue", "0");
    Restart();
    // The minutes are multiplied by 60 as integers first, leaving one floating-point rounding. A
    // different grouping could miss the exact comparison by the last bit.
    const double target = rate * (1000 * 60);
    EXPECT_EQ(Loop().TargetValue(), target);
    const std::string stored = store_.GetString("TaskInfo_3_TargetValue", "");
    EXPECT_EQ(stored, engine::fmt::General(target));
    EXPECT_NE(stored.find('.'), std::string::npos) << "the fraction is kept";

    // More production later does not move the target, in this run or the next.
    Shop(1, 1).SetLevel(10);
    Shop(1, 2).SetIsUnlock(true);
    EXPECT_EQ(Loop().TargetValue(), target);
    Restart();
    // This value has been through the stored text, hence the relative tolerance, where the value
    // set during the run is compared exactly.
    EXPECT_NEAR(Loop().TargetValue(), target, target * 1e-14);
}

// Collecting a play task while the chosen factory earns nothing (a new
// factory whose first workshop still waits) sets a positive earn/spend target.
TEST_F(TaskTest, GoldTargetSetWhileTheChosenFactoryEarnsNothingIsPositive) {
    EditTables([] { AddSecondFactory(); });
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    const double rate = Factory(1).GetAllWorkSpeed();
    ASSERT_GT(rate, 0);
    // The second factory is open and chosen but has no producing workshop, so its own rate is 0. A
    // target built on that alone would be 0 and ready at once.
    Factory(2).UnlockFactoryNoTime();  // its first workshop now waits
    FactoryMgr::Instance().ChangeChooseFactory(2);
    ASSERT_EQ(Factory(2).GetAllWorkSpeed(), 0);
    // A frame of zero length runs the manager's frame step without adding play time.
    Play(1, 0);
    Loop().SetCurrentValue(Loop().TargetValue());
    Loop().GetReward();
    ASSERT_EQ(Loop().TaskType(), "CostGold");
    // The whole game's production stands in for the chosen factory's.
    const int minutes = Row("CostGold").ProductValueList[static_cast<size_t>(Loop().DifficultValue())];
    // Factory 1 is the sole producer, so the rate of the whole game equals the rate measured
    // before factory 2 was opened.
    EXPECT_EQ(Loop().TargetValue(), rate * (minutes * 60));
    EXPECT_FALSE(Loop().IsReach());
    Restart();
    EXPECT_EQ(Loop().TargetValue(), rate * (minutes * 60));
    EXPECT_FALSE(Loop().IsReach());
}

TEST_F(TaskTest, WorkshopLadderStepsThroughItsTargets) {
    EditTables([] {
        // The steps are one workshop apart, so each unlock completes exactly one of them. The
        // rewards add up to 10, 30 and 60 diamonds.
        Row("WorkShopCount").ProductValueList = {1, 2, 3};
        Row("WorkShopCount").RewardValue = {10, 20, 30};
    });
    StartGame();
    struct Step {
        int unlockPosition;  // 0: none
        double progress;
        bool ready;
        int diamondsAfterCollect;  // -1: not collected
        int difficultyAfter;
        double targetAfter;
        bool collectedAfter;
    };
    const Step steps[] = {
        {0, 0, false, -1, 0, 1, false},
        {1, 1, true, 10, 1, 2, false},
        {2, 2, true, 30, 2, 3, false},
        {3, 3, true, 60, 2, 3, true},  // the top of the ladder stays collected
    };
    TaskInfo& task = *Tasks().NormalTask2;
    engine::LogCapture log;
    for (const Step& s : steps) {
        if (s.unlockPosition) Shop(1, s.unlockPosition).SetIsUnlock(true);
        EXPECT_EQ(task.CurrentValue(), s.progress) << "position " << s.unlockPosition;
        EXPECT_EQ(task.IsReach() && !task.IsGet(), s.ready) << "position " << s.unlockPosition;
        if (s.diamondsAfterCollect < 0) continue;
        // A new recorder per step means that one collect must announce exactly one refresh,
        // carrying this task.
        PayloadRecorder<TaskInfo*> refreshed(EventEnum::RefreshTask);
        task.GetReward();
        EXPECT_EQ(PlayerManager::Instance().Diamond(), s.diamondsAfterCollect);
        EXPECT_EQ(task.DifficultValue(), s.difficultyAfter);
        EXPECT_EQ(task.TargetValue(), s.targetAfter);
        EXPECT_EQ(task.IsGet(), s.collectedAfter);
        EXPECT_EQ(refreshed.values, std::vector<TaskInfo*>{&task});
    }
    // The message comes from collecting the last step, where the difficulty stays at 2 because
    // there is no further target.
    EXPECT_EQ(log.Count("[TaskInfo]:普通任务已经到达上限"), 1);
    // Progress 3 has reached target 3, yet a collected task no longer counts as ready.
    EXPECT_EQ(Tasks().GetCompleteCount(), 0);

    // Collecting the finished task again pays nothing more.
    task.GetReward();
    EXPECT_EQ(PlayerManager::Instance().Diamond(), 60);

    Restart();
    EXPECT_EQ(Tasks().NormalTask2->DifficultValue(), 2);
    EXPECT_TRUE(Tasks().NormalTask2->IsGet());
    EXPECT_EQ(Tasks().NormalTask2->CurrentValue(), 3);
    EXPECT_EQ(Tasks().GetCompleteCount(), 0);
}

TEST_F(TaskTest, WorkshopTaskMeasuresInsideTheFactoryItsTargetNames) {
    EditTables([] {
        AddSecondFactory();
        // Targets are global workshop ids. 2 lies in factory 1, while 12 and 13 are the second and
        // third workshops of factory 2, whose ids are shifted by 10.
        Row("WorkShopCount").ProductValueList = {2, 12, 13};
    });
    StartGame();
    Factory(2).SetIsUnlock(true);
    Shop(1, 1).SetIsUnlock(true);
    Shop(1, 2).SetIsUnlock(true);
    TaskInfo& task = *Tasks().NormalTask2;
    EXPECT_EQ(Tasks().GetChooseFactorID(), 1);
    EXPECT_EQ(task.CurrentValue(), 2);
    task.GetReward();
    ASSERT_EQ(task.TargetValue(), 12);
    // Collecting moved the target from 2 to 12, and with it the factory in which the task
    // measures.
    EXPECT_EQ(Tasks().GetChooseFactorID(), 2);

    Shop(2, 1).SetIsUnlock(true);
    EXPECT_EQ(task.CurrentValue(), 11);  // one workshop of factory 2: global number 11
    Shop(2, 2).SetIsUnlock(true);
    EXPECT_EQ(task.CurrentValue(), 12);
    EXPECT_TRUE(task.IsReach());

    // After a restart the progress is loaded as the total of unlocked workshops.
    Restart();
    // Two workshops in each factory give 4, not the 12 seen before the restart, so progress can
    // differ between a running and a freshly loaded game.
    EXPECT_EQ(Tasks().NormalTask2->CurrentValue(), 4);
    EXPECT_EQ(Tasks().NormalTask1->CurrentValue(), 2);
}

TEST_F(TaskTest, FactoryTaskCountsOpenFactories) {
    EditTables([] { AddSecondFactory(); });
    StartGame();
    TaskInfo& task = *Tasks().NormalTask1;
    EventCounter finished(EventEnum::TaskFinish);
    EXPECT_EQ(task.CurrentValue(), 1);
    Factory(2).SetIsUnlock(true);
    EXPECT_EQ(task.CurrentValue(), 2);
    // The number of finish events for one unlock is left open; the test needs at least one.
    EXPECT_GE(finished.count, 1);
    task.GetReward();
    EXPECT_EQ(PlayerManager::Instance().Diamond(), 50);
    EXPECT_EQ(task.DifficultValue(), 1);
    // The next target is 3 with two factories open, so the task moves on without being ready
    // again.
    EXPECT_EQ(task.TargetValue(), 3);
    EXPECT_FALSE(task.IsGet());
}

TEST_F(TaskTest, LoopTaskCyclesThroughItsKinds) {
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    const double rate = Factory(1).GetAllWorkSpeed();
    const char* expectedKinds[] = {"CostGold", "EarnGold", "PlayerGame"};
    std::set<int> difficulties;
    int diamonds = 0;
    for (int round = 0; round < 60; ++round) {
        TaskInfo& task = Loop();
        // The kind is copied as a string because GetReward() changes the task's kind in place. The
        // table row stays valid, as nothing reloads the tables inside the loop.
        const std::string kind = task.TaskType();
        const TaskConfigInfo& row = Row(kind.c_str());
        // The payment depends on the step being finished, so it is added up before collecting
        // draws a new difficulty.
        if (row.RewardType == RewardEnum::Diamond) diamonds += row.RewardValue[static_cast<std::size_t>(task.DifficultValue())];
        task.SetCurrentValue(task.TargetValue());
        task.GetReward();

        // The loop starts as PlayerGame, so round 0 leads to CostGold, round 1 to EarnGold and
        // round 2 back to PlayerGame.
        const char* next = expectedKinds[round % 3];
        ASSERT_EQ(task.TaskType(), next) << "round " << round;
        EXPECT_EQ(store_.GetString("TaskInfo_3_TaskType", ""), next);
        EXPECT_EQ(task.CurrentValue(), 0);
        EXPECT_FALSE(task.IsGet());
        const int d = task.DifficultValue();
        difficulties.insert(d);
        const int ladder = Row(next).ProductValueList[static_cast<std::size_t>(d)];
        if (std::string(next) == "PlayerGame")
            EXPECT_EQ(task.TargetValue(), ladder * 60);
        else
            EXPECT_EQ(task.TargetValue(), rate * (ladder * 60));
        EXPECT_EQ(PlayerManager::Instance().Diamond(), diamonds);
    }
    // The hardest step of a ladder is never drawn.
    EXPECT_EQ(difficulties, (std::set<int>{0, 1}));
}

TEST_F(TaskTest, OneStepLoopLadderAlwaysDrawsItsOnlyStep) {
    EditTables([] {
        // Leaving out the hardest step would leave nothing to draw from a ladder of one entry, so
        // index 0 has to be taken here.
        Row("CostGold").ProductValueList = {7};
        Row("CostGold").RewardValue = {1};
    });
    StartGame();
    Loop().SetCurrentValue(Loop().TargetValue());
    Loop().GetReward();
    EXPECT_EQ(Loop().TaskType(), "CostGold");
    EXPECT_EQ(Loop().DifficultValue(), 0);
}

TEST_F(TaskTest, CollectingTooEarlyChangesNothing) {
    StartGame();
    engine::LogCapture log;
    Loop().SetCurrentValue(12);
    Loop().GetReward();
    // The refused collect logs one error with both numbers, 12 against 300, and then leaves kind,
    // progress, flag and diamonds as they were.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "[TaskInfo]:发生错误 没有达到完成值 currentValue:12 targetValue:300"});
    EXPECT_EQ(Loop().TaskType(), "PlayerGame");
    EXPECT_EQ(Loop().CurrentValue(), 12);
    EXPECT_FALSE(Loop().IsGet());
    EXPECT_EQ(PlayerManager::Instance().Diamond(), 0);
}

TEST_F(TaskTest, ReadyCountCoversAllThreeTasks) {
    EditTables([] { AddSecondFactory(); });
    StartGame();
    Shop(1, 1).SetIsUnlock(true);
    Shop(1, 2).SetIsUnlock(true);
    Factory(2).SetIsUnlock(true);
    Loop().SetCurrentValue(300);
    // Each task sits exactly at its first target: 2 factories, 2 workshops and 300 seconds.
    EXPECT_EQ(Tasks().GetCompleteCount(), 3);
    Tasks().NormalTask1->GetReward();
    // Collecting raises the factory target to 3 while two are open, so this task leaves the count.
    // The workshop task does the same, and the loop task starts again from 0.
    EXPECT_EQ(Tasks().GetCompleteCount(), 2);
    Tasks().NormalTask2->GetReward();
    Loop().GetReward();
    EXPECT_EQ(Tasks().GetCompleteCount(), 0);
}

TEST_F(TaskTest, UnknownStoredKindStartsTheLoopOver) {
    // A kind that matches no loop task falls back to PlayerGame with its usual 300 seconds instead
    // of failing the load.
    store_.SetString("TaskInfo_3_TaskType", "Dance");
    StartGame();
    EXPECT_EQ(Loop().TaskType(), "PlayerGame");
    EXPECT_EQ(Loop().TargetValue(), 300);
}

TEST_F(TaskTest, StoredDifficultyBeyondAShortenedLadderReadsItsLastStep) {
    // Index 5 lies past the end of the ladder. The target is taken from the last entry, 3, so a
    // save made with a longer table still loads.
    store_.SetInt("TaskInfo_1_difficultValue", 5);
    StartGame();
    EXPECT_EQ(Tasks().NormalTask1->TargetValue(), 3);
}

}  // namespace
}  // namespace rewards_test
