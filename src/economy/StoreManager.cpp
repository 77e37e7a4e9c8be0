/*
 * Answers catalogue queries by scanning the store table that ConfigManager holds. The table is
 * fetched afresh for every query and nothing is cached; without one the answers are an empty list,
 * nullptr and an empty array.
 */
#include "economy/StoreManager.h"

#include "core/ConfigManager.h"

std::vector<int> StoreManager::GetStoreList(StoreType type) const {
    std::vector<int> ids;
    if (const StoreConfig* table = ConfigManager::GetConfig<StoreConfig>())
        for (const StoreConfigInfo& row : table->tableList)
            if (row.StoreType == type) ids.push_back(row.ID);
    return ids;
}

// The result points into the table's own list and is not a copy, so it is good only as long as
// that table stays loaded.
const StoreConfigInfo* StoreManager::GetStoreInfo(int id) const {
    if (const StoreConfig* table = ConfigManager::GetConfig<StoreConfig>())
        for (const StoreConfigInfo& row : table->tableList)
            if (row.ID == id) return &row;
    return nullptr;
}

nlohmann::json StoreManager::DumpState() const {
    nlohmann::json offers = nlohmann::json::array();
    if (const StoreConfig* table = ConfigManager::GetConfig<StoreConfig>())
        for (const StoreConfigInfo& row : table->tableList)
            offers.push_back({{"id", row.ID},
                              {"prize", row.Prize},
                              {"prizeType", EnumName(row.PrizeType)},
                              {"value", row.Value},
                              {"storeType", EnumName(row.StoreType)}});
    return offers;
}
