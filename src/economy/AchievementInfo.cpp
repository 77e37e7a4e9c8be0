/*
 * Keeps one achievement's progress and collected flag, writing both to the store as they change.
 * Progress enters through AddAchievementInfo and ends in SetCurrentValue, while collecting runs
 * from GetRewardByID to SetIsGet; each setter stores first and announces afterwards.
 */
#include "economy/AchievementInfo.h"

#include "core/EventManager.h"
#include "engine/Format.h"

AchievementInfo::AchievementInfo(const AchievementConfigInfo* info) : id(info->ID), configInfo(info) {
    // Comes before the reads below, because the stored fields are found under this key.
    saveKey = GetSaveKey(id);
    isGet = GetBool(IsGetKey, false);
    currentValue = GetInt(CurrentValueKey, 0);
}

std::string AchievementInfo::GetSaveKey(int id) {
    // The second "_{0}" is joined on after formatting so that it survives as an open slot: id 7
    // gives "AchievementInfo_7_{0}".
    return engine::fmt::Format("AchievementInfo_{0}", id) + "_{0}";
}

void AchievementInfo::SetCurrentValue(int value) {
    currentValue = value;
    SetInt(CurrentValueKey, currentValue);
    if (currentValue >= configInfo->ProductValue && !isGet)
        EventManager::Instance().EmitEvent<int>(EventEnum::AchievementFinish, id);
}

void AchievementInfo::SetIsGet(bool value) {
    isGet = value;
    SetBool(IsGetKey, isGet);
    if (isGet) EventManager::Instance().EmitEvent<int>(EventEnum::RefreshAchievement, id);
}

void AchievementInfo::AddAchievementInfo(int value) { SetCurrentValue(currentValue + value); }

void AchievementInfo::GetRewardByID() {
    if (isGet) {
        ErrLog("奖励已经被领取");
        return;
    }
    // Reaching the target exactly is enough: 100 of 100 can be collected.
    if (currentValue >= configInfo->ProductValue) {
        SetIsGet(true);
        return;
    }
    ErrLog(engine::fmt::Format("发生错误，成就无法领取 当前值:{0}小于领取值{1}", currentValue,
                               configInfo->ProductValue));
}

std::string AchievementInfo::GetRewardStr() const {
    if (configInfo->RewardType == RewardEnum::Earnings)
        return engine::fmt::Format("AWARD:income x {0}", configInfo->RewardValue);
    return {};
}

nlohmann::json AchievementInfo::DumpState() const {
    return {{"id", id},
            {"factoryID", configInfo->FactoryID},
            {"content", configInfo->Content},
            {"currentValue", currentValue},
            {"productValue", configInfo->ProductValue},
            {"rewardValue", configInfo->RewardValue},
            {"isGet", isGet},
            {"ready", IsReach() && !isGet}};
}
