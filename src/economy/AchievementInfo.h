#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "core/AchievementConfig.h"
#include "core/LocalSaveConfig.h"

// One production milestone of a factory. Once collected it multiplies the
// factory's income for good.
class AchievementInfo : public LocalSaveConfig {
public:
    static constexpr const char* CurrentValueKey = "currentValue";
    static constexpr const char* IsGetKey = "isGet";

    // `info` is the achievement's row, which outlives it.
    explicit AchievementInfo(const AchievementConfigInfo* info);

    static std::string GetSaveKey(int id);

    int ID() const { return id; }
    const AchievementConfigInfo* ConfigInfo() const { return configInfo; }

    int CurrentValue() const { return currentValue; }
    // Stores and writes the progress; while the target is met and the reward
    // not taken, every write announces AchievementFinish again.
    void SetCurrentValue(int value);

    bool IsGet() const { return isGet; }
    // Stores and writes; becoming true announces RefreshAchievement.
    void SetIsGet(bool value);

    bool IsReach() const { return currentValue >= configInfo->ProductValue; }

    void AddAchievementInfo(int value);
    // Collects a reached achievement; pays nothing into the wallet.
    void GetRewardByID();
    // "AWARD:income x 1.5" for an income reward, else empty.
    std::string GetRewardStr() const;

    nlohmann::json DumpState() const;

private:
    int id;
    int currentValue = 0;
    bool isGet = false;
    const AchievementConfigInfo* configInfo;
};
