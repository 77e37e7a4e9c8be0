/*
 * Times the flying reward and decides what it offers. Time counts only while no reward is out and
 * the first workshop of the chosen factory is unlocked; at the limit one kind is drawn, a coin
 * gets its gold amount, and an event announces it.
 */
#include "economy/FlyGoldMgr.h"

#include <array>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorkShop.h"
#include "engine/Random.h"
#include "engine/Time.h"

void FlyGoldMgr::OnUpdate() {
    FactoryMgr& factories = FactoryMgr::Instance();
    const FactoryInfo* chosen = factories.chooseFactoryInfo;
    if (isFly || !chosen || chosen->WorkShops().empty() || !chosen->WorkShops()[0]->IsUnlock()) return;

    const General& general = *ConfigManager::Instance().general();
    currentTime += engine::Time::deltaTime;
    if (currentTime < general.FlyItemTime) return;
    isFly = true;
    currentTime = 0;

    // A boost that already runs is not offered again; the coin always is.
    std::array<FlyRewardType, 3> candidates{};
    // Candidates fill the array from the front, so with both boosts running count is 1 and the
    // coin is certain.
    int count = 0;
    if (!factories.IsAutoCollectRunning()) candidates[count++] = FlyRewardType::AutoCollect;
    candidates[count++] = FlyRewardType::Coin;
    if (!factories.IsSpeedUpRunning()) candidates[count++] = FlyRewardType::Boost;
    currentType = candidates[static_cast<std::size_t>(engine::Random::Range(0, count))];

    reward = 0;
    if (currentType == FlyRewardType::Coin) {
        float a = 0;
        if (const UpgradeInfo* freeGold = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::FreeGold, 0))
            a = freeGold->GetAddition();
        // The addition counts in minutes: at 10 gold per second, a = 2 and FlyGoldTime = 300 give
        // 10 x (120 + 300) = 4200.
        reward = chosen->GetAllWorkSpeed() * static_cast<double>(a * 60.0f + static_cast<float>(general.FlyGoldTime));
    }
    EventManager::Instance().EmitEvent(EventEnum::FlyReward);
}

nlohmann::json FlyGoldMgr::DumpState() const {
    return {{"isFly", isFly}, {"currentTime", currentTime}, {"currentType", EnumName(currentType)}, {"reward", reward}};
}
