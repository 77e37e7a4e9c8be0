/*
 * Holds the level of one research item and derives its bonus and next price from its table row.
 * The constructor loads the level, UpGrade raises it through SetLevel, which saves and announces
 * it, while GetAddition and GetCost compute from the current level at each call. A common item's
 * price also depends on another item, the global cost research found through UpgradeMgr.
 */
#include "economy/UpgradeInfo.h"

#include <cmath>

#include "core/EventManager.h"
#include "economy/UpgradeMgr.h"
#include "engine/Format.h"

namespace {
constexpr const char* kLevelKey = "level";
}  // namespace

UpgradeInfo::UpgradeInfo(UpgradeType type, int factoryID, const UpgradeConfigInfo* configInfo)
    : type(type), factoryID(factoryID), configInfo(configInfo) {
    saveKey = GetSaveKey(type, factoryID);
    level = GetInt(kLevelKey, 0);
}

// The enum name is part of the stored key, so renaming a type would lose its saved levels.
std::string UpgradeInfo::GetSaveKey(UpgradeType type, int factoryID) {
    return engine::fmt::Format("UpgradeInfo_{0}_{1}", EnumName(type), factoryID) + "_{0}";
}

void UpgradeInfo::SetLevel(int value) {
    level = value;
    SetInt(kLevelKey, level);
    EventManager::Instance().EmitEvent<UpgradeInfo*>(EventEnum::GradeLevelUp, this);
}

float UpgradeInfo::GetAddition() const {
    if (!configInfo) return 0.0f;
    return configInfo->Profit * static_cast<float>(level);
}

double UpgradeInfo::GetCost() const {
    if (!configInfo) return 0;
    const UpgradeConfigInfo& row = *configInfo;
    switch (row.Grades) {
        case UpGrades::Epic:
            // Linear in the level: InitCost 10 and Rate 5 give 25 at level 3.
            return row.InitCost + static_cast<double>(row.Rate * static_cast<float>(level));
        case UpGrades::Common: {
            // Within one power of ten the price runs linearly from 10^n to
            // 2 x 10^n, then jumps to 10^(n+1).
            const float e = 2.0f * (row.Rate * (static_cast<float>(level + 1) * NEW_BALANCE_MUL));
            // The whole part picks the power of ten, the fraction the place within it. Rate 1 at
            // level 2 gives e = 2 * 3 * 0.43 = 2.58, so n = 2, f = 0.58 and a factor of 100 * 1.58
            // = 158.
            const int n = static_cast<int>(e);
            const float f = std::fmod(e, 1.0f);
            float d = 0.0f;
            if (const UpgradeInfo* cost = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::UpgradeCost, 0))
                d = cost->GetAddition();
            // Factory 1 scales by 10^0, factory 2 by 10^10. The row's own Profit and the global
            // discount d each take their share off: d = 0.1 leaves 90 percent. Without the cost
            // item d stays 0.
            return std::pow(10.0, 10 * row.FactoryID - 10) * row.InitCost * std::pow(10.0, n) *
                   static_cast<double>(1.0f + f) * static_cast<double>(1.0f - row.Profit) *
                   static_cast<double>(1.0f - d);
        }
        case UpGrades::None:
            break;
    }
    return 0;
}

void UpgradeInfo::UpGrade() { SetLevel(level + 1); }

nlohmann::json UpgradeInfo::DumpState() const {
    nlohmann::json j;
    j["key"] = GetSaveKey();
    j["type"] = EnumName(type);
    j["factoryID"] = factoryID;
    j["level"] = level;
    j["addition"] = GetAddition();
    j["cost"] = GetCost();
    if (configInfo) {
        j["grade"] = EnumName(configInfo->Grades);
        j["maxLevel"] = configInfo->MaxLevel;
        j["title"] = configInfo->Title;
    }
    return j;
}
