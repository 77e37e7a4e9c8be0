/*
 * Fills a gift once, at construction. The tip and new-feature kinds point at a random row of their
 * table, while the gold kinds multiply the chosen factory's current rate by a drawn number of
 * seconds. The ad amount is worked out from that stored reward on request.
 */
#include "economy/GiftInfo.h"

#include "core/ConfigManager.h"
#include "core/LogClass.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "engine/Random.h"
#include "engine/TypeName.h"

namespace {
template <class Table>
const auto* RandomRow() {
    const Table* table = ConfigManager::GetConfig<Table>();
    using Row = typename decltype(table->tableList)::value_type;
    // The cast gives both returns the same type, which the deduced return type requires. A missing
    // or empty table leaves the gift without a row.
    if (!table || table->tableList.empty()) return static_cast<const Row*>(nullptr);
    const int index = engine::Random::Range(0, static_cast<int>(table->tableList.size()));
    return &table->tableList[static_cast<std::size_t>(index)];
}
}  // namespace

GiftInfo::GiftInfo(GiftType type) : type(type) {
    switch (type) {
        case GiftType::Tip:
            guideConfigInfo = RandomRow<TipGuideConfig>();
            break;
        case GiftType::New:
            newConfigInfo = RandomRow<TipNewConfig>();
            break;
        case GiftType::GoldProduct:
            reward = ChosenFactoryRate() * DrawGoldSeconds();
            break;
        case GiftType::Gift:
            // With a rate of 5, a draw of 60 seconds and a ratio of 2 this is 600, where a gold
            // product would get 300.
            reward = ChosenFactoryRate() * DrawGoldSeconds() * ConfigManager::Instance().general()->NormalGiftRatio;
            break;
        default:
            LogClass::Log("not find type:" + EnumName(type), engine::TypeNameOf<GiftInfo>());
            break;
    }
}

int GiftInfo::DrawGoldSeconds() {
    const std::vector<int>& range = ConfigManager::Instance().general()->GiftGoldTimeList;
    if (range.size() < 2) {
        LogClass::ErrLog("GiftGoldTimeList needs two elements", engine::TypeNameOf<GiftInfo>());
        // A single element serves as a fixed duration; an empty list makes the gift worth 0.
        return range.empty() ? 0 : range[0];
    }
    return engine::Random::Range(range[0], range[1]);
}

double GiftInfo::ChosenFactoryRate() {
    const FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    return chosen ? chosen->GetAllWorkSpeed() : 0;
}

double GiftInfo::GetADReward() const { return reward * ConfigManager::Instance().general()->NormalGiftAdRatio; }

nlohmann::json GiftInfo::DumpState() const {
    nlohmann::json j{{"type", EnumName(type)}, {"reward", reward}, {"adReward", GetADReward()}};
    if (newConfigInfo) j["newID"] = newConfigInfo->ID;
    if (guideConfigInfo) j["tipID"] = guideConfigInfo->ID;
    return j;
}
