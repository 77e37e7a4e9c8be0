/*
 * Runs one workshop: unlocking, production cycles, offline earnings and upgrades. A purchase takes
 * gold from the wallet and starts a wait, OnUpdate ends the wait, and from then on each full
 * interval adds gold to lastGetGold until CollectGold empties it. Rate and interval derive from
 * level, stage, research, achievements and configuration, so a level change must refresh the
 * interval. Property setters save the value, and several announce it on the bus; code that sets a
 * field directly has to do the saving itself.
 */
#include "economy/WorkShop.h"

#include <array>
#include <cmath>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/FactoryConfig.h"
#include "core/WorkLevelSpeed.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/Clock.h"
#include "engine/Time.h"
#include "core/FormGate.h"

namespace {

double SecondsBetween(int64_t fromTicks, int64_t toTicks) {
    return static_cast<double>(engine::TicksBetween(fromTicks, toTicks)) / static_cast<double>(engine::kTicksPerSecond);
}

// 10^e as std::pow gives it, from a table for the exponents rates and
// prices use most (a rate is computed at every production cycle).
double Pow10(int e) {
    // Built once, on first use. The entries run from 10^0 to 10^309, the last being infinity in a
    // double, just as std::pow returns it.
    static const auto table = [] {
        std::array<double, 310> t{};
        for (size_t k = 0; k < t.size(); ++k) t[k] = std::pow(10.0, static_cast<int>(k));
        return t;
    }();
    return e >= 0 && e < static_cast<int>(table.size()) ? table[static_cast<size_t>(e)] : std::pow(10.0, e);
}

// Whole gold, halves to even (the rounding of every credited amount).
double RoundGold(double value) { return std::nearbyint(value); }

}  // namespace

WorkShop::WorkShop(const WorkShopConfigInfo& info)
    : id(info.ID),
      factoryID(info.FactoryID),
      configInfo(info),
      createItemArgs_(2, 0.0) {
    saveKey = GetSaveKey(id);
    stage = GetInt("stage", 0);
    level = GetInt("level", 1);
    lastGetGold = GetDouble("lastGetGold", 0);
    // Defaults to the present, so a workshop without a save starts with no offline time to pay.
    endTime = GetLong("endTime", engine::Clock::Now());
    isUnlock = GetBool("isUnlock", false);
    waitUnlock = GetBool("waitUnlock", false);
    endUnlockTime = GetLong("endUnlockTime", 0);
    // Loading bypasses SetWaitUnlock, so the shared count is raised here; the destructor takes it
    // back for a workshop that is still waiting.
    if (waitUnlock) ++waitingUnlockCount_;
    ++shownStateVersion_;
}

WorkShop::~WorkShop() {
    if (waitUnlock) --waitingUnlockCount_;
    ++shownStateVersion_;
}

std::string WorkShop::GetSaveKey(int id) { return "WorkShop_" + std::to_string(id) + "_{0}"; }

int WorkShop::ValueID() const {
    const FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfo(factoryID);
    if (!factory) return id;
    const auto* factories = ConfigManager::GetConfig<FactoryConfig>();
    const int factoryCount = factories ? static_cast<int>(factories->tableList.size()) : 0;
    // Each reset shifts the value past all factories' workshops: id 3 with 5 factories and 2
    // resets gives 3 + 10 * 5 * 2 = 103. Rates and prices use it as an exponent, so they go on
    // growing after a reset.
    return id + 10 * factoryCount * factory->ResetCount();
}

// ---- properties

void WorkShop::SetStage(int value) {
    stage = value;
    SetInt("stage", stage);
    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopStageUp, id);
}

void WorkShop::SetLevel(int value) {
    level = value;
    // Changes to level, lock or wait must raise this counter; StageUp, which sets the level
    // directly, does so itself.
    ++shownStateVersion_;
    SetInt("level", level);
    // The interval depends on the level, so it is refreshed before listeners hear of the new one.
    RefreshIntervalTime();
    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopLevelUp, id);
}

void WorkShop::SetCurrentGold(double value) {
    lastGetGold = value;
    SetDouble("lastGetGold", lastGetGold);
    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopGetGold, id);
}

void WorkShop::SetEndTime(int64_t value) {
    endTime = value;
    SetLong("endTime", endTime);
}

void WorkShop::SetIsUnlock(bool value) {
    // Without this return, setting the same state twice would announce the unlock again.
    if (value == isUnlock) return;
    isUnlock = value;
    ++shownStateVersion_;
    SetBool("isUnlock", isUnlock);
    if (isUnlock) {
        RefreshIntervalTime();
        EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopUnlock, id);
    }
}

void WorkShop::SetEndUnlockTime(int64_t value) {
    endUnlockTime = value;
    ++shownStateVersion_;
    SetLong("endUnlockTime", endUnlockTime);
}

void WorkShop::SetWaitUnlock(bool value) {
    // Keeps waitingUnlockCount_ exact: a repeated call must not count the same workshop twice.
    if (value == waitUnlock) return;
    waitUnlock = value;
    waitingUnlockCount_ += waitUnlock ? 1 : -1;
    ++shownStateVersion_;
    SetBool("waitUnlock", waitUnlock);
    if (waitUnlock) EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopWaitUnlock, id);
}

// ---- rates and prices

float WorkShop::ResearchAddition(UpgradeType type) const {
    // A missing research row has been logged by the lookup; it adds nothing.
    auto info = UpgradeMgr::Instance().GetUpgradeInfo(type, factoryID);
    return info ? info->GetAddition() : 0.0f;
}

const WorkLevelSpeedInfo* WorkShop::LevelRow() const {
    const auto* levels = ConfigManager::GetConfig<WorkLevelSpeed>();
    if (!levels) return nullptr;
    // The cached row is reused only while the table's address, its size and the level all match,
    // so a reloaded table or a level change causes a new lookup. A failed lookup is not cached.
    if (levelRow_ && levelRowTable_ == levels->tableList.data() && levelRowTableSize_ == levels->tableList.size() &&
        levelRow_->Level == level)
        return levelRow_;
    levelRow_ = levels->GetConfigInfoByKey(level);
    levelRowTable_ = levels->tableList.data();
    levelRowTableSize_ = levels->tableList.size();
    return levelRow_;
}

// Gold per second, as a product of independent factors; 0 while locked or without a row for the
// level.
double WorkShop::GetGoldGetSpeed() const {
    if (!isUnlock) return 0;
    const WorkLevelSpeedInfo* row = LevelRow();
    if (!row) return 0;  // the table has said which level it lacks

    const float levelGain = static_cast<float>(BaseCost) + static_cast<float>(BASE_LEVEL_GAIN) * static_cast<float>(level - 1);
    const float ratio = AchievementMgr::Instance().GetAchievementRatio(factoryID);
    const float prize = 1.0f + ResearchAddition(UpgradeType::ProductPrize);
    // Only workshops whose Position() is at most 3 profit from this research.
    const float efficient = Position() <= 3 ? 1.0f + ResearchAddition(UpgradeType::EfficientProduction) : 1.0f;
    const float boost = FactoryMgr::Instance().GetSpeedBuffValue();

    // One more in ValueID means ten times the rate: 4 gives 10^3, 5 gives 10^4.
    double speed = Pow10(ValueID() - 1);
    speed *= static_cast<double>(levelGain);
    speed *= static_cast<double>(row->Speed);
    speed *= static_cast<double>(ratio);
    // Stage 0 leaves the rate as it is, stage 2 triples it.
    speed *= static_cast<double>(stage + 1);
    speed *= static_cast<double>(prize);
    speed *= static_cast<double>(efficient);
    speed *= static_cast<double>(boost);
    return speed;
}

double WorkShop::GetLevelCost() const {
    // Linear in the level, so level 10 costs ten times level 1, and each step in ValueID
    // multiplies the price by ten.
    return Pow10(ValueID()) * BaseLevelMul * configInfo.GrindRate * NEW_BALANCE_MUL * level;
}

double WorkShop::GetUnlockCost() const { return id == 1 ? 0.0 : GetUnlockCost(ValueID()); }

double WorkShop::GetUnlockCost(int arg) const {
    const WorkShopConfigInfo* previous = GetConfigInfo(id - 1);
    if (!previous) return 0;
    // For arg 3, x is 10^4 and the base price 20000, which is then raised by the grind rate of the
    // workshop before this one.
    const double x = std::pow(10.0, arg + 1);
    return (x + x) * (previous->GrindRate * NEW_BALANCE_MUL + 1);
}

const WorkShopConfigInfo* WorkShop::GetConfigInfo(int chooseID) {
    const auto* table = ConfigManager::GetConfig<WorkShopConfig>();
    return table ? table->GetConfigInfoByKey(chooseID) : nullptr;
}

void WorkShop::RefreshIntervalTime() {
    if (!isUnlock) {
        createIntervalTime = 0;
        return;
    }
    const General* general = ConfigManager::Instance().general();
    if (!general) return;
    const float pipeline = ResearchAddition(UpgradeType::PipelineSpeed);
    const float reduce = general->everyReduceTime;
    // Each level shortens the cycle by everyReduceTime, down to minWaitTime at maxLevel. With a
    // minimum of 2, a step of 0.1 and four levels to go, that is 2.4; pipeline research of 0.25
    // cuts it to 1.8.
    createIntervalTime =
        (1.0f - pipeline) * (general->minWaitTime + reduce * static_cast<float>(maxLevel) - reduce * static_cast<float>(level));
}

// ---- production

void WorkShop::OnUpdate() {
    // The deadline is saved, so a wait that ran out while the game was closed ends at the first
    // update.
    if (waitUnlock && SecondsBetween(engine::Clock::Now(), endUnlockTime) <= 0) {
        SetIsUnlock(true);
        SetWaitUnlock(false);
    }
    if (isUnlock) CheckRefreshGold();
}

void WorkShop::CheckRefreshGold() {
    // 0 means the interval is not computed yet, as after loading an unlocked workshop; this update
    // only computes it.
    if (createIntervalTime == 0) {
        RefreshIntervalTime();
        return;
    }
    lastRefreshTime += engine::Time::deltaTime;
    if (lastRefreshTime > createIntervalTime) {
        AchievementMgr::Instance().AddAchievementInfo(AchievementType::CollectionOil, 1, factoryID);
        // Pays for the nominal interval, not the time that really passed, in line with dropping
        // the overshoot.
        const double amount = RefreshGoldInfo(createIntervalTime);
        createItemArgs_[0] = id;
        createItemArgs_[1] = amount;
        EventManager::Instance().EmitEvent<std::vector<double>>(EventEnum::CreateItem, createItemArgs_);
        // The overshoot beyond the interval is dropped on purpose: one long
        // frame never yields more than one cycle.
        lastRefreshTime = 0;
    }
}

double WorkShop::RefreshGoldInfo(double seconds) {
    const int64_t now = engine::Clock::Now();
    const double produced = GetGoldGetSpeed() * seconds;
    // The balance gets the rounded amount while the caller gets the exact one: 2.5 adds 2 here and
    // returns 2.5.
    lastGetGold += RoundGold(produced);
    // Kept in the store as it grows (no event): gold waiting in the ship
    // survives the game being closed.
    SetDouble("lastGetGold", lastGetGold);
    // Marks the moment up to which production is credited; GetOfflineGold counts from it, so the
    // same time is not paid twice.
    SetEndTime(now);
    return produced;
}

// Empties the workshop without touching the wallet: the caller has to credit the returned amount,
// or it is lost.
double WorkShop::CollectGold() {
    const double collected = lastGetGold;
    SetCurrentGold(0);
    return collected;
}

double WorkShop::GetOfflineGold() {
    if (!isUnlock) return 0;
    const int64_t now = engine::Clock::Now();
    double seconds = SecondsBetween(endTime, now);
    const General* general = ConfigManager::Instance().general();
    // Caps the absence: with a limit of 7200, 10000 seconds away count as 7200. At a rate of 2
    // that is 14400 gold, and an offlineRatio of 0.5 leaves 7200.
    if (general && seconds > general->MaxOfflineTime) seconds = general->MaxOfflineTime;
    const double gold = RoundGold(seconds * GetGoldGetSpeed());
    // Restarts the offline span, so the result can be claimed only once and must be credited by
    // the caller.
    SetEndTime(now);
    return gold * static_cast<double>(general ? general->offlineRatio : 0.0f);
}

// ---- player actions

void WorkShop::StartWaitingUnlock() {
    SetWaitUnlock(true);
    SetEndUnlockTime(engine::Clock::Now() + static_cast<int64_t>(GetWaitUnlockTimeSec()) * engine::kTicksPerSecond);
}

void WorkShop::UnlockWorkShop() {
    if (isUnlock) {
        ErrLog("车间已经解锁不需要在解锁");
        return;
    }
    const double cost = GetUnlockCost();
    PlayerManager& wallet = PlayerManager::Instance();
    if (cost <= wallet.Gold()) {
        // Payment only starts the wait; OnUpdate performs the unlock when the time is up.
        wallet.AddGold(-cost, GoldChangeType::WorkUnLock);
        StartWaitingUnlock();
    } else {
        FormGate::ShowMessage("Not much cash");
    }
}

void WorkShop::UnlockWorkShopWithoutGold() { StartWaitingUnlock(); }

void WorkShop::UnlockWorkShopNoTime() {
    if (isUnlock) {
        ErrLog("车间已经解锁不需要在解锁");
        return;
    }
    // Ends the wait first, so the waiting count no longer includes this workshop when the unlock
    // is announced.
    SetWaitUnlock(false);
    SetIsUnlock(true);
}

void WorkShop::LevelUp() {
    // Level 24 may still rise to 25, where upgrading stops.
    if (level > 24) {
        Log("车间满级 暂时不能升级");
        return;
    }
    // Priced at the current level, before SetLevel raises it.
    const double cost = GetLevelCost();
    PlayerManager& wallet = PlayerManager::Instance();
    if (wallet.CheckEnoughCount(PrizeType::Gold, cost, true)) {
        wallet.AddGold(-cost, GoldChangeType::WorkLevel);
        SetLevel(level + 1);
    }
}

void WorkShop::StageUp() {
    const General* general = ConfigManager::Instance().general();
    // Without the general configuration no stage limit applies.
    if (general && stage >= general->maxStage) {
        ErrLog("已经达到满级阶段不能在升级");
        return;
    }
    // Back to level 1 without a level event: the stage event that follows
    // tells the views everything.
    level = 1;
    ++shownStateVersion_;
    SetInt("level", level);
    RefreshIntervalTime();
    SetStage(stage + 1);
}

// Resets level and lock but leaves stage and uncollected gold alone.
void WorkShop::FactoryReset() {
    SetLevel(1);
    SetIsUnlock(false);
    EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopReset, id);
    // Reopens the first workshop of the factory, id 1 for factory 1 and 11 for factory 2. As it
    // was locked just above, this counts as a change and announces the unlock again.
    if (id == 10 * factoryID - 9) SetIsUnlock(true);
}

// Goes straight to the top level without a price or a level-by-level climb.
void WorkShop::SetMax() {
    SetIsUnlock(true);
    SetLevel(maxLevel);
}

nlohmann::json WorkShop::DumpState() const {
    return {
        {"id", id},
        {"factoryID", factoryID},
        {"unlocked", isUnlock},
        {"waiting", waitUnlock},
        {"endUnlockTime", endUnlockTime},
        {"level", level},
        {"stage", stage},
        {"gold", lastGetGold},
        {"rate", GetGoldGetSpeed()},
        {"interval", createIntervalTime},
        {"cycle", lastRefreshTime},
        {"endTime", endTime},
        {"levelCost", GetLevelCost()},
        {"unlockCost", GetUnlockCost()},
    };
}
