#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class SpinInfo : public BaseConfig {
public:
    int ID = 0;
    ::RewardEnum RewardEnum = ::RewardEnum::None;
    int RewardValue = 0;
    float Angle = 0;  // authoring value; the wheel places its segments itself; may be left out

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("RewardEnum", RewardEnum);
        v("RewardValue", RewardValue);
        v.Optional("Angle", Angle);
    }
};

// Segments of the spin wheel by id.
class SpinConfig : public BaseConfigurationTable<SpinInfo> {};
