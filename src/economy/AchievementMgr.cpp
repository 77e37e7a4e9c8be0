/*
 * Builds the achievements from the config table and answers questions about them by scanning the
 * list. Production adds progress by factory and type. The ready count and the ID list follow
 * whichever factory is chosen at the moment of the call, while the income ratio takes its factory
 * as an argument.
 */
#include "economy/AchievementMgr.h"

#include "core/AchievementConfig.h"
#include "core/ConfigManager.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "engine/Format.h"

void AchievementMgr::Init() {
    Log("AchievementMgr init");
    InitLocalInfo();
}

void AchievementMgr::InitLocalInfo() {
    Log("初始化成就数据");
    // Destroys the previous achievements, so pointers handed out by GetAchievementInfoInfo before
    // a rebuild must not be used afterwards.
    dict.clear();
    const AchievementConfig* table = ConfigManager::GetConfig<AchievementConfig>();
    if (!table) return;
    for (const AchievementConfigInfo& row : table->tableList) {
        // A repeated ID would share its stored progress; the first row keeps it.
        if (Find(row.ID)) {
            ErrLog(engine::fmt::Format("duplicate achievement id, row ignored:{0}", row.ID));
            continue;
        }
        // The achievement keeps the row's address, not a copy, so the table's rows must stay where
        // they are while it lives.
        dict.push_back(std::make_unique<AchievementInfo>(&row));
        Log(engine::fmt::Format("新增成就:{0}", row.ID));
    }
}

int AchievementMgr::ChosenFactoryID() {
    const FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    // With no factory chosen the answer is 0, which then matches just the rows whose FactoryID is
    // 0.
    return chosen ? chosen->FactoryID() : 0;
}

void AchievementMgr::AddAchievementInfo(AchievementType achievementType, int value, int addFactoryID) {
    for (const auto& info : dict) {
        const AchievementConfigInfo* row = info->ConfigInfo();
        // Collected achievements keep counting too; several rows of the same type with different
        // targets advance together.
        if (row->FactoryID == addFactoryID && row->AchievementType == achievementType)
            info->AddAchievementInfo(value);
    }
}

int AchievementMgr::GetCompleteCount() const {
    const int factoryID = ChosenFactoryID();
    int count = 0;
    for (const auto& info : dict)
        if (info->ConfigInfo()->FactoryID == factoryID && info->IsReach() && !info->IsGet()) ++count;
    return count;
}

std::vector<int> AchievementMgr::GetAchievementList() const {
    const int factoryID = ChosenFactoryID();
    std::vector<int> ids;
    for (const auto& info : dict)
        if (info->ConfigInfo()->FactoryID == factoryID) ids.push_back(info->ID());
    return ids;
}

AchievementInfo* AchievementMgr::Find(int id) const {
    for (const auto& info : dict)
        if (info->ID() == id) return info.get();
    return nullptr;
}

AchievementInfo* AchievementMgr::GetAchievementInfoInfo(int id) {
    if (AchievementInfo* info = Find(id)) return info;
    ErrLog(engine::fmt::Format("not find AchievementInfo id:{0}", id));
    return nullptr;
}

float AchievementMgr::GetAchievementRatio(int factoryID) const {
    float ratio = 1.0f;
    // Factors multiply rather than add: collected rewards of 1.5 and 2 give 3, and a factory with
    // none collected gets 1.
    for (const auto& info : dict)
        if (info->IsGet() && info->ConfigInfo()->FactoryID == factoryID) ratio *= info->ConfigInfo()->RewardValue;
    return ratio;
}

nlohmann::json AchievementMgr::DumpState() const {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& info : dict) items.push_back(info->DumpState());
    return {{"items", items}, {"completeCount", GetCompleteCount()}};
}
