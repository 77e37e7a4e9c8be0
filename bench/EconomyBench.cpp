// The economy's per-frame step: what the game manager ticks every frame of
// play (factory manager with its factories and workshops, gifts, the flying
// reward timer, the loop task) on the shipped tables, with every factory open,
// all thirty workshops producing and both boosts running.
//
// The baseline is a bare loop over plain structs doing the same per-workshop
// arithmetic: waiting-unlock check, cycle timer, the rate formula and the
// rounded credit at the end of a cycle, a cycle count per factory, the
// once-a-second collection and the boost check. Two cases:
//   full   frames of 1/60 s: cycles end and gold is collected as in play;
//   quiet  frames of 0 s: every check runs, no cycle ends (the step's overhead).
// Each model benchmark reports
//   x_bare_loop       its time per frame over the bare loop's, measured right after it;
//   allocs_per_frame  heap allocations per frame (AllocationCounter.cpp);
//   cycles_per_frame  production cycles completed per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/LogClass.h"
#include "core/Singleton.h"
#include "core/WorkLevelSpeed.h"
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
#include "engine/Resources.h"
#include "engine/Time.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr float kFullFrame = 1.0f / 60.0f;
constexpr float kQuietFrame = 0.0f;
constexpr int kBoostSeconds = 100'000'000;  // longer than any run

// Spread over the levels so that the cycles do not all end in one frame.
int SpreadLevel(int id) { return 1 + (id * 7) % WorkShop::maxLevel; }

// The whole model on the shipped tables, in play.
class EconomyGame {
public:
    // `fileStore`: the save in a WAL file in the temporary folder, as the
    // game keeps it, instead of an in-memory store.
    explicit EconomyGame(bool fileStore = false) {
        if (fileStore) {
            storePath_ = (std::filesystem::temp_directory_path() /
                          ("gw-economy-bench-" + std::to_string(::getpid()) + ".db"))
                             .string();
            RemoveStoreFiles();
            store_ = std::make_unique<engine::PrefStore>(storePath_);
        } else {
            store_ = std::make_unique<engine::PrefStore>();
        }
        SingletonRegistry::ResetAll();
        savedRoot_ = engine::Resources::Root();
        savedEcho_ = engine::Log::Echo();
        engine::Log::SetEcho(false);
        LogClass::isShowLog = false;
        engine::Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
        engine::PrefStore::Use(store_.get());
        engine::Clock::Use(&clock_);
        engine::Time::Reset();
        ok_ = ConfigManager::Instance().LoadConfig();
        if (!ok_) return;
        EconomyManagers::InitAll();

        FactoryMgr& factories = FactoryMgr::Instance();
        factories.SetMax();
        for (const auto& factory : factories.Factories())
            for (const auto& workShop : factory->WorkShops()) workShop->SetLevel(SpreadLevel(workShop->ID()));
        factories.AddAutoCollectTime(kBoostSeconds);
        factories.AddSpeedUpEndTime(kBoostSeconds);
        // Ten seconds of play: every workshop has cycled and stands somewhere
        // in its next cycle, the gift queue is full, the flying reward is out.
        for (int i = 0; i < 600; ++i) Frame(kFullFrame);
    }
    ~EconomyGame() {
        SingletonRegistry::ResetAll();
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Resources::SetRoot(savedRoot_);
        engine::Log::SetEcho(savedEcho_);
        LogClass::isShowLog = true;
        engine::Time::Reset();
        store_.reset();
        RemoveStoreFiles();
    }
    EconomyGame(const EconomyGame&) = delete;
    EconomyGame& operator=(const EconomyGame&) = delete;

    bool ok() const { return ok_; }

    // One frame of play as the game manager ticks it.
    void Frame(float seconds) {
        engine::Time::deltaTime = seconds;
        clock_.AdvanceSeconds(seconds);
        EconomyManagers::TickAll();
    }

private:
    void RemoveStoreFiles() const {
        if (storePath_.empty()) return;
        std::error_code ec;
        for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(storePath_ + side, ec);
    }

    std::string storePath_;
    std::unique_ptr<engine::PrefStore> store_;
    engine::ManualClock clock_;
    std::filesystem::path savedRoot_;
    bool savedEcho_ = true;
    bool ok_ = false;
};

// ---- the bare loop

struct BareShop {
    int valueID = 0;
    int position = 0;
    int level = 1;
    int stage = 0;
    bool unlocked = true;
    bool waiting = false;
    int64_t endUnlockTime = 0;
    float interval = 0;
    float elapsed = 0;
    double gold = 0;
};

struct BareFactory {
    bool open = true;
    int produced = 0;  // cycles, for the achievements
    float ratio = 1;   // achievement factor
    float prize = 0;   // research additions
    float efficient = 0;
    std::vector<BareShop> shops;
};

struct BareGame {
    std::vector<BareFactory> factories;
    std::array<float, WorkShop::maxLevel + 1> speed{};
    double wallet = 0;
    int64_t now = 0;
    float collectTimer = 0;
    int64_t autoCollectEnd = 0;
    int64_t speedUpEnd = 0;
    bool speeding = false;
    int speedEvents = 0;
    float speedUpRatio = 1;
    float giftTimer = 0, goldProductTimer = 0, flyTimer = 0, playTimer = 0;
    long cycles = 0;
};

// The same state as EconomyGame, copied from the tables.
BareGame MakeBareGame() {
    BareGame game;
    const General& general = *ConfigManager::Instance().general();
    for (const WorkLevelSpeedInfo& row : ConfigManager::GetConfig<WorkLevelSpeed>()->tableList)
        if (row.Level >= 1 && row.Level <= WorkShop::maxLevel) game.speed[static_cast<size_t>(row.Level)] = row.Speed;
    game.speedUpRatio = general.speedUpRatio;
    game.autoCollectEnd = game.speedUpEnd = static_cast<int64_t>(kBoostSeconds) * engine::kTicksPerSecond;
    for (int f = 1; f <= 3; ++f) {
        BareFactory factory;
        for (int p = 1; p <= 10; ++p) {
            BareShop shop;
            shop.valueID = 10 * (f - 1) + p;
            shop.position = p;
            shop.level = SpreadLevel(shop.valueID);
            shop.interval = general.minWaitTime + general.everyReduceTime * WorkShop::maxLevel -
                            general.everyReduceTime * static_cast<float>(shop.level);
            shop.elapsed = shop.interval * static_cast<float>(p) / 11.0f;
            factory.shops.push_back(shop);
        }
        game.factories.push_back(factory);
    }
    return game;
}

void BareFrame(BareGame& g, float dt) {
    g.now += static_cast<int64_t>(static_cast<double>(dt) * engine::kTicksPerSecond);
    g.collectTimer += dt;
    if (g.collectTimer >= 1.0f) {
        g.collectTimer = 0;
        if (g.autoCollectEnd - g.now > 0)
            for (BareFactory& f : g.factories)
                for (BareShop& s : f.shops) {
                    g.wallet += s.gold;
                    s.gold = 0;
                }
    }
    if (g.now < g.speedUpEnd) {
        g.speeding = true;
    } else if (g.speeding) {
        g.speeding = false;
        ++g.speedEvents;
    }
    const float boost = g.now < g.speedUpEnd ? g.speedUpRatio : 1.0f;
    for (BareFactory& f : g.factories) {
        if (!f.open) continue;
        for (BareShop& s : f.shops) {
            if (s.waiting && s.endUnlockTime - g.now <= 0) {
                s.unlocked = true;
                s.waiting = false;
            }
            if (!s.unlocked) continue;
            s.elapsed += dt;
            if (s.elapsed <= s.interval) continue;
            ++f.produced;
            const float levelGain = 10.0f + 7.0f * static_cast<float>(s.level - 1);
            const float efficient = s.position <= 3 ? 1.0f + f.efficient : 1.0f;
            double rate = std::pow(10.0, s.valueID - 1);
            rate *= levelGain;
            rate *= g.speed[static_cast<size_t>(s.level)];
            rate *= f.ratio;
            rate *= s.stage + 1;
            rate *= 1.0f + f.prize;
            rate *= efficient;
            rate *= boost;
            s.gold += std::nearbyint(rate * s.interval);
            s.elapsed = 0;
            ++g.cycles;
        }
    }
    // The gift, flying-reward and play-time timers.
    g.giftTimer += dt;
    g.goldProductTimer += dt;
    g.flyTimer += dt;
    g.playTimer += dt;
}

// Nanoseconds per bare frame of `dt` over `frames` frames (after a warm-up
// of as many).
double BareNanosecondsPerFrame(float dt, long frames) {
    BareGame game = MakeBareGame();
    for (long i = 0; i < frames; ++i) BareFrame(game, dt);
    const auto start = SteadyClock::now();
    for (long i = 0; i < frames; ++i) {
        BareFrame(game, dt);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = SteadyClock::now() - start;
    benchmark::DoNotOptimize(game.wallet);
    return elapsed.count() / static_cast<double>(frames);
}

// `commit`: also end the store's transaction every frame, as the game's frame
// does, on a WAL file as the game keeps its save, so the figure includes
// writing the keys that changed. The model and the commit are then timed
// apart: x_bare_loop compares the model part with the bare loop (which
// writes nothing), commit_ns is what the file adds per frame (StoreBench
// compares a commit with raw SQLite doing the same writes).
void ModelFrames(benchmark::State& state, float dt, bool commit = false) {
    EconomyGame game(commit);
    if (!game.ok()) {
        state.SkipWithError("the tables under assets/Config do not load");
        return;
    }
    long cycles = 0;
    auto& bus = EventManager::Instance();
    bus.RegisterEvent<std::vector<double>>(
        EventEnum::CreateItem,
        EventManager::MakeHandler<std::vector<double>>(&cycles, 1, [&cycles](const std::vector<double>&) { ++cycles; }));
    const uint64_t allocationsBefore = gw_bench::Allocations();
    std::chrono::duration<double, std::nano> elapsed{}, committing{};
    if (commit) {
        for (auto _ : state) {
            const auto t0 = SteadyClock::now();
            game.Frame(dt);
            benchmark::ClobberMemory();
            const auto t1 = SteadyClock::now();
            engine::PrefStore::Current().Commit();
            committing += SteadyClock::now() - t1;
            elapsed += t1 - t0;
        }
    } else {
        const auto start = SteadyClock::now();
        for (auto _ : state) {
            game.Frame(dt);
            benchmark::ClobberMemory();
        }
        elapsed = SteadyClock::now() - start;
    }
    const auto frames = static_cast<double>(state.iterations());
    if (commit) {
        state.counters["model_ns"] = elapsed.count() / frames;
        state.counters["commit_ns"] = committing.count() / frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(gw_bench::Allocations() - allocationsBefore) / frames;
    state.counters["cycles_per_frame"] = static_cast<double>(cycles) / frames;
    // The baseline right after, on the same tables and the same machine
    // weather; at least a million frames, so that its clock reads are long.
    const double bareNs = BareNanosecondsPerFrame(dt, std::max<long>(state.iterations(), 1'000'000));
    if (bareNs > 0) state.counters["x_bare_loop"] = elapsed.count() / frames / bareNs;
}

void BareFrames(benchmark::State& state, float dt) {
    EconomyGame tables;
    BareGame game = MakeBareGame();
    const long cyclesBefore = game.cycles;
    for (auto _ : state) {
        BareFrame(game, dt);
        benchmark::ClobberMemory();
    }
    state.counters["cycles_per_frame"] =
        static_cast<double>(game.cycles - cyclesBefore) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(game.wallet);
}

void BM_EconomyFrame_Full(benchmark::State& state) { ModelFrames(state, kFullFrame); }
BENCHMARK(BM_EconomyFrame_Full);

void BM_EconomyFrame_FullWithCommit(benchmark::State& state) { ModelFrames(state, kFullFrame, true); }
BENCHMARK(BM_EconomyFrame_FullWithCommit);

void BM_EconomyFrame_Quiet(benchmark::State& state) { ModelFrames(state, kQuietFrame); }
BENCHMARK(BM_EconomyFrame_Quiet);

void BM_Baseline_BareFrame_Full(benchmark::State& state) { BareFrames(state, kFullFrame); }
BENCHMARK(BM_Baseline_BareFrame_Full);

void BM_Baseline_BareFrame_Quiet(benchmark::State& state) { BareFrames(state, kQuietFrame); }
BENCHMARK(BM_Baseline_BareFrame_Quiet);

}  // namespace
