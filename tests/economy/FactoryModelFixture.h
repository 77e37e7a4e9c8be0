#pragma once
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/FactoryConfig.h"
#include "core/UpgradeConfig.h"
#include "core/WorkShopConfig.h"
#include "core/LocalSave.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "core/FormGate.h"

// Records bus events as short texts: "WorkShopUnlock(2)", "GetGold(-480)",
// "CreateItem(1,34.0000009536743)", "GoldChange".
class EventLog {
public:
    // Subscribes to every event the wallet, the workshops, the factories and
    // the factory manager emit, each with its payload kind.
    void WatchEconomy() {
        for (EventEnum e : {EventEnum::GoldChange, EventEnum::DiamondChange, EventEnum::WorkShopRecycleGold,
                            EventEnum::ChangeChooseFactory, EventEnum::SpeedUpChange})
            Watch(e);
        for (EventEnum e : {EventEnum::WorkShopWaitUnlock, EventEnum::WorkShopUnlock, EventEnum::WorkShopReset,
                            EventEnum::WorkShopLevelUp, EventEnum::WorkShopStageUp, EventEnum::WorkShopGetGold,
                            EventEnum::FactoryUnlock, EventEnum::FactoryWaitUnlock, EventEnum::FactoryResetUp})
            WatchInt(e);
        auto& bus = EventManager::Instance();
        bus.RegisterEvent<double>(EventEnum::GetGold, EventManager::MakeHandler<double>(this, Key(EventEnum::GetGold),
            [this](const double& v) { seen.push_back("GetGold(" + engine::fmt::General(v) + ")"); }));
        bus.RegisterEvent<std::vector<double>>(
            EventEnum::CreateItem,
            EventManager::MakeHandler<std::vector<double>>(this, Key(EventEnum::CreateItem), [this](const std::vector<double>& v) {
                std::string text = "CreateItem(";
                for (size_t i = 0; i < v.size(); ++i) text += (i ? "," : "") + engine::fmt::General(v[i]);
                seen.push_back(text + ")");
            }));
    }

    // Only the events whose text starts with `prefix`.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& s : seen)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& s : seen) n += s == text;
        return n;
    }
    void Clear() { seen.clear(); }

    std::vector<std::string> seen;

private:
    static uintptr_t Key(EventEnum e) { return static_cast<uintptr_t>(e); }
    void Watch(EventEnum e) {
        EventManager::Instance().RegisterEvent(
            e, EventManager::MakeHandler<void>(this, Key(e), [this, e] { seen.emplace_back(EventName(e)); }));
    }
    void WatchInt(EventEnum e) {
        EventManager::Instance().RegisterEvent<int>(
            e, EventManager::MakeHandler<int>(this, Key(e), [this, e](const int& v) {
                seen.push_back(std::string(EventName(e)) + "(" + std::to_string(v) + ")");
            }));
    }
};

struct ShownForm {
    std::string path;
    FormArgs args;
    // The text of a toast, or the amount of the offline screen.
    std::string Text() const { return args.empty() ? "" : std::any_cast<std::string>(args[0]); }
    double Amount() const { return args.empty() ? 0 : std::any_cast<double>(args[0]); }
};

// The economy on its own: fixture tables, an in-memory store, a wall clock
// the test moves and frame time the test sets. Every test starts with fresh
// singletons; Restart() ends the game and starts it again on the same store.
class FactoryModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        savedEcho_ = engine::Log::Echo();
        engine::Log::SetEcho(false);
        LogClass::isShowLog = true;
        SingletonRegistry::ResetAll();
        engine::Clock::Use(&clock);
        engine::PrefStore::Use(&store);
        engine::Resources::SetRoot(GW_FIXTURES_DIR);
        engine::Time::deltaTime = 0;
        FormGate::SetOpener([this](const std::string& path, const FormArgs& args) { forms.push_back({path, args}); });
        LoadTables();
    }

    void TearDown() override {
        SingletonRegistry::ResetAll();
        FormGate::SetOpener(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Clock::Use(nullptr);
        engine::Resources::SetRoot(savedRoot_);
        engine::Log::SetEcho(savedEcho_);
        engine::Time::deltaTime = 0;
    }

    // The fixture tables hold one factory with three workshops; these tests
    // need the full numbering, so the tables are completed in memory:
    // factories 1-3 (unlock waits 0, 30, 60 min), workshops 1-10 of factory 1,
    // 11-13 of factory 2, 21-22 of factory 3, and the research rows every
    // workshop reads. A row already in the fixture is kept as it is.
    static void LoadTables() {
        ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError();
        auto& factories = ConfigManager::GetConfig<FactoryConfig>()->tableList;
        for (auto [id, wait] : {std::pair{2, 30}, std::pair{3, 60}}) {
            bool present = false;
            for (const auto& r : factories) present = present || r.ID == id;
            if (present) continue;
            FactoryConfigInfo row;
            row.ID = id;
            row.UnlockTime = wait;
            row.Prefab = "World/Factory" + std::to_string(id);
            factories.push_back(row);
        }
        struct ShopRow {
            int id, factory;
            double grindRate;
            int unlockMinutes;
        };
        const ShopRow shops[] = {{4, 1, 8640, 10},        {5, 1, 103680, 15},     {6, 1, 1244160, 20},
                              {7, 1, 14929920, 30},    {8, 1, 179159040, 45},  {9, 1, 2149908480, 60},
                              {10, 1, 25798901760, 90}, {11, 2, 5, 2},          {12, 2, 75, 5},
                              {13, 2, 900, 10},        {21, 3, 6, 3},          {22, 3, 90, 6}};
        auto& workShops = ConfigManager::GetConfig<WorkShopConfig>()->tableList;
        for (const ShopRow& s : shops) {
            bool present = false;
            for (const auto& r : workShops) present = present || r.ID == s.id;
            if (present) continue;
            WorkShopConfigInfo row;
            row.ID = s.id;
            row.FactoryID = s.factory;
            row.GrindRate = s.grindRate;
            row.UnlockTime = s.unlockMinutes;
            row.FinishPrefab = "World/Product" + std::to_string(s.id);
            workShops.push_back(row);
        }
        struct Research {
            UpgradeType type;
            float profit;
        };
        auto& research = ConfigManager::GetConfig<UpgradeConfig>()->tableList;
        for (int factory : {1, 2, 3}) {
            for (Research r : {Research{UpgradeType::ProductPrize, 0.1f}, Research{UpgradeType::PipelineSpeed, 0.03f},
                               Research{UpgradeType::EfficientProduction, 0.2f}}) {
                bool present = false;
                for (const auto& row : research) present = present || (row.ResearchType == r.type && row.FactoryID == factory);
                if (present) continue;
                UpgradeConfigInfo row;
                row.ResearchType = r.type;
                row.FactoryID = factory;
                row.Grades = UpGrades::Common;
                row.MaxLevel = 10;
                row.Rate = 1.5f;
                row.Profit = r.profit;
                row.InitCost = 500;
                research.push_back(row);
            }
        }
    }

    // The managers this model needs, in the start-up order of the game.
    void StartGame() {
        PlayerManager::Instance().Init();
        FactoryMgr::Instance().Init();
        AchievementMgr::Instance().Init();
        UpgradeMgr::Instance().Init();
    }

    // The process ends and starts again: nothing survives but the store.
    void Restart() {
        SingletonRegistry::ResetAll();
        LoadTables();
        forms.clear();
        StartGame();
    }

    // One frame of `seconds` game time.
    void Frame(float seconds) {
        engine::Time::deltaTime = seconds;
        FactoryMgr::Instance().OnUpdate();
    }
    // Frames of `step` until `seconds` of game time have passed.
    void Play(float seconds, float step = 0.1f) {
        for (float t = 0; t < seconds; t += step) Frame(step);
    }

    int64_t Now() const { return clock.NowTicks(); }
    static int64_t Ticks(double seconds) { return static_cast<int64_t>(seconds * engine::kTicksPerSecond); }

    static PlayerManager& Wallet() { return PlayerManager::Instance(); }
    static FactoryMgr& Mgr() { return FactoryMgr::Instance(); }
    static FactoryInfo& Factory(int id) {
        FactoryInfo* f = FactoryMgr::Instance().GetFactoryInfo(id);
        if (!f) throw std::runtime_error("no factory " + std::to_string(id));
        return *f;
    }
    static WorkShop& Shop(int id) {
        for (const auto& f : FactoryMgr::Instance().Factories())
            if (WorkShop* w = f->GetWorkShop(id)) return *w;
        throw std::runtime_error("no workshop " + std::to_string(id));
    }

    static std::string Stored(const std::string& key) { return LocalSave::GetString(key, "<absent>"); }
    static void StoreInt(const std::string& key, int v) { LocalSave::SetInt(key, v); }
    static void StoreText(const std::string& key, const std::string& v) { LocalSave::SetString(key, v); }

    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (const auto& f : forms)
            if (f.path == "UI/UIMessage") out.push_back(f.Text());
        return out;
    }

    engine::ManualClock clock;
    engine::PrefStore store;
    std::vector<ShownForm> forms;

private:
    std::filesystem::path savedRoot_;
    bool savedEcho_ = true;
};
