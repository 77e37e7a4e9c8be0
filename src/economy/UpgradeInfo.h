#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/LocalSaveConfig.h"
#include "core/UpgradeConfig.h"

// One research item: a levelled, permanent bonus of one type, either of one
// factory or global (factory 0). Only the level is stored.
class UpgradeInfo : public LocalSaveConfig {
public:
    // Growth of a common item's price per level, in powers of ten per unit of Rate.
    static constexpr float NEW_BALANCE_MUL = 0.43f;

    // `configInfo` is the item's row of the research table, which outlives the item.
    UpgradeInfo(UpgradeType type, int factoryID, const UpgradeConfigInfo* configInfo);

    // "UpgradeInfo_<type name>_<factory>_{0}": the key template of the item and
    // its key in the research manager.
    static std::string GetSaveKey(UpgradeType type, int factoryID);
    const std::string& GetSaveKey() const { return saveKey; }

    UpgradeType Type() const { return type; }
    int FactoryID() const { return factoryID; }
    const UpgradeConfigInfo* ConfigInfo() const { return configInfo; }

    int Level() const { return level; }
    // Stores and writes "level", then announces GradeLevelUp with this item.
    void SetLevel(int value);

    // Profit x level in single precision; 0 without a row.
    float GetAddition() const;
    // Price of the next level: diamonds for epic items, gold for common ones.
    double GetCost() const;
    // One level more. Neither the price nor MaxLevel is checked here: the
    // research screen does both.
    void UpGrade();

    nlohmann::json DumpState() const;

private:
    UpgradeType type;
    int factoryID;
    int level = 0;
    const UpgradeConfigInfo* configInfo;
};
