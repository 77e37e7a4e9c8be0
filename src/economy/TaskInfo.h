#pragma once
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/LocalSaveConfig.h"
#include "core/TaskConfig.h"

// One of the three tasks: a normal task walking up its ladder of targets
// (open factories, reach a workshop), or the loop task cycling through play
// time, spending and earning with a random difficulty.
class TaskInfo : public LocalSaveConfig {
public:
    // The kinds the loop task goes through, in this order.
    static constexpr std::array<TaskEnum, 3> LoopList{TaskEnum::PlayerGame, TaskEnum::CostGold, TaskEnum::EarnGold};

    // A normal task of the kind of `info` (a task-table row, which outlives the task).
    TaskInfo(const TaskConfigInfo* info, int index);
    // The loop task: its kind comes from the store.
    explicit TaskInfo(int index);

    static std::string GetSaveKey(int index);

    // Loads progress and target for the current kind.
    void GetLocalValue();

    double CurrentValue() const { return currentValue; }
    // Stores and writes the progress; a play, spend or earn task that meets its
    // target announces TaskFinish.
    void SetCurrentValue(double value);
    int DifficultValue() const { return difficultValue; }
    void SetDifficultValue(int value);
    double TargetValue() const { return targetValue; }
    void SetTargetValue(double value);
    bool IsGet() const { return isGet; }
    void SetIsGet(bool value);
    // Name of the current kind ("PlayerGame").
    const std::string& TaskType() const { return taskType; }
    void SetTaskType(const std::string& value);

    TaskEnum Kind() const { return configInfo ? configInfo->TaskEnum : TaskEnum::None; }
    int TaskIndex() const { return taskIndex; }
    const TaskConfigInfo* ConfigInfo() const { return configInfo; }

    bool IsReach() const { return currentValue >= targetValue; }
    // Counts seconds of play for a play-time task.
    void OnUpdate();
    // Pays the reward and moves on to the next target or kind.
    void GetReward();
    // Diamonds (or other reward) of the current difficulty.
    int GetRewardValue() const;

    nlohmann::json DumpState() const;

private:
    // Entry `index` of a ladder; out-of-range indices read the nearest end
    // (a table shortened under a stored difficulty), an empty ladder gives 0.
    static int LadderAt(const std::vector<int>& list, int index);
    // Production rate of the chosen factory, 0 without one.
    static double ChosenFactoryRate();
    static const TaskConfigInfo* FindRow(TaskEnum kind);
    double GoldTarget(int difficulty) const;
    bool IsNormal() const;

    double currentValue = 0;
    int difficultValue = 0;
    double targetValue = 0;
    bool isGet = false;
    std::string taskType;
    int taskIndex;
    const TaskConfigInfo* configInfo = nullptr;
    float currentTime = 0;
};
