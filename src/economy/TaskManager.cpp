/*
 * Creates the three tasks and feeds them from game events. Gold changes drive the loop task when
 * its kind is spending or earning, frame updates drive its play-time kind, and unlock events
 * recount the two normal tasks. The tasks save themselves; this class only routes progress and
 * counts rewards that are ready.
 */
#include "economy/TaskManager.h"

#include <cmath>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/TaskConfig.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"

void TaskManager::Init() {
    Log("TaskManager init");
    // Must run before the handlers are registered, because the unlock handlers use the normal
    // tasks without a null check.
    InitLocalInfo();
    RegEvent(EventEnum::GetGold, this, &TaskManager::OnGoldChange);
    RegEvent(EventEnum::WorkShopUnlock, this, &TaskManager::OnWorkShopUnlock);
    RegEvent(EventEnum::FactoryUnlock, this, &TaskManager::OnFactoryUnlock);
}

void TaskManager::InitLocalInfo() {
    Log("初始化任务数据");
    const TaskConfig* table = ConfigManager::GetConfig<TaskConfig>();
    const TaskConfigInfo* factoryRow = table ? table->GetConfigInfoByKey("FactoryCount") : nullptr;
    const TaskConfigInfo* workshopRow = table ? table->GetConfigInfoByKey("WorkShopCount") : nullptr;
    // The numbers 1 to 3 become part of the save keys, so changing one would detach that task from
    // its stored progress.
    NormalTask1 = std::make_unique<TaskInfo>(factoryRow, 1);
    NormalTask2 = std::make_unique<TaskInfo>(workshopRow, 2);
    LoopTask = std::make_unique<TaskInfo>(3);
}

void TaskManager::OnUpdate() {
    if (LoopTask) LoopTask->OnUpdate();
}

void TaskManager::OnGoldChange(double addGold) {
    // Progress freezes once the target is met and resumes after the reward has set up the next
    // kind.
    if (!LoopTask || LoopTask->IsReach()) return;
    // Only the matching sign counts: a change of -250 adds 250 to a spending task and nothing to
    // an earning one.
    if (addGold > 0 && LoopTask->Kind() == TaskEnum::EarnGold)
        LoopTask->SetCurrentValue(LoopTask->CurrentValue() + addGold);
    else if (addGold < 0 && LoopTask->Kind() == TaskEnum::CostGold)
        LoopTask->SetCurrentValue(LoopTask->CurrentValue() + -addGold);
}

void TaskManager::CountFactories() { NormalTask1->SetCurrentValue(FactoryMgr::Instance().GetFactoryCount()); }

void TaskManager::OnFactoryUnlock(int) {
    CountFactories();
    EventManager::Instance().EmitEvent(EventEnum::TaskFinish);
}

void TaskManager::OnWorkShopUnlock(int) {
    CountFactories();
    // Progress is measured inside the factory the target points at.
    const int factoryID = GetChooseFactorID();
    const FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfo(factoryID);
    const int unlocked = factory ? factory->GetWorkShopCount() : 0;
    // Turns a count inside one factory into a position across factories of ten: 3 open workshops
    // in factory 2 give 3 + 20 - 10 = 13.
    NormalTask2->SetCurrentValue(unlocked + 10 * factoryID - 10);
    EventManager::Instance().EmitEvent(EventEnum::TaskFinish);
}

// Rounding up keeps a multiple of ten in its own factory: target 13 gives 2, and target 20 also
// gives 2.
int TaskManager::GetChooseFactorID() const { return static_cast<int>(std::ceil(NormalTask2->TargetValue() / 10)); }

int TaskManager::GetCompleteCount() const {
    int count = 0;
    for (const TaskInfo* task : {NormalTask1.get(), NormalTask2.get(), LoopTask.get()})
        if (task && task->IsReach() && !task->IsGet()) ++count;
    return count;
}

nlohmann::json TaskManager::DumpState() const {
    nlohmann::json tasks = nlohmann::json::array();
    for (const TaskInfo* task : {NormalTask1.get(), NormalTask2.get(), LoopTask.get()})
        if (task) tasks.push_back(task->DumpState());
    return {{"tasks", tasks}, {"completeCount", GetCompleteCount()}};
}
