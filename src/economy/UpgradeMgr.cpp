/*
 * Builds the research items from the table and serves lookups by type and factory or by key. Init
 * fills dict once at the start; afterwards rate and price computations query it, and the research
 * screen gets keys from GetUpgradeList that the key lookup turns back into items. The items hold
 * pointers into the table.
 */
#include "economy/UpgradeMgr.h"

#include "core/ConfigManager.h"
#include "core/UpgradeConfig.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"

void UpgradeMgr::Init() {
    Log("UpgradeMgr init");
    InitLocalInfo();
}

void UpgradeMgr::InitLocalInfo() {
    Log("初始化研究室数据");
    // Destroys the earlier items, so pointers obtained before a rebuild must not be kept. If the
    // table is missing, the list stays empty.
    dict.clear();
    const UpgradeConfig* table = ConfigManager::GetConfig<UpgradeConfig>();
    if (!table) return;
    for (const UpgradeConfigInfo& row : table->tableList) {
        // The loop variable is a reference, so &row is the address of the table's own entry and
        // not of a temporary copy.
        auto info = std::make_unique<UpgradeInfo>(row.ResearchType, row.FactoryID, &row);
        // A repeated type and factory would share one stored level; the first
        // row keeps the item.
        if (Find(info->GetSaveKey())) {
            ErrLog("duplicate research item, row ignored:" + info->GetSaveKey());
            continue;
        }
        // Items live behind unique_ptr, so their addresses stay valid when the vector grows.
        dict.push_back(std::move(info));
        Log("初始化研究项目:" + EnumName(row.ResearchType));
    }
}

// Silent on a miss, which lets InitLocalInfo probe for duplicates without an error line for every
// new item.
UpgradeInfo* UpgradeMgr::Find(std::string_view key) const {
    for (const auto& info : dict)
        if (info->GetSaveKey() == key) return info.get();
    return nullptr;
}

UpgradeInfo* UpgradeMgr::GetUpgradeInfo(UpgradeType upgradeType, int factoryID) {
    // Workshop rates ask for their research on every computation: match the
    // pair directly instead of composing the key text each time.
    for (const auto& info : dict)
        if (info->Type() == upgradeType && info->FactoryID() == factoryID) return info.get();
    // Reached only when no pair matched; the key overload then logs the missing key and returns
    // nullptr.
    return GetUpgradeInfo(UpgradeInfo::GetSaveKey(upgradeType, factoryID));
}

UpgradeInfo* UpgradeMgr::GetUpgradeInfo(std::string_view key) {
    if (UpgradeInfo* info = Find(key)) return info;
    ErrLog(std::string("not find upgradeInfo key:").append(key));
    return nullptr;
}

std::vector<std::string> UpgradeMgr::GetUpgradeList(UpGrades grades) const {
    std::vector<std::string> keys;
    const FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    for (const auto& info : dict) {
        const UpgradeConfigInfo* row = info->ConfigInfo();
        if (!row) continue;
        // Epic items are listed whatever factory is chosen; for another grade the list is empty
        // while no factory is chosen.
        const bool listed = grades == UpGrades::Epic
                                ? row->Grades == UpGrades::Epic
                                : chosen && info->FactoryID() == chosen->FactoryID() && row->Grades == grades;
        if (listed) keys.push_back(info->GetSaveKey());
    }
    return keys;
}

nlohmann::json UpgradeMgr::DumpState() const {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& info : dict) items.push_back(info->DumpState());
    return items;
}
