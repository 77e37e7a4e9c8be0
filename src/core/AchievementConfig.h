/*
 * Holds achievement records in table order and shows their fields by name to a visitor; a key
 * lookup compares the wanted text with each record's GetKey.
 */
#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class AchievementConfigInfo : public BaseConfig {
public:
    int ID = 0;
    // Loading refuses values beyond plus or minus 214748364, since the id must still fit an int
    // once multiplied by 10.
    int FactoryID = 0;
    std::string Content;
    int ProductValue = 0;
    float RewardValue = 0;
    RewardEnum RewardType = RewardEnum::None;
    ::AchievementType AchievementType = ::AchievementType::None;

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("FactoryID", FactoryID);
        v("Content", Content);
        v("ProductValue", ProductValue);
        v("RewardValue", RewardValue);
        v("RewardType", RewardType);
        v("AchievementType", AchievementType);
    }
};

// Achievements, iterated in table order.
class AchievementConfig : public BaseConfigurationTable<AchievementConfigInfo> {};
