// What the economy adds to the automation driver's state report: the wallet
// once, at the top level (gold, goldText, diamonds), the factory manager's
// keys at the top level too (factories, boosts, chosenFactory, rate, now),
// and one key per other manager.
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
    engine::StateReport::AddFields("wallet", [] {
        if (!PlayerManager::HasInstance()) return nlohmann::json();
        const nlohmann::json wallet = PlayerManager::Instance().DumpState();
        return nlohmann::json{{"gold", wallet["gold"]}, {"goldText", wallet["goldText"]}, {"diamonds", wallet["diamond"]}};
    });
    engine::StateReport::AddFields("factories", Dump<FactoryMgr>());
    engine::StateReport::Add("research", Dump<UpgradeMgr>());
    engine::StateReport::Add("tasks", Dump<TaskManager>());
    engine::StateReport::Add("achievements", Dump<AchievementMgr>());
    engine::StateReport::Add("gifts", Dump<GiftMgr>());
    engine::StateReport::Add("flyReward", Dump<FlyGoldMgr>());
    engine::StateReport::Add("store", Dump<StoreManager>());
    return true;
}();

}  // namespace
