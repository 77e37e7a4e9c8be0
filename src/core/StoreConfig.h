#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class StoreConfigInfo : public BaseConfig {
public:
    int ID = 0;
    int Prize = 0;  // price
    ::PrizeType PrizeType = ::PrizeType::None;
    int Value = 0;  // seconds of speed-up or of income, by offer kind
    ::StoreType StoreType = ::StoreType::None;

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Prize", Prize);
        v("PrizeType", PrizeType);
        v("Value", Value);
        v("StoreType", StoreType);
    }
};

// Store offers, iterated in table order.
class StoreConfig : public BaseConfigurationTable<StoreConfigInfo> {};
