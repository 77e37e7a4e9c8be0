#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class UpgradeConfigInfo : public BaseConfig {
public:
    UpgradeType ResearchType = UpgradeType::None;
    std::string Desc;
    std::string Title;
    int MaxLevel = 0;
    float Rate = 0;  // cost growth per level
    float Profit = 0;  // effect per level
    double InitCost = 0;
    int FactoryID = 0;  // 0 for global research
    UpGrades Grades = UpGrades::None;
    std::string Sprite;  // sprite name of the list icon

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ResearchType", ResearchType);
        v("Desc", Desc);
        v("Title", Title);
        v("MaxLevel", MaxLevel);
        v("Rate", Rate);
        v("Profit", Profit);
        v("InitCost", InitCost);
        v("FactoryID", FactoryID);
        v("Grades", Grades);
        v("Sprite", Sprite);
    }
};

// Research items; one record per type and factory, so keys repeat.
class UpgradeConfig : public BaseConfigurationTable<UpgradeConfigInfo> {};
