#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/Singleton.h"
#include "economy/UpgradeInfo.h"

// Owns one research item per row of the research table and finds them by
// type and factory.
class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    void Init() override;
    // Rebuilds every item from the table and the store.
    void InitLocalInfo();

    // nullptr, with an error line naming the key, when there is no such item.
    UpgradeInfo* GetUpgradeInfo(UpgradeType upgradeType, int factoryID);
    UpgradeInfo* GetUpgradeInfo(std::string_view key);

    // Keys of the items of one tab of the research screen: every epic item,
    // or the chosen factory's items of the given grade.
    std::vector<std::string> GetUpgradeList(UpGrades grades) const;

    nlohmann::json DumpState() const;

    // The items in table order; each one's key is its GetSaveKey().
    std::vector<std::unique_ptr<UpgradeInfo>> dict;

private:
    friend class Singleton<UpgradeMgr>;
    UpgradeMgr() = default;

    UpgradeInfo* Find(std::string_view key) const;
};
