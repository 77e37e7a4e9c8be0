#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/AchievementConfig.h"
#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/FactoryConfig.h"
#include "core/Singleton.h"
#include "core/UpgradeConfig.h"
#include "core/WorkShopConfig.h"
#include "economy/EconomyManagers.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FlyGoldMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/StoreManager.h"
#include "economy/TaskManager.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace rewards_test {

// A game model on the fixture tables: manual wall clock, in-memory store,
// every singleton dropped between tests. Tables may be edited in memory
// before StartGame(); a restart keeps the store and reloads the tables.
class RewardsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SingletonRegistry::ResetAll();
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(GW_FIXTURES_DIR);
        engine::PrefStore::Use(&store_);
        engine::Clock::Use(&clock_);
        engine::Log::SetEcho(false);
        engine::Time::Reset();
        engine::Random::Seed(20240601);
        LoadTables();
    }
    void TearDown() override {
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
        engine::Log::SetEcho(true);
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Resources::SetRoot(savedRoot_);
    }

    static void LoadTables() { ASSERT_TRUE(ConfigManager::Instance().LoadConfig()) << ConfigManager::Instance().LastError(); }

    // The managers in start-up order.
    static void StartGame() { EconomyManagers::InitAll(); }

    // The process ends and starts again on the same store (and the same
    // edited tables).
    void Restart() {
        SingletonRegistry::ResetAll();
        LoadTables();
        for (const auto& edit : edits_) edit();
        StartGame();
    }

    // Edits the loaded tables now and after every restart.
    void EditTables(std::function<void()> edit) {
        edit();
        edits_.push_back(std::move(edit));
    }

    // ---- table edits (before StartGame)

    // A second factory with three workshops (ids 11 to 13), open or not.
    static void AddSecondFactory() {
        auto* factories = ConfigManager::GetConfig<FactoryConfig>();
        FactoryConfigInfo factory = factories->tableList.front();
        factory.ID = 2;
        factories->tableList.push_back(factory);
        auto* workShops = ConfigManager::GetConfig<WorkShopConfig>();
        const std::vector<WorkShopConfigInfo> first = workShops->tableList;
        for (WorkShopConfigInfo row : first) {
            row.ID += 10;
            row.FactoryID = 2;
            workShops->tableList.push_back(row);
        }
    }
    static UpgradeConfigInfo& AddResearch(UpgradeType type, int factoryID, UpGrades grade, float rate, double initCost,
                                          float profit) {
        UpgradeConfigInfo row;
        row.ResearchType = type;
        row.FactoryID = factoryID;
        row.Grades = grade;
        row.Rate = rate;
        row.InitCost = initCost;
        row.Profit = profit;
        row.MaxLevel = 10;
        auto& list = ConfigManager::GetConfig<UpgradeConfig>()->tableList;
        list.push_back(row);
        return list.back();
    }
    static UpgradeConfigInfo* ResearchRow(UpgradeType type, int factoryID) {
        for (auto& row : ConfigManager::GetConfig<UpgradeConfig>()->tableList)
            if (row.ResearchType == type && row.FactoryID == factoryID) return &row;
        return nullptr;
    }
    // The accessors below throw when start-up left the object missing (tables
    // that did not load, say): the test fails with the reason instead of the
    // whole binary crashing on a null.
    static General& Settings() { return Required(ConfigManager::Instance().general(), "the General table"); }

    // ---- model shortcuts (after StartGame)

    static FactoryInfo& Factory(int id) {
        return Required(FactoryMgr::Instance().GetFactoryInfo(id), "factory " + std::to_string(id));
    }
    static WorkShop& Shop(int factoryID, int position) {
        const auto& shops = Factory(factoryID).WorkShops();
        const std::string what = "workshop " + std::to_string(position) + " of factory " + std::to_string(factoryID);
        if (position < 1 || static_cast<std::size_t>(position) > shops.size()) throw std::runtime_error("no " + what);
        return Required(shops[static_cast<std::size_t>(position - 1)].get(), what);
    }
    template <class T>
    static T& Required(T* object, const std::string& what) {
        if (!object) throw std::runtime_error("no " + what + " (did start-up fail?)");
        return *object;
    }
    static void Frame(float dt) { engine::Time::deltaTime = dt; }

    // Counts the emissions of one event with no payload while alive.
    class EventCounter {
    public:
        explicit EventCounter(EventEnum e) : e_(e) {
            EventManager::Instance().RegisterEvent(e_, EventManager::MakeHandler(this, 0, [this] { ++count; }));
        }
        ~EventCounter() { EventManager::Instance().UnRegisterEvent(e_, HandlerId::Of(this, uintptr_t{0})); }
        EventCounter(const EventCounter&) = delete;
        EventCounter& operator=(const EventCounter&) = delete;
        int count = 0;

    private:
        EventEnum e_;
    };

    // Records the payloads of one event while alive.
    template <class T>
    class PayloadRecorder {
    public:
        explicit PayloadRecorder(EventEnum e) : e_(e) {
            EventManager::Instance().RegisterEvent<T>(
                e_, EventManager::MakeHandler<T>(this, 0, [this](const T& v) { values.push_back(v); }));
        }
        ~PayloadRecorder() { EventManager::Instance().UnRegisterEvent<T>(e_, HandlerId::Of(this, uintptr_t{0})); }
        PayloadRecorder(const PayloadRecorder&) = delete;
        PayloadRecorder& operator=(const PayloadRecorder&) = delete;
        std::vector<T> values;

    private:
        EventEnum e_;
    };

    engine::PrefStore store_;
    engine::ManualClock clock_;

private:
    std::filesystem::path savedRoot_;
    std::vector<std::function<void()>> edits_;
};

}  // namespace rewards_test
