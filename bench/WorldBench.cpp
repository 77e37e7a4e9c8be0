// A headless frame of the whole world against the model's step alone, in the
// same frames: factory 1 open with all ten workshops producing on spread
// levels, products in flight along the pipes, floating texts, the ship, the
// camera and the idle machines. Both are timed inside one loop (model step,
// then the scene's frame), so the ratio compares like with like on the same
// state. Reports
//   x_model_step      world frame (model step + scene frame) over the model step alone;
//   model_step_ns     the model step's own time per frame;
//   allocs_per_frame  heap allocations per world frame once the pools are warm;
//   products          product items in flight on average.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "AllocationCounter.h"
#include "core/ConfigManager.h"
#include "core/LogClass.h"
#include "core/NodePoolManager.h"
#include "core/Singleton.h"
#include "economy/EconomyManagers.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "world/WorldLoader.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

class WorldGame {
public:
    WorldGame() {
        SingletonRegistry::ResetAll();
        engine::Log::SetEcho(false);
        LogClass::isShowLog = false;
        engine::Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
        engine::PrefStore::Use(&store_);
        engine::Clock::Use(&clock_);
        engine::Time::Reset();
        scene_ = std::make_unique<engine::Scene>();
        scene_->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        ok_ = ConfigManager::Instance().LoadConfig();
        if (!ok_) return;
        EconomyManagers::InitAll();
        for (const auto& workShop : FactoryMgr::Instance().GetFactoryInfo(1)->WorkShops()) {
            workShop->SetIsUnlock(true);
            workShop->SetLevel(1 + (workShop->ID() * 7) % WorkShop::maxLevel);
        }
        BufferPool::NodePoolManager::Instance().AddNodePool(PoolType::TextAnimation,
                                                            engine::Resources::Load(WorldLoader::kFloatingText));
        WorldLoader::Install();
        FactoryMgr::Instance().LoadFactory();
        ok_ = scene_->Find("World/Factory1") != nullptr;
    }
    ~WorldGame() {
        scene_.reset();
        SingletonRegistry::ResetAll();
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Time::Reset();
    }
    bool ok() const { return ok_; }

    // One frame as the game runs it, timing the model's part on its own.
    void Frame(double& modelNs, double& worldNs) {
        const auto t0 = SteadyClock::now();
        EconomyManagers::TickAll();
        const auto t1 = SteadyClock::now();
        scene_->Frame(kFrame);
        const auto t2 = SteadyClock::now();
        modelNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        worldNs += std::chrono::duration<double, std::nano>(t2 - t0).count();
        PlayerManager::Instance().SetGold(0);  // nobody collects: keep the wallet from growing without end
    }

private:
    engine::PrefStore store_;
    engine::ManualClock clock_;
    std::unique_ptr<engine::Scene> scene_;
    bool ok_ = false;
};

void BM_WorldFrame(benchmark::State& state) {
    WorldGame game;
    if (!game.ok()) {
        state.SkipWithError("the world could not be built");
        return;
    }
    double modelNs = 0, worldNs = 0;
    // Warm the pools: long enough for every workshop's products to reach the ship.
    for (int i = 0; i < 60 * 30; ++i) game.Frame(modelNs, worldNs);
    modelNs = worldNs = 0;
    long frames = 0;
    double products = 0;
    const uint64_t allocationsBefore = gw_bench::Allocations();
    for (auto _ : state) {
        game.Frame(modelNs, worldNs);
        products += WorldLoader::CountProductsInFlight();
        ++frames;
    }
    const uint64_t allocations = gw_bench::Allocations() - allocationsBefore;
    if (frames == 0 || modelNs <= 0) return;
    state.counters["x_model_step"] = worldNs / modelNs;
    state.counters["model_step_ns"] = modelNs / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["products"] = products / static_cast<double>(frames);
}
BENCHMARK(BM_WorldFrame)->Iterations(6000);

}  // namespace
