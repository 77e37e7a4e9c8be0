#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/Singleton.h"
#include "core/StoreConfig.h"

// Answers the store screen's catalogue queries. Holds no state.
class StoreManager : public Singleton<StoreManager> {
public:
    // IDs of the offers of one kind, in table order.
    std::vector<int> GetStoreList(StoreType type) const;
    // The first offer with this ID, or nullptr (not logged).
    const StoreConfigInfo* GetStoreInfo(int id) const;

    nlohmann::json DumpState() const;

private:
    friend class Singleton<StoreManager>;
    StoreManager() = default;
};
