/*
 * Tracks one task's progress against a target and pays its reward. Construction settles the save
 * key and the table row, then GetLocalValue loads or derives progress and target for that row's
 * kind. Progress arrives through SetCurrentValue, either from OnUpdate or from the task manager's
 * event handlers. GetReward closes the circle: it pays, then moves a count task one step up its
 * ladder or turns the loop task into the next kind, and announces RefreshTask. The setters write
 * through to the store, so saveKey must be set before the first load or write.
 */
#include "economy/TaskInfo.h"

#include <algorithm>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/WorkShop.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace {
constexpr const char* kCurrentValueKey = "currentValue";
constexpr const char* kDifficultValueKey = "difficultValue";
constexpr const char* kTargetValueKey = "TargetValue";
constexpr const char* kIsGetKey = "isGet";
constexpr const char* kTaskTypeKey = "TaskType";
constexpr const char* kFirstLoopKind = "PlayerGame";
}  // namespace

TaskInfo::TaskInfo(const TaskConfigInfo* info, int index) : taskIndex(index), configInfo(info) {
    saveKey = GetSaveKey(index);
    if (configInfo) taskType = EnumName(configInfo->TaskEnum);
    // Has to come last: it reads under saveKey and picks the target by the kind of configInfo.
    GetLocalValue();
}

TaskInfo::TaskInfo(int index) : taskIndex(index) {
    saveKey = GetSaveKey(index);
    taskType = GetString(kTaskTypeKey, kFirstLoopKind);
    if (const TaskConfig* table = ConfigManager::GetConfig<TaskConfig>()) {
        configInfo = table->GetConfigInfoByKey(taskType);
        // A stored kind the table does not know starts the loop over rather
        // than leaving the task without a row.
        if (!configInfo && taskType != kFirstLoopKind) {
            taskType = kFirstLoopKind;
            configInfo = table->GetConfigInfoByKey(taskType);
        }
    }
    GetLocalValue();
}

// The trailing "_{0}" is appended after formatting so that it survives as a slot for the value's
// own name: index 3 gives "TaskInfo_3_{0}".
std::string TaskInfo::GetSaveKey(int index) { return engine::fmt::Format("TaskInfo_{0}", index) + "_{0}"; }

int TaskInfo::LadderAt(const std::vector<int>& list, int index) {
    // Must precede the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound, which std::clamp does not allow.
    if (list.empty()) return 0;
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

double TaskInfo::ChosenFactoryRate() {
    const FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    return chosen ? chosen->GetAllWorkSpeed() : 0;
}

const TaskConfigInfo* TaskInfo::FindRow(TaskEnum kind) {
    const TaskConfig* table = ConfigManager::GetConfig<TaskConfig>();
    return table ? table->GetConfigInfoByKey(EnumName(kind)) : nullptr;
}

// Needs a row: configInfo is dereferenced unchecked, and both callers test it first. A rate of 200
// and a ladder entry of 5 give 200 * (5 * 60) = 60000 gold.
double TaskInfo::GoldTarget(int difficulty) const {
    // The target is minutes of production. While the chosen factory earns
    // nothing (its first workshop still waits) the whole game's production
    // counts, and with no production at all that of a fresh first workshop:
    // a target of 0 would be ready at once and be paid again and again.
    double rate = ChosenFactoryRate();
    // Written as a negated comparison so that a NaN rate falls through to the next source just as
    // 0 does.
    if (!(rate > 0)) rate = FactoryMgr::Instance().GetAllWorkSpeed();
    if (!(rate > 0)) rate = WorkShop::BaseCost;
    return rate * (LadderAt(configInfo->ProductValueList, difficulty) * 60);
}

bool TaskInfo::IsNormal() const { return Kind() == TaskEnum::FactoryCount || Kind() == TaskEnum::WorkShopCount; }

void TaskInfo::GetLocalValue() {
    isGet = GetBool(kIsGetKey, false);
    difficultValue = GetInt(kDifficultValueKey, 0);
    if (!configInfo) return;
    const std::vector<int>& ladder = configInfo->ProductValueList;
    switch (Kind()) {
        case TaskEnum::PlayerGame:
            currentValue = GetDouble(kCurrentValueKey, 0);
            // The ladder holds minutes while progress counts seconds: an entry of 10 becomes 600.
            targetValue = LadderAt(ladder, difficultValue) * 60;
            break;
        case TaskEnum::WorkShopCount:
            // Count kinds take their progress from the factories at load, not from the stored
            // currentValue.
            currentValue = FactoryMgr::Instance().GetWorkShopCount();
            targetValue = LadderAt(ladder, difficultValue);
            break;
        case TaskEnum::FactoryCount:
            currentValue = FactoryMgr::Instance().GetFactoryCount();
            targetValue = LadderAt(ladder, difficultValue);
            break;
        case TaskEnum::CostGold:
        case TaskEnum::EarnGold:
            currentValue = GetDouble(kCurrentValueKey, 0);
            targetValue = GetDouble(kTargetValueKey, 0);
            // 0 stands for "no target stored yet". The computed target is written at once, so it
            // stays fixed even if the production rate changes before the next load.
            if (targetValue == 0) SetTargetValue(GoldTarget(difficultValue));
            break;
        case TaskEnum::None:
            break;
    }
}

void TaskInfo::SetCurrentValue(double value) {
    currentValue = value;
    SetDouble(kCurrentValueKey, currentValue);
    const TaskEnum kind = Kind();
    const bool counted = kind == TaskEnum::PlayerGame || kind == TaskEnum::CostGold || kind == TaskEnum::EarnGold;
    // Count kinds are left out because TaskManager announces TaskFinish itself after updating
    // them.
    if (counted && currentValue >= targetValue) EventManager::Instance().EmitEvent(EventEnum::TaskFinish);
}

void TaskInfo::SetDifficultValue(int value) {
    difficultValue = value;
    SetInt(kDifficultValueKey, difficultValue);
}

void TaskInfo::SetTargetValue(double value) {
    targetValue = value;
    // The one double kept in the general format: the fraction of a target
    // computed from the production rate survives a restart.
    SetString(kTargetValueKey, engine::fmt::General(targetValue));
}

void TaskInfo::SetIsGet(bool value) {
    isGet = value;
    SetBool(kIsGetKey, isGet);
}

void TaskInfo::SetTaskType(const std::string& value) {
    taskType = value;
    SetString(kTaskTypeKey, taskType);
}

void TaskInfo::OnUpdate() {
    // A reached target stops the clock, so TaskFinish is not repeated each second while the reward
    // waits.
    if (Kind() != TaskEnum::PlayerGame || currentValue >= targetValue) return;
    currentTime += engine::Time::deltaTime;
    if (currentTime > 1.0f) {
        // The accumulator is cleared, not reduced by 1, so one update adds at most one second
        // however long the frame was.
        currentTime = 0;
        SetCurrentValue(currentValue + 1);
    }
}

int TaskInfo::GetRewardValue() const { return configInfo ? LadderAt(configInfo->RewardValue, difficultValue) : 0; }

void TaskInfo::GetReward() {
    if (currentValue < targetValue) {
        ErrLog(engine::fmt::Format("发生错误 没有达到完成值 currentValue:{0} targetValue:{1}", currentValue,
                                   targetValue));
        return;
    }
    // Only a normal task at the top of its ladder stays collected; paying it
    // again would hand out its last reward over and over.
    if (isGet) {
        ErrLog("task reward already collected");
        return;
    }
    // Diamonds are the only reward type credited here; with another type the task still advances.
    if (configInfo && configInfo->RewardType == RewardEnum::Diamond) PlayerManager::Instance().AddDiamond(GetRewardValue());
    // Marks the reward as collected first; the branches below clear the flag again once a new
    // target or kind is set up.
    SetIsGet(true);

    if (IsNormal()) {
        // configInfo cannot be null here, since IsNormal is true only for a kind read from a row.
        const int count = static_cast<int>(configInfo->ProductValueList.size());
        // With a ladder of 4 entries, difficulty 2 moves on to 3; at 3 nothing advances and isGet
        // stays true, which blocks further payouts.
        if (difficultValue < count - 1) {
            SetDifficultValue(difficultValue + 1);
            // Assigned without SetTargetValue because loading rebuilds a count target from the
            // stored difficulty.
            targetValue = configInfo->ProductValueList[static_cast<std::size_t>(difficultValue)];
            SetIsGet(false);
        } else {
            Log("普通任务已经到达上限");
        }
    } else {
        const auto current = std::find(LoopList.begin(), LoopList.end(), Kind());
        // The modulo wraps the cycle: EarnGold sits at index 2, so (2 + 1) % 3 leads back to
        // PlayerGame. A kind outside the list starts at index 0.
        const std::size_t nextIndex = current == LoopList.end() ? 0 : (current - LoopList.begin() + 1) % LoopList.size();
        const TaskEnum next = LoopList[nextIndex];
        // Cleared while the old target is still in place, so a positive target keeps this write
        // from announcing TaskFinish.
        SetCurrentValue(0);
        SetIsGet(false);
        configInfo = FindRow(next);
        const int count = configInfo ? static_cast<int>(configInfo->ProductValueList.size()) : 0;
        // The hardest entry of the ladder is never drawn.
        SetDifficultValue(engine::Random::Range(0, count - 1));
        // The stored name is what the loop constructor reads to find its row again after a
        // restart.
        SetTaskType(EnumName(next));
        if (configInfo) {
            if (next == TaskEnum::PlayerGame)
                targetValue = LadderAt(configInfo->ProductValueList, difficultValue) * 60;
            else
                SetTargetValue(GoldTarget(difficultValue));
        }
    }
    // Sent last so that listeners see the new kind, target and flag; it also goes out when a
    // normal task stays at its top.
    EventManager::Instance().EmitEvent<TaskInfo*>(EventEnum::RefreshTask, this);
}

nlohmann::json TaskInfo::DumpState() const {
    nlohmann::json j;
    j["index"] = taskIndex;
    j["kind"] = taskType;
    j["content"] = configInfo ? configInfo->Content : std::string();
    j["currentValue"] = currentValue;
    j["targetValue"] = targetValue;
    j["difficulty"] = difficultValue;
    j["isGet"] = isGet;
    j["ready"] = IsReach() && !isGet;
    j["reward"] = GetRewardValue();
    j["rewardType"] = configInfo ? EnumName(configInfo->RewardType) : std::string("None");
    return j;
}
