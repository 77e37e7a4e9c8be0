/*
 * Gives each world test a fresh game that runs without a window, a real clock or real services.
 * SetUp clears the global state and installs the fixture's own store, clock, ads and audio;
 * StartWorld then loads the tables, starts the managers, applies the saved state and builds the
 * views, in that order. From there on Frames moves model and scene together, and the lookup
 * helpers reach workshops, rows and factory views by id. TearDown takes everything out again,
 * because the global services hold pointers to members of the fixture.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "core/ConfigManager.h"
#include "core/FormGate.h"
#include "core/NodePoolManager.h"
#include "core/Singleton.h"
#include "economy/EconomyManagers.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "world/BaseFactoryComponent.h"
#include "world/CameraMove.h"
#include "world/WorkShopComponent.h"
#include "world/WorldLoader.h"

// The game's own tables and world templates in a headless scene: the model
// started as at start-up, the three factory views built, a manual wall clock,
// an in-memory store and the scripted ad service.
class WorldTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        // First of all, so that no manager from an earlier test survives into this one.
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
        engine::Input::Reset();
        // A fixed seed gives the same random sequence in each run.
        engine::Random::Seed(11);
        engine::Resources::SetRoot(std::string(GW_SOURCE_DIR) + "/assets");
        engine::PrefStore::Use(&store);
        engine::Clock::Use(&clock);
        engine::AdService::Use(&ads);
        engine::AudioDevice::Use(&audio);
        // The function captures the fixture, so TearDown must remove it before the fixture goes
        // away.
        FormGate::SetOpener([this](const std::string& path, const FormArgs&) { forms.push_back(path); });
        BaseMonBehaviour::gamePaused = false;
        scene = std::make_unique<engine::Scene>();
    }

    void TearDown() override {
        // The scene goes first, while the services its components may use on destruction are still
        // installed.
        scene.reset();
        FormGate::SetOpener(nullptr);
        engine::AudioDevice::Use(nullptr);
        engine::AdService::Use(nullptr);
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Input::Reset();
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
    }

    // Tables, managers and the world, then the first frames. `before` runs
    // after the managers started and before the views are built (a saved game).
    template <class Before>
    void StartWorld(Before before) {
        scene->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        // The managers start from the tables, so a failed load ends the start here.
        ASSERT_TRUE(ConfigManager::Instance().LoadConfig());
        EconomyManagers::InitAll();
        before();
        // The pool for floating texts is filled before the views are built.
        BufferPool::NodePoolManager::Instance().AddNodePool(
            PoolType::TextAnimation, engine::Resources::Load(WorldLoader::kFloatingText));
        WorldLoader::Install();
        FactoryMgr::Instance().LoadFactory();
        Frames(2);
    }
    void StartWorld() {
        StartWorld([] {});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The economy ticks before the scene, so the views of a frame see the model state of
            // that same frame. Without a FactoryMgr only the scene moves.
            if (FactoryMgr::HasInstance()) EconomyManagers::TickAll();
            scene->Frame(kStep);
        }
    }
    // Adding 0.5 rounds to the nearest frame, so 2.9 s gives 174 frames even if the division falls
    // just below that.
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

    static FactoryMgr& Mgr() { return FactoryMgr::Instance(); }
    // Asks each factory in turn. An unknown id throws, so callers get a reference and need no null
    // check.
    static WorkShop& Shop(int id) {
        for (const auto& f : Mgr().Factories())
            if (WorkShop* w = f->GetWorkShop(id)) return *w;
        throw std::runtime_error("no workshop " + std::to_string(id));
    }
    engine::GameObject* Find(const std::string& path) const { return scene->Find(path); }
    WorkShopComponent* Row(int id) const {
        // Ten workshops per factory: ids 1 to 10 give 1, 11 gives 2 and 23 gives 3. A row that is
        // not in the scene yields null.
        const int factory = (id - 1) / 10 + 1;
        engine::GameObject* g = scene->Find("World/Factory" + std::to_string(factory) + "/lineParent/WorkShop" +
                                            std::to_string(id));
        return g ? g->GetComponent<WorkShopComponent>() : nullptr;
    }
    BaseFactoryComponent* FactoryView(int id) const {
        engine::GameObject* g = scene->Find("World/Factory" + std::to_string(id));
        return g ? g->GetComponent<BaseFactoryComponent>() : nullptr;
    }
    static CameraMove& Camera() { return CameraMove::Instance(); }
    static bool Approx(engine::Vec3 a, engine::Vec3 b) { return (a - b).Magnitude() < 1e-3f; }
    // Opens workshops `first` ... `last` of the model at once (a saved game).
    static void Open(int first, int last) {
        // Both ends are included, and an id that no factory has throws from Shop.
        for (int id = first; id <= last; ++id) Shop(id).SetIsUnlock(true);
    }

    // Declared before the scene and so destroyed after it, as members go in reverse order.
    engine::PrefStore store;
    engine::ManualClock clock;
    engine::ScriptedAdService ads;
    engine::NullAudioDevice audio;
    engine::LogCapture log;
    std::vector<std::string> forms;
    std::unique_ptr<engine::Scene> scene;
};
