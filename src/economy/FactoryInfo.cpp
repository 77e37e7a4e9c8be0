/*
 * Runs one factory: its unlocking, its workshops' frame steps, resets and gold totals. An unlock
 * is either paid, which starts a wait that OnUpdate ends at the stored deadline, or immediate
 * through UnlockFactoryNoTime; both end in SetIsUnlock, which opens the first workshop. The
 * setters write state to the store before sending their event. workShops owns the workshops, while
 * dict points at the first one of each ID.
 */
#include "economy/FactoryInfo.h"

#include <cmath>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "engine/Clock.h"
#include "core/FormGate.h"

FactoryInfo::FactoryInfo(int id, std::vector<std::unique_ptr<WorkShop>> list, const FactoryConfigInfo* info)
    : factoryID(id), workShops(std::move(list)) {
    // The row is copied, so the factory does not depend on the caller's pointer later. Without a
    // row, the unlock wait is 0 seconds.
    if (info) configInfo = *info;
    saveKey = GetSaveKey(id);
    // A workshop with a repeated ID stays in workShops but not in dict. Frame steps, sums and
    // lookups go through dict; resets, SetMax, IsAllLock and DumpState walk workShops and still
    // reach it.
    for (const auto& workShop : workShops) {
        if (GetWorkShop(workShop->ID())) {
            ErrLog("workshop id listed twice, only the first is used: " + std::to_string(workShop->ID()));
            continue;
        }
        dict.push_back(workShop.get());
    }
    isUnlock = GetBool("isUnlock", false);
    resetCount = GetInt("resetCount", 0);
    if (factoryID == 1) {
        // The first factory is open from the start, whatever the store says.
        isUnlock = true;
        waitUnlock = false;
        endUnlockTime = 0;
    } else {
        waitUnlock = GetBool("waitUnlock", false);
        endUnlockTime = GetLong("endUnlockTime", 0);
    }
}

std::string FactoryInfo::GetSaveKey(int id) { return "FactoryInfo_" + std::to_string(id) + "_{0}"; }

WorkShop* FactoryInfo::GetWorkShop(int workShopID) const {
    for (WorkShop* workShop : dict)
        if (workShop->ID() == workShopID) return workShop;
    return nullptr;
}

// ---- properties

void FactoryInfo::SetIsUnlock(bool value) {
    // Repeating the current value does nothing, so the first workshop is opened and FactoryUnlock
    // sent just on a real change.
    if (value == isUnlock) return;
    isUnlock = value;
    SetBool("isUnlock", isUnlock);
    if (isUnlock) {
        if (!workShops.empty())
            workShops.front()->UnlockWorkShopWithoutGold();
        else
            ErrLog("factory has no workshop to open: " + std::to_string(factoryID));
    }
    EventManager::Instance().EmitEvent<int>(EventEnum::FactoryUnlock, factoryID);
}

void FactoryInfo::SetWaitUnlock(bool value) {
    if (value == waitUnlock) return;
    waitUnlock = value;
    SetBool("waitUnlock", waitUnlock);
    if (waitUnlock) EventManager::Instance().EmitEvent<int>(EventEnum::FactoryWaitUnlock, factoryID);
}

void FactoryInfo::SetEndUnlockTime(int64_t value) {
    endUnlockTime = value;
    SetLong("endUnlockTime", endUnlockTime);
}

void FactoryInfo::SetResetCount(int value) {
    resetCount = value;
    SetInt("resetCount", resetCount);
    // Workshops are reset before the event, so listeners find the factory already in its new
    // state.
    for (const auto& workShop : workShops) workShop->FactoryReset();
    EventManager::Instance().EmitEvent<int>(EventEnum::FactoryResetUp, factoryID);
}

// ---- frame step

void FactoryInfo::OnUpdate() {
    // The deadline is a point in clock time, not a countdown, so a wait that ran out while the
    // game was closed ends on the first update. That same call then goes on to step the workshops.
    if (waitUnlock && engine::TicksBetween(engine::Clock::Now(), endUnlockTime) <= 0) {
        SetIsUnlock(true);
        SetWaitUnlock(false);
    }
    if (!isUnlock) return;
    for (WorkShop* workShop : dict) workShop->OnUpdate();
}

// ---- unlock and reset

double FactoryInfo::GetUnlockCost() const {
    if (factoryID == 1 || workShops.empty()) return 0;
    return workShops.front()->GetUnlockCost();
}

// The row holds minutes: 30 gives 1800 seconds.
int FactoryInfo::GetWaitUnlockTimeSec() const { return configInfo ? configInfo->UnlockTime * 60 : 0; }

void FactoryInfo::UnlockFactory() {
    if (isUnlock) {
        ErrLog("工厂已经解锁");
        return;
    }
    const double cost = GetUnlockCost();
    PlayerManager& wallet = PlayerManager::Instance();
    if (cost <= wallet.Gold()) {
        wallet.AddGold(-cost, GoldChangeType::FactoryUnlock);
        SetWaitUnlock(true);
        // The seconds are widened to 64 bits before the multiplication, because tick counts soon
        // outgrow an int.
        SetEndUnlockTime(engine::Clock::Now() + static_cast<int64_t>(GetWaitUnlockTimeSec()) * engine::kTicksPerSecond);
    } else {
        FormGate::ShowMessage("Not much cash");
    }
}

void FactoryInfo::UnlockFactoryNoTime() {
    if (isUnlock) {
        ErrLog("工厂已经解锁不需要在解锁");
        return;
    }
    SetWaitUnlock(false);
    SetIsUnlock(true);
}

double FactoryInfo::GetResetCost() const {
    const auto* factories = ConfigManager::GetConfig<FactoryConfig>();
    const int factoryCount = factories ? static_cast<int>(factories->tableList.size()) : 0;
    // With 3 factories, factory 1 before any reset has the exponent 10 + 30 - 8 = 32, so the cost
    // is 62 * 10^32, or 6.2e33. Each further reset multiplies it by 10^30. A result too large for
    // a double becomes infinity, which no finite wallet can pay.
    const double x = std::pow(10.0, 10 * factoryID + 10 * factoryCount * (resetCount + 1) - 8);
    return (x + x) * 31;
}

void FactoryInfo::ReSetFactory() {
    const double cost = GetResetCost();
    PlayerManager& wallet = PlayerManager::Instance();
    if (cost <= wallet.Gold()) {
        wallet.AddGold(-cost, GoldChangeType::FactoryUnlock);
        // Raising the count also resets the workshops and makes the next GetResetCost dearer, so
        // it follows the payment.
        SetResetCount(resetCount + 1);
    } else {
        FormGate::ShowMessage("Not much cash");
    }
}

// ---- sums and queries

int FactoryInfo::GetNextUnlockID() const {
    if (!isUnlock || workShops.empty()) return 0;
    int next = workShops.front()->ID();
    // The last open workshop in list order decides: with 1 and 2 open the answer is 3, and with
    // none open it is the first workshop's ID. Once the final one is open, the answer is one past
    // its ID.
    for (const WorkShop* workShop : dict)
        if (workShop->IsUnlock()) next = workShop->ID() + 1;
    return next;
}

double FactoryInfo::GetAllWorkSpeed() const {
    if (!isUnlock) return 0;
    double sum = 0;
    for (const WorkShop* workShop : dict)
        if (workShop->IsUnlock()) sum += workShop->GetGoldGetSpeed();
    return sum;
}

double FactoryInfo::GetAllWorkGold() const {
    if (!isUnlock) return 0;
    double sum = 0;
    for (const WorkShop* workShop : dict)
        if (workShop->IsUnlock()) sum += workShop->CurrentGold();
    return sum;
}

int FactoryInfo::GetWorkShopCount() const {
    int count = 0;
    for (const WorkShop* workShop : dict)
        if (workShop->IsUnlock()) ++count;
    return count;
}

// Answers true when the factory is open and no workshop in it is still locked; an open factory
// without workshops also gives true.
bool FactoryInfo::IsAllLock() const {
    if (!isUnlock) return false;
    for (const auto& workShop : workShops)
        if (!workShop->IsUnlock()) return false;
    return true;
}

void FactoryInfo::CollectFactoryGold() {
    if (!isUnlock) return;
    double sum = 0;
    for (WorkShop* workShop : dict) sum += workShop->CollectGold();
    // The wallet is credited once with the whole sum, before the event goes out.
    PlayerManager::Instance().AddGold(sum, GoldChangeType::WorkShopGet);
    EventManager::Instance().EmitEvent(EventEnum::WorkShopRecycleGold);
}

// Returns the sum without touching the wallet; crediting it is left to the caller.
double FactoryInfo::GetOfficeGold() {
    double sum = 0;
    for (WorkShop* workShop : dict) sum += workShop->GetOfflineGold();
    return sum;
}

std::vector<engine::Vec3> FactoryInfo::GetPathList(int id) const {
    std::vector<engine::Vec3> path;
    auto append = [&](const std::map<int, std::vector<engine::Vec3>>& paths, int key, const char* which) {
        const auto it = paths.find(key);
        if (it == paths.end()) {
            ErrLog(std::string("no ") + which + " registered for workshop " + std::to_string(key));
            return;
        }
        path.insert(path.end(), it->second.begin(), it->second.end());
    };
    // Walks down from id to the factory's first workshop, taking ten IDs per factory, so factory 2
    // starts at 11. For id 13 the order is path 13, connection 12, path 12, connection 11, path
    // 11. A missing piece is logged and left out, and the rest still joins up in order.
    for (int k = id; k >= 10 * factoryID - 9; --k) {
        if (k != id) append(finishPath3Dict, k, "connecting path");
        append(finishPathDict, k, "path");
    }
    return path;
}

// ---- world and debug

void FactoryInfo::LoadFactory() {
    // The world layer builds the view from configInfo->Prefab; the model only
    // says when.
    if (const auto& builder = FactoryMgr::Instance().FactoryBuilder()) {
        builder(*this);
        return;
    }
    Log("no factory view builder, view not built: " + (configInfo ? configInfo->Prefab : std::string("(no row)")));
}

void FactoryInfo::SetMax() {
    // The factory is opened first, through the usual setter, so its event is sent before the
    // workshops are raised to the top level.
    SetIsUnlock(true);
    for (const auto& workShop : workShops) {
        workShop->SetIsUnlock(true);
        workShop->SetLevel(WorkShop::maxLevel);
    }
}

nlohmann::json FactoryInfo::DumpState() const {
    nlohmann::json workshops = nlohmann::json::array();
    for (const auto& workShop : workShops) workshops.push_back(workShop->DumpState());
    return {
        {"id", factoryID},
        {"open", isUnlock},
        {"waiting", waitUnlock},
        {"endUnlockTime", endUnlockTime},
        {"resetCount", resetCount},
        {"unlockCost", GetUnlockCost()},
        {"resetCost", GetResetCost()},
        {"nextUnlockID", GetNextUnlockID()},
        {"allLock", IsAllLock()},
        {"rate", GetAllWorkSpeed()},
        {"gold", GetAllWorkGold()},
        {"workshops", workshops},
    };
}
