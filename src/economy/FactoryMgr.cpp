#include "economy/FactoryMgr.h"

#include <cmath>
#include <cstdio>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/NodePoolManager.h"
#include "core/WorkLevelSpeed.h"
#include "core/WorkShopConfig.h"
#include "economy/PlayerManager.h"
#include "economy/UpgradeInfo.h"
#include "engine/Clock.h"
#include "engine/Format.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "core/FormGate.h"

namespace {

// A wall-clock tick count as the en-US general date-time text
// ("1/1/2026 12:10:00 AM").
std::string DateTimeText(int64_t ticks) {
    constexpr int64_t kTicksPerDay = 86400 * engine::kTicksPerSecond;
    const int64_t days = ticks / kTicksPerDay;
    const int64_t secondsOfDay = (ticks % kTicksPerDay) / engine::kTicksPerSecond;
    // Civil date from the days since 0001-01-01 (proleptic Gregorian),
    // shifted to a March-based year so that leap days fall at the end.
    const int64_t z = days + 306;  // 0000-03-01 is day -306
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);

    const int hour24 = static_cast<int>(secondsOfDay / 3600);
    const int minute = static_cast<int>(secondsOfDay / 60 % 60);
    const int second = static_cast<int>(secondsOfDay % 60);
    const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%lld %d:%02d:%02d %s", static_cast<int>(month), static_cast<int>(day),
                  static_cast<long long>(year), hour12, minute, second, hour24 < 12 ? "AM" : "PM");
    return text;
}

// The end of a boost extended by `sec` seconds: time bought while it runs is
// added to what is left; after it ended it counts from now.
int64_t ExtendedEnd(int64_t end, int sec) {
    const int64_t now = engine::Clock::Now();
    const int64_t base = end >= now ? end : now;
    return engine::AddTicks(base, static_cast<int64_t>(sec) * engine::kTicksPerSecond);
}

}  // namespace

void FactoryMgr::Init() {
    RegEvent(EventEnum::DateReset, this, &FactoryMgr::OnDateReset);
    RegEvent<UpgradeInfo*>(EventEnum::GradeLevelUp, this, &FactoryMgr::OnGradeLevelUp);
    Log("FactoryMgr init");
    LoadBoosts();

    factoryDict.clear();
    chooseFactoryInfo = nullptr;
    const auto* workShops = ConfigManager::GetConfig<WorkShopConfig>();
    const auto* factories = ConfigManager::GetConfig<FactoryConfig>();
    if (!workShops || !factories) return;  // the manager has said which table is missing

    // Group the workshops by factory, keeping the table order.
    std::vector<std::pair<int, std::vector<std::unique_ptr<WorkShop>>>> groups;
    for (const WorkShopConfigInfo& row : workShops->tableList) {
        auto group = groups.begin();
        while (group != groups.end() && group->first != row.FactoryID) ++group;
        if (group == groups.end()) {
            groups.emplace_back(row.FactoryID, std::vector<std::unique_ptr<WorkShop>>{});
            group = groups.end() - 1;
        }
        group->second.push_back(std::make_unique<WorkShop>(row));
    }
    for (auto& [factoryID, list] : groups) {
        const FactoryConfigInfo* row = factories->GetConfigInfoByKey(factoryID);
        factoryDict.push_back(std::make_unique<FactoryInfo>(factoryID, std::move(list), row));
        // The last open factory in this order is the one shown at start-up.
        if (factoryDict.back()->IsUnlock()) chooseFactoryInfo = factoryDict.back().get();
    }
}

void FactoryMgr::LoadBoosts() {
    autoCollectEndTime = GetLong(AutoCollectEndTimeKey, 0);
    speedUpEndTime = GetLong(SpeedUpEndTimeKey, 0);
}

void FactoryMgr::RegisterLevelPools() {
    // The machine models belong to the world; a run without a scene (the
    // model alone: tests, balance tools) has nothing to pool them in.
    if (!engine::Scene::HasCurrent()) return;
    const auto* levels = ConfigManager::GetConfig<WorkLevelSpeed>();
    if (!levels) return;
    auto& pools = BufferPool::NodePoolManager::Instance();
    for (const WorkLevelSpeedInfo& row : levels->tableList)
        if (engine::GameObject* model = engine::Resources::Load(row.luoxuanjiangPrefab)) pools.AddNodePool(row.Type, model);
}

// ---- frame step

void FactoryMgr::OnUpdate() {
    CheckAutoCollect();
    CheckBoostTime();
    for (const auto& factory : factoryDict) factory->OnUpdate();
}

void FactoryMgr::CheckAutoCollect() {
    currentTime += engine::Time::deltaTime;
    if (currentTime < refreshTime) return;
    // However long the frame, one check: no catching up.
    currentTime = 0;
    if (engine::TicksBetween(engine::Clock::Now(), autoCollectEndTime) > 0)
        for (const auto& factory : factoryDict) factory->CollectFactoryGold();
}

void FactoryMgr::CheckBoostTime() {
    const int64_t now = engine::Clock::Now();
    if (now < speedUpEndTime) {
        isSpeed = true;
    } else if (!isSpeed) {
        return;
    }
    if (now >= speedUpEndTime) {
        // Announced once, in the first frame after the speed-up ended.
        isSpeed = false;
        EventManager::Instance().EmitEvent(EventEnum::SpeedUpChange);
    }
}

// ---- factories

void FactoryMgr::LoadFactory() {
    // The machine models are only used by the factory views; without a view
    // builder there is nothing to pool, and their templates are not needed.
    if (FactoryBuilder() && !levelPoolsRegistered_) {
        RegisterLevelPools();
        levelPoolsRegistered_ = true;
    }
    for (const auto& factory : factoryDict) factory->LoadFactory();
}

FactoryInfo* FactoryMgr::GetFactoryInfo(int factoryID) const {
    for (const auto& factory : factoryDict)
        if (factory->FactoryID() == factoryID) return factory.get();
    return nullptr;
}

void FactoryMgr::ChangeChooseFactory(int factoryID) {
    FactoryInfo* factory = GetFactoryInfo(factoryID);
    if (!factory) {
        // Everything that reads the chosen factory expects one.
        ErrLog("no factory to choose, kept the current one: " + std::to_string(factoryID));
        return;
    }
    chooseFactoryInfo = factory;
    EventManager::Instance().EmitEvent(EventEnum::ChangeChooseFactory);
}

int FactoryMgr::GetShowFactoryCount() const {
    int count = 0;
    for (const auto& factory : factoryDict) {
        ++count;
        if (!factory->IsUnlock()) break;
    }
    return count;
}

int FactoryMgr::GetFactoryCount() const {
    int count = 0;
    for (const auto& factory : factoryDict)
        if (factory->IsUnlock()) ++count;
    return count;
}

int FactoryMgr::GetWorkShopCount() const {
    int count = 0;
    for (const auto& factory : factoryDict) count += factory->GetWorkShopCount();
    return count;
}

double FactoryMgr::GetAllWorkSpeed() const {
    double sum = 0;
    for (const auto& factory : factoryDict) sum += factory->GetAllWorkSpeed();
    return sum;
}

double FactoryMgr::GetOfficeGold() {
    double sum = 0;
    for (const auto& factory : factoryDict) sum += factory->GetOfficeGold();
    return sum;
}

void FactoryMgr::CheckOffline() {
    const double gold = GetOfficeGold();
    // The screen pays the amount out; this only offers it.
    if (gold > 0) FormGate::Open("UI/UIOffline", FormArgs{gold});
}

// ---- boosts

float FactoryMgr::GetSpeedBuffValue() const {
    if (!IsSpeedUpRunning()) return 1.0f;
    const General* general = ConfigManager::Instance().general();
    return general ? general->speedUpRatio : 1.0f;
}

bool FactoryMgr::IsAutoCollectRunning() const { return engine::Clock::Now() < autoCollectEndTime; }
bool FactoryMgr::IsSpeedUpRunning() const { return engine::Clock::Now() < speedUpEndTime; }

void FactoryMgr::SetAutoCollectEndTime(int64_t value) {
    autoCollectEndTime = value;
    SetLong(AutoCollectEndTimeKey, autoCollectEndTime);
}

void FactoryMgr::SetSpeedUpEndTime(int64_t value) {
    speedUpEndTime = value;
    SetLong(SpeedUpEndTimeKey, speedUpEndTime);
    if (engine::Clock::Now() < speedUpEndTime) EventManager::Instance().EmitEvent(EventEnum::SpeedUpChange);
}

void FactoryMgr::AddAutoCollectTime(int sec) {
    Log(engine::fmt::Format("添加自动收集时间:{0}", sec));
    SetAutoCollectEndTime(ExtendedEnd(autoCollectEndTime, sec));
    LogEndTime(autoCollectEndTime);
}

void FactoryMgr::AddSpeedUpEndTime(int sec) {
    Log(engine::fmt::Format("添加加速收集时间:{0}", sec));
    SetSpeedUpEndTime(ExtendedEnd(speedUpEndTime, sec));
    LogEndTime(speedUpEndTime);
}

void FactoryMgr::LogEndTime(int64_t ticks) const { Log("结束时间:" + DateTimeText(ticks)); }

// ---- debug

void FactoryMgr::AddWorkGold(int seconds) {
    PlayerManager::Instance().AddGold(std::nearbyint(GetAllWorkSpeed() * seconds), GoldChangeType::Debug);
}

void FactoryMgr::SetMax() {
    for (const auto& factory : factoryDict) factory->SetMax();
}

void FactoryMgr::SetCurrentMax() {
    if (chooseFactoryInfo) chooseFactoryInfo->SetMax();
}

void FactoryMgr::OnDateReset() {
    // The store is empty now, so both boosts read back as ended. Factories
    // keep their state in memory and write it again at their next change.
    LoadBoosts();
}

void FactoryMgr::OnGradeLevelUp(UpgradeInfo* info) {
    if (!info || info->Type() != UpgradeType::PipelineSpeed) return;
    for (const auto& factory : factoryDict) {
        if (factory->FactoryID() != info->FactoryID() || !factory->IsUnlock()) continue;
        for (const auto& workShop : factory->WorkShops())
            if (workShop->IsUnlock()) workShop->RefreshIntervalTime();
    }
}

nlohmann::json FactoryMgr::DumpState() const {
    const int64_t now = engine::Clock::Now();
    auto boost = [now](int64_t end, bool running) {
        return nlohmann::json{
            {"endTime", end},
            {"running", running},
            {"remainingSeconds", running ? static_cast<double>(engine::TicksBetween(now, end)) / engine::kTicksPerSecond : 0.0},
        };
    };
    nlohmann::json factories = nlohmann::json::array();
    for (const auto& factory : factoryDict) factories.push_back(factory->DumpState());
    nlohmann::json state = nlohmann::json::object();
    state["factories"] = factories;
    state["boosts"] = {
        {"autoCollect", boost(autoCollectEndTime, IsAutoCollectRunning())},
        {"speedUp", boost(speedUpEndTime, IsSpeedUpRunning())},
        {"speedFactor", GetSpeedBuffValue()},
    };
    state["chosenFactory"] = chooseFactoryInfo ? nlohmann::json(chooseFactoryInfo->FactoryID()) : nlohmann::json();
    state["rate"] = GetAllWorkSpeed();
    state["now"] = now;
    return state;
}
