#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/Singleton.h"
#include "economy/AchievementInfo.h"

// Owns one achievement per row of the achievement table, feeds them from the
// workshops' production cycles and answers each factory's income multiplier.
class AchievementMgr : public Singleton<AchievementMgr> {
public:
    void Init() override;
    // Rebuilds every achievement from the table and the store.
    void InitLocalInfo();

    // Every production cycle of a workshop of `addFactoryID` adds here.
    void AddAchievementInfo(AchievementType achievementType, int value, int addFactoryID);
    // Achievements of the chosen factory that are reached and not collected.
    int GetCompleteCount() const;
    // IDs of the chosen factory's achievements, in table order.
    std::vector<int> GetAchievementList() const;
    // nullptr, with an error line, for an unknown ID.
    AchievementInfo* GetAchievementInfoInfo(int id);
    // Product of the reward factors of the factory's collected achievements.
    float GetAchievementRatio(int factoryID) const;

    nlohmann::json DumpState() const;

    // In table order.
    std::vector<std::unique_ptr<AchievementInfo>> dict;

private:
    friend class Singleton<AchievementMgr>;
    AchievementMgr() = default;

    static int ChosenFactoryID();
    AchievementInfo* Find(int id) const;
};
