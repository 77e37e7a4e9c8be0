#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class WorkLevelSpeedInfo : public BaseConfig {
public:
    int Level = 0;
    float Speed = 0;
    std::string luoxuanjiangPrefab;  // template path of the level's machine model
    PoolType Type = PoolType::None;  // pool holding copies of that model

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("Level", Level);
        v("Speed", Speed);
        v("luoxuanjiangPrefab", luoxuanjiangPrefab);
        v("Type", Type);
    }
};

// Production speed and machine model per workshop level.
class WorkLevelSpeed : public BaseConfigurationTable<WorkLevelSpeedInfo> {};
