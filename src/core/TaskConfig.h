#pragma once
#include <string>
#include <vector>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class TaskConfigInfo : public BaseConfig {
public:
    ::TaskEnum TaskEnum = ::TaskEnum::None;
    std::string Content;
    std::vector<int> ProductValueList;  // targets, by difficulty
    std::vector<int> RewardValue;  // rewards, by difficulty
    RewardEnum RewardType = RewardEnum::None;
    ::TaskType TaskType = ::TaskType::None;  // authoring value; may be left out

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("TaskEnum", TaskEnum);
        v("Content", Content);
        v("ProductValueList", ProductValueList);
        v("RewardValue", RewardValue);
        v("RewardType", RewardType);
        v.Optional("TaskType", TaskType);
    }
};

// Tasks by the name of their kind ("CostGold").
class TaskConfig : public BaseConfigurationTable<TaskConfigInfo> {};
