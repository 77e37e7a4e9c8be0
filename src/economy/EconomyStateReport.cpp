// What the economy adds to the automation driver's state report: the whole
// model, one key per manager, plus gold and diamonds at the top level.
#include "economy/AchievementMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/FlyGoldMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/StoreManager.h"
#include "economy/TaskManager.h"
#include "economy/UpgradeMgr.h"
#include "engine/StateReport.h"

namespace {

template <class M>
engine::StateReport::Provider Dump() {
    return []() -> nlohmann::json { return M::HasInstance() ? M::Instance().DumpState() : nlohmann::json(); };
}

const bool kRegistered = [] {
    engine::StateReport::Add("gold", [] {
        return PlayerManager::HasInstance() ? nlohmann::json(PlayerManager::Instance().Gold()) : nlohmann::json();
    });
    engine::StateReport::Add("diamonds", [] {
        return PlayerManager::HasInstance() ? nlohmann::json(PlayerManager::Instance().Diamond()) : nlohmann::json();
    });
    engine::StateReport::Add("player", Dump<PlayerManager>());
    engine::StateReport::Add("factories", Dump<FactoryMgr>());
    engine::StateReport::Add("research", Dump<UpgradeMgr>());
    engine::StateReport::Add("tasks", Dump<TaskManager>());
    engine::StateReport::Add("achievements", Dump<AchievementMgr>());
    engine::StateReport::Add("gifts", Dump<GiftMgr>());
    engine::StateReport::Add("flyReward", Dump<FlyGoldMgr>());
    engine::StateReport::Add("store", Dump<StoreManager>());
    return true;
}();

}  // namespace
