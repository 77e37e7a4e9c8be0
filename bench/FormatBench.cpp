// Money and timer texts are rebuilt by labels every time a value changes, so the
// formatter must be cheap and must not allocate once a label's buffer is warm.
//
// Every benchmark reports:
//   allocs_per_call  heap allocations per formatted value (counted by the
//                    replacement of the global operator new in AllocationCounter.cpp);
//   x_baseline       time per call divided by the time per call of the matching
//                    C library baseline (snprintf "%.15g" or "%.0f" into a reused
//                    string), measured in the same process run.
// The baselines themselves are listed too, so their absolute figures stay visible.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "economy/BigNumber.h"
#include "engine/Format.h"


namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kValueCount = 1024;

// Amounts as the game shows them: whole and fractional gold from a few coins to
// far beyond a trillion, a few negatives.
const std::vector<double>& Amounts() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        v.reserve(kValueCount);
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> exponent(0.0, 30.0);
        for (size_t i = 0; i < kValueCount; ++i) {
            double x = std::pow(10.0, exponent(random));
            if (i % 3 == 0) x = std::floor(x);
            if (i % 17 == 0) x = -x;
            v.push_back(x);
        }
        return v;
    }();
    return values;
}

template <class F>
double NanosecondsPerCall(F&& body) {
    const auto& values = Amounts();
    constexpr int kCalls = 200000;
    for (int i = 0; i < kCalls / 10; ++i) body(values[static_cast<size_t>(i) % kValueCount]);
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) body(values[static_cast<size_t>(i) % kValueCount]);
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    return elapsed.count() / kCalls;
}

std::string& BaselineBuffer() {
    static std::string buffer = [] {
        std::string s;
        s.reserve(64);
        return s;
    }();
    return buffer;
}

void Snprintf15g(double v) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.15g", v);
    BaselineBuffer().assign(buf, static_cast<size_t>(n));
    benchmark::DoNotOptimize(BaselineBuffer().data());
}

void Snprintf0f(double v) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "%.0f", v);
    BaselineBuffer().assign(buf, static_cast<size_t>(n));
    benchmark::DoNotOptimize(BaselineBuffer().data());
}

double Baseline15gNs() {
    static const double ns = NanosecondsPerCall(Snprintf15g);
    return ns;
}

double Baseline0fNs() {
    static const double ns = NanosecondsPerCall(Snprintf0f);
    return ns;
}

template <class F>
void Measure(benchmark::State& state, double baselineNs, F&& body) {
    const auto& values = Amounts();
    size_t i = 0;
    const uint64_t allocationsBefore = gw_bench::Allocations();
    const auto start = Clock::now();
    for (auto _ : state) {
        body(values[i++ % kValueCount]);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    const uint64_t allocations = gw_bench::Allocations() - allocationsBefore;
    const auto calls = static_cast<double>(state.iterations());
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
    if (baselineNs > 0) state.counters["x_baseline"] = elapsed.count() / calls / baselineNs;
}

std::string WarmBuffer() {
    std::string s;
    s.reserve(64);
    return s;
}

void BM_Baseline_Snprintf15g(benchmark::State& state) { Measure(state, Baseline15gNs(), Snprintf15g); }
BENCHMARK(BM_Baseline_Snprintf15g);

void BM_Baseline_Snprintf0f(benchmark::State& state) { Measure(state, Baseline0fNs(), Snprintf0f); }
BENCHMARK(BM_Baseline_Snprintf0f);

void BM_General_Append(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, Baseline15gNs(), [&](double v) {
        out.clear();
        engine::fmt::AppendGeneral(out, v);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_General_Append);

void BM_General_String(benchmark::State& state) {
    Measure(state, Baseline15gNs(), [&](double v) {
        std::string s = engine::fmt::General(v);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_General_String);

void BM_Zero_Append(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, Baseline0fNs(), [&](double v) {
        out.clear();
        engine::fmt::AppendZero(out, v);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_Zero_Append);

void BM_BigNumber_ToString(benchmark::State& state) {
    Measure(state, Baseline15gNs(), [&](double v) {
        std::string s = MathSelf::BigNumber(v).ToString();
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_BigNumber_ToString);

void BM_BigNumber_FixedDigits(benchmark::State& state) {
    Measure(state, Baseline15gNs(), [&](double v) {
        MathSelf::BigNumber n(v);
        std::string s = n.ToValue(true);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_BigNumber_FixedDigits);

void BM_BigNumber_AppendTo(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, Baseline15gNs(), [&](double v) {
        out.clear();
        out += "<sprite=0>";
        MathSelf::BigNumber(v).AppendTo(out);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_BigNumber_AppendTo);

void BM_Countdown_Composite(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, Baseline15gNs(), [&](double v) {
        const auto seconds = static_cast<int64_t>(v < 0 ? -v : v) % 86400;
        out.clear();
        engine::fmt::AppendFormat(out, "{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_Countdown_Composite);

void BM_ParseDouble_ZeroText(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const double v : Amounts()) texts.push_back(engine::fmt::Zero(v));
    std::string error;
    size_t i = 0;
    const uint64_t allocationsBefore = gw_bench::Allocations();
    for (auto _ : state) {
        double value = 0;
        engine::fmt::ParseDouble(texts[i++ % kValueCount], value, error);
        benchmark::DoNotOptimize(value);
    }
    state.counters["allocs_per_call"] =
        static_cast<double>(gw_bench::Allocations() - allocationsBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseDouble_ZeroText);

}  // namespace
