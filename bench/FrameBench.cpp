// A headless frame of the real game in Battle while nothing moves (no input,
// no tween, no product in flight) against the model step of the same state.
//
// The game is the launcher's own GameApp on the shipped assets with its save
// in a WAL file, started headless and run until it has settled in Battle (for
// the still frame also until its decorative motion has come to rest: no input
// for Input::quietRestSeconds).
// Each iteration runs a block of game frames and, right after, a block of
// model steps (what the game manager ticks in Battle: EconomyManagers::TickAll
// with the same frame time), timed separately, so both see the same machine.
// BM_HeadlessFrame_BattleProducts does the same after the first workshop is
// opened (a tap on its world button, the unlock popup closed) and its
// products flow to the ship; it adds
//   products          product items in flight on average;
//   ns_per_product    (frame_ns - model_ns) / products: the frame's cost above
//                     the model step per item in flight (the still frame's share included).
// Counters:
//   frame_ns          nanoseconds per game frame;
//   model_ns          nanoseconds per model step;
//   x_model_step      frame_ns / model_ns (the frame's overhead over the model);
//   model_commit_ns   model step plus the store's end-of-frame commit;
//   x_model_commit    frame_ns / model_commit_ns;
//   allocs_per_frame  heap allocations per game frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "AllocationCounter.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "core/LogClass.h"
#include "economy/EconomyManagers.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/Time.h"
#include "flow/GameStateMgr.h"
#include "world/WorldLoader.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr int kBlock = 256;

class BattleGame {
public:
    BattleGame() : dir_(fs::temp_directory_path() / ("gw-frame-bench-" + std::to_string(::getpid()))) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        savedEcho_ = engine::Log::Echo();
        engine::Log::SetEcho(false);
        Options options;
        options.headless = true;
        options.frames = 600;  // ten seconds: loading, the state switches, the main screen's entry
        options.seed = 7;
        options.dataDir = dir_.string();
        options.assetsDir = (fs::path(GW_SOURCE_DIR) / "assets").string();
        WorldLoader::InstallAsDefault();  // as the launcher does: Battle stands in its 3D world
        app_ = std::make_unique<GameApp>(options, std::string(GW_SOURCE_DIR) + "/build/gildworks");
        ok_ = app_->Run() == 0 && !app_->startFailed() && GameStateMgr::Instance().curState == GameState::Battle;
        // A Battle without its world would flatter the frame: make sure it stands.
        const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
        while (ok_ && !WorldStands()) {
            if (SteadyClock::now() > deadline) ok_ = false;
            for (int i = 0; i < 10; ++i) app_->Frame();
        }
        if (!ok_) error_ = "the game did not reach Battle with its world headless";
        LogClass::isShowLog = false;
    }
    ~BattleGame() {
        app_.reset();
        engine::Log::SetEcho(savedEcho_);
        LogClass::isShowLog = true;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BattleGame(const BattleGame&) = delete;
    BattleGame& operator=(const BattleGame&) = delete;

    bool ok() const { return ok_; }
    bool WorldStands() {
        std::istringstream in;
        std::ostringstream out;
        const nlohmann::json reply = Driver(*app_, in, out).Execute("find WorkShop1");
        return reply.value("found", false);
    }
    void Frame() { app_->Frame(); }
    // Plays on until the player has been quiet long enough for the decorative
    // motion (the ship's bob, the spinning machines) to rest: then nothing moves.
    bool SettleQuiet() {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
        while (ok_ && !engine::Input::restingQuiet()) {
            if (SteadyClock::now() > deadline) {
                error_ = "the idle motion did not come to rest";
                return false;
            }
            for (int i = 0; i < 10; ++i) app_->Frame();
        }
        return ok_;
    }
    // Opens the first workshop as a player does and lets its products reach
    // the ship, so a steady stream is in flight.
    bool OpenFirstWorkshop() {
        if (!ok_) return false;
        std::istringstream in;
        std::ostringstream out;
        Driver driver(*app_, in, out);
        auto run = [&](const std::string& line) {
            const nlohmann::json reply = driver.Execute(line);
            if (reply.contains("error")) error_ = line + ": " + reply["error"].get<std::string>();
            return !reply.contains("error");
        };
        // The unlock takes its time (on the system's clock in this run):
        // play on until each button is there.
        const auto deadline = SteadyClock::now() + std::chrono::seconds(60);
        for (const char* tap : {"tap WorkShop1/nd_lock/nd_unlockCost/btn_lock", "tap UILock/btnOK"}) {
            while (!run(tap)) {
                if (SteadyClock::now() > deadline || !run("step 10")) return false;
            }
        }
        if (!run("wait 20")) return false;
        if (WorldLoader::CountProductsInFlight() > 0) return true;
        error_ = "no product in flight";
        return false;
    }
    const std::string& error() const { return error_; }
    // The model's part of a frame, as the game manager runs it in Battle.
    static void ModelStep() {
        engine::Time::deltaTime = engine::Time::fixedStep;
        EconomyManagers::TickAll();
    }

private:
    fs::path dir_;
    std::unique_ptr<GameApp> app_;
    bool savedEcho_ = true;
    bool ok_ = false;
    std::string error_ = "the game did not reach Battle headless";
};

template <class F>
double BlockNs(F&& body) {
    const auto start = SteadyClock::now();
    for (int i = 0; i < kBlock; ++i) {
        body();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::nano>(SteadyClock::now() - start).count();
}

void BM_HeadlessFrame_BattleStill(benchmark::State& state) {
    BattleGame game;
    if (!game.SettleQuiet()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    double frameNs = 0, modelNs = 0, commitNs = 0;
    uint64_t frameAllocations = 0;
    for (auto _ : state) {
        const uint64_t before = gw_bench::Allocations();
        frameNs += BlockNs([&] { game.Frame(); });
        frameAllocations += gw_bench::Allocations() - before;
        modelNs += BlockNs(BattleGame::ModelStep);
        commitNs += BlockNs([] {
            BattleGame::ModelStep();
            engine::PrefStore::Current().Commit();
        });
    }
    const double blocks = static_cast<double>(state.iterations()) * kBlock;
    state.counters["frame_ns"] = frameNs / blocks;
    state.counters["model_ns"] = modelNs / blocks;
    state.counters["model_commit_ns"] = commitNs / blocks;
    if (modelNs > 0) state.counters["x_model_step"] = frameNs / modelNs;
    if (commitNs > 0) state.counters["x_model_commit"] = frameNs / commitNs;
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / blocks;
}
BENCHMARK(BM_HeadlessFrame_BattleStill)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrame_BattleProducts(benchmark::State& state) {
    BattleGame game;
    if (!game.OpenFirstWorkshop()) {
        state.SkipWithError(("the first workshop did not open with products flowing: " + game.error()).c_str());
        return;
    }
    double frameNs = 0, modelNs = 0, products = 0;
    uint64_t frameAllocations = 0;
    for (auto _ : state) {
        const uint64_t before = gw_bench::Allocations();
        frameNs += BlockNs([&] { game.Frame(); });
        frameAllocations += gw_bench::Allocations() - before;
        modelNs += BlockNs(BattleGame::ModelStep);
        products += WorldLoader::CountProductsInFlight() * static_cast<double>(kBlock);  // sampled, untimed
    }
    const double blocks = static_cast<double>(state.iterations()) * kBlock;
    state.counters["frame_ns"] = frameNs / blocks;
    state.counters["model_ns"] = modelNs / blocks;
    state.counters["products"] = products / blocks;
    if (modelNs > 0) state.counters["x_model_step"] = frameNs / modelNs;
    if (products > 0) state.counters["ns_per_product"] = (frameNs - modelNs) / products;
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / blocks;
}
BENCHMARK(BM_HeadlessFrame_BattleProducts)->Unit(benchmark::kMicrosecond);

}  // namespace
