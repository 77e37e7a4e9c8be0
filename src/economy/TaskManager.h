#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "economy/TaskInfo.h"

// The three tasks on offer: open factories, reach a workshop, and the loop
// task. Fed from the bus; the loop task is ticked every frame of play.
class TaskManager : public Singleton<TaskManager> {
public:
    void Init() override;
    void InitLocalInfo();

    void OnUpdate();
    // Payload of GetGold: the change of the gold balance.
    void OnGoldChange(double addGold);
    void OnWorkShopUnlock(int id);
    void OnFactoryUnlock(int id);

    // The factory the workshop task's target lies in.
    int GetChooseFactorID() const;
    // Tasks reached and not collected (the main screen's badge).
    int GetCompleteCount() const;

    nlohmann::json DumpState() const;

    std::unique_ptr<TaskInfo> NormalTask1;  // open factories
    std::unique_ptr<TaskInfo> NormalTask2;  // reach a workshop
    std::unique_ptr<TaskInfo> LoopTask;

private:
    friend class Singleton<TaskManager>;
    TaskManager() = default;

    void CountFactories();
};
