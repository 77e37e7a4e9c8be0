#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class FactoryConfigInfo : public BaseConfig {
public:
    int ID = 0;
    int UnlockTime = 0;
    std::string Prefab;  // template path of the factory's world model

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("UnlockTime", UnlockTime);
        v("Prefab", Prefab);
    }
};

// Factories by id.
class FactoryConfig : public BaseConfigurationTable<FactoryConfigInfo> {};
