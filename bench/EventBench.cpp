// Emitting on the bus walks a snapshot of the handler list; the snapshot is a
// shared copy-on-write list, so steady-state emission must allocate nothing.
// The baseline calls the same handlers through a plain vector of
// std::function, measured in the same run.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "core/EventManager.h"

namespace {

struct Counter {
    long n = 0;
    void OnGold() { ++n; }
    void OnInt(int v) { n += v; }
};

constexpr int kHandlers = 8;

void BM_EmitNoPayload(benchmark::State& state) {
    SingletonRegistry::ResetAll();
    std::vector<Counter> counters(kHandlers);
    for (auto& c : counters)
        EventManager::Instance().RegisterEvent(EventEnum::GoldChange, EventManager::MakeHandler(&c, &Counter::OnGold));
    EventManager::Instance().EmitEvent(EventEnum::GoldChange);  // warm
    uint64_t before = gw_bench::Allocations();
    for (auto _ : state) EventManager::Instance().EmitEvent(EventEnum::GoldChange);
    state.counters["allocs_per_emit"] =
        static_cast<double>(gw_bench::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(counters[0].n);
    SingletonRegistry::ResetAll();
}
BENCHMARK(BM_EmitNoPayload);

void BM_EmitIntPayload(benchmark::State& state) {
    SingletonRegistry::ResetAll();
    std::vector<Counter> counters(kHandlers);
    for (auto& c : counters)
        EventManager::Instance().RegisterEvent<int>(EventEnum::WorkShopLevelUp,
                                                   EventManager::MakeHandler(&c, &Counter::OnInt));
    uint64_t before = gw_bench::Allocations();
    int id = 0;
    for (auto _ : state) EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopLevelUp, ++id & 31);
    state.counters["allocs_per_emit"] =
        static_cast<double>(gw_bench::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(counters[0].n);
    SingletonRegistry::ResetAll();
}
BENCHMARK(BM_EmitIntPayload);

void BM_BaselinePlainVector(benchmark::State& state) {
    std::vector<Counter> counters(kHandlers);
    std::vector<std::function<void()>> handlers;
    for (auto& c : counters) handlers.emplace_back([&c] { c.OnGold(); });
    for (auto _ : state)
        for (auto& h : handlers) h();
    benchmark::DoNotOptimize(counters[0].n);
}
BENCHMARK(BM_BaselinePlainVector);

}  // namespace
