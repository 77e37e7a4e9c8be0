// Money and timer texts are rebuilt by labels every time a value changes, so the
// formatter must be cheap and must not allocate once a label's buffer is warm.
//
// Every benchmark reports:
//   allocs_per_call  heap allocations per formatted value (counted by the
//                    replacement of the global operator new in AllocationCounter.cpp);
//   ns_per_call      nanoseconds per formatted value (the Time column is per
//                    block of 256 calls);
//   x_baseline       time per call divided by the time per call of a C library
//                    baseline doing the same work (the same values, the same
//                    arithmetic, snprintf for the digits: "%.15g" for the general
//                    form, "%.0f" for whole numbers, the unit search plus "%.15g"
//                    or "%.4g" and the unit for amounts, "%02d:%02d:%02d" for
//                    countdowns) into a reused string. The two are timed in
//                    alternating blocks of calls inside the same benchmark run,
//                    so both see the same machine at the same moment.
// The baselines themselves are listed too, so their absolute figures stay visible.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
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

std::string& BaselineBuffer() {
    static std::string buffer = [] {
        std::string s;
        s.reserve(64);
        return s;
    }();
    return buffer;
}

void Keep(const char* buf, int n) {
    BaselineBuffer().assign(buf, static_cast<size_t>(n));
    benchmark::DoNotOptimize(BaselineBuffer().data());
}

void Snprintf15g(double v) {
    char buf[64];
    Keep(buf, std::snprintf(buf, sizeof buf, "%.15g", v));
}

void Snprintf0f(double v) {
    char buf[512];
    Keep(buf, std::snprintf(buf, sizeof buf, "%.0f", v));
}

// The unit of the n-th thousand: "", K, M, B, T, then aa, ab, ... zz.
const char* UnitOf(int index, char (&two)[3]) {
    static const char* const named[] = {"", "K", "M", "B", "T"};
    if (index < 5) return named[index];
    const int n = index - 5;
    two[0] = static_cast<char>('a' + n / 26 % 26);
    two[1] = static_cast<char>('a' + n % 26);
    two[2] = 0;
    return two;
}

// The amount rule with the C library: the unit search, the rounding, then
// snprintf of the digits and the unit.
void SnprintfAmount(double v, bool fixedDigits) {
    int index = 0;
    while (v >= 1000) {
        v /= 1000;
        ++index;
    }
    char two[3];
    const char* unit = UnitOf(index, two);
    char buf[64];
    if (fixedDigits && index > 0) {
        Keep(buf, std::snprintf(buf, sizeof buf, "%.4g%s", v, unit));
        return;
    }
    const double scale = index == 0 || v <= 100 ? 100.0 : 10.0;
    Keep(buf, std::snprintf(buf, sizeof buf, "%.15g%s", std::nearbyint(v * scale) / scale, unit));
}

void SnprintfAmountShort(double v) { SnprintfAmount(v, false); }
// The label text with the gold icon in front.
void SnprintfAmountTagged(double v) {
    SnprintfAmount(v, false);
    BaselineBuffer().insert(0, "<sprite=0>");
    benchmark::DoNotOptimize(BaselineBuffer().data());
}
void SnprintfAmountFixed(double v) { SnprintfAmount(v, true); }

int64_t CountdownSeconds(double v) { return static_cast<int64_t>(v < 0 ? -v : v) % 86400; }

void SnprintfCountdown(double v) {
    const int64_t seconds = CountdownSeconds(v);
    char buf[32];
    Keep(buf, std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                            static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)));
}

// Times `body` and `baseline` in alternating blocks over the same values.
template <class F, class B>
void Measure(benchmark::State& state, B&& baseline, F&& body) {
    constexpr size_t kBlock = 256;
    const auto& values = Amounts();
    size_t i = 0, j = 0;
    double bodyNs = 0, baselineNs = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t allocationsBefore = gw_bench::Allocations();
        auto start = Clock::now();
        for (size_t k = 0; k < kBlock; ++k) {
            body(values[i++ % kValueCount]);
            benchmark::ClobberMemory();
        }
        auto mid = Clock::now();
        allocations += gw_bench::Allocations() - allocationsBefore;
        for (size_t k = 0; k < kBlock; ++k) {
            baseline(values[j++ % kValueCount]);
            benchmark::ClobberMemory();
        }
        auto end = Clock::now();
        bodyNs += std::chrono::duration<double, std::nano>(mid - start).count();
        baselineNs += std::chrono::duration<double, std::nano>(end - mid).count();
        state.SetIterationTime(std::chrono::duration<double>(mid - start).count());
    }
    const auto calls = static_cast<double>(state.iterations()) * kBlock;
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / calls;
    state.counters["ns_per_call"] = bodyNs / calls;
    state.counters["baseline_ns"] = baselineNs / calls;
    if (baselineNs > 0) state.counters["x_baseline"] = bodyNs / baselineNs;
}

std::string WarmBuffer() {
    std::string s;
    s.reserve(64);
    return s;
}

void BM_Baseline_Snprintf15g(benchmark::State& state) { Measure(state, Snprintf15g, Snprintf15g); }
BENCHMARK(BM_Baseline_Snprintf15g)->UseManualTime();

void BM_Baseline_Snprintf0f(benchmark::State& state) { Measure(state, Snprintf0f, Snprintf0f); }
BENCHMARK(BM_Baseline_Snprintf0f)->UseManualTime();

void BM_General_Append(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, Snprintf15g, [&](double v) {
        out.clear();
        engine::fmt::AppendGeneral(out, v);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_General_Append)->UseManualTime();

void BM_General_String(benchmark::State& state) {
    Measure(state, Snprintf15g, [&](double v) {
        std::string s = engine::fmt::General(v);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_General_String)->UseManualTime();

void BM_Zero_Append(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, Snprintf0f, [&](double v) {
        out.clear();
        engine::fmt::AppendZero(out, v);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_Zero_Append)->UseManualTime();

void BM_BigNumber_ToString(benchmark::State& state) {
    Measure(state, SnprintfAmountShort, [&](double v) {
        std::string s = MathSelf::BigNumber(v).ToString();
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_BigNumber_ToString)->UseManualTime();

void BM_BigNumber_FixedDigits(benchmark::State& state) {
    Measure(state, SnprintfAmountFixed, [&](double v) {
        MathSelf::BigNumber n(v);
        std::string s = n.ToValue(true);
        benchmark::DoNotOptimize(s.data());
    });
}
BENCHMARK(BM_BigNumber_FixedDigits)->UseManualTime();

void BM_BigNumber_AppendTo(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, SnprintfAmountTagged, [&](double v) {
        out.clear();
        out += "<sprite=0>";
        MathSelf::BigNumber(v).AppendTo(out);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_BigNumber_AppendTo)->UseManualTime();

void BM_Countdown_Composite(benchmark::State& state) {
    std::string out = WarmBuffer();
    Measure(state, SnprintfCountdown, [&](double v) {
        const auto seconds = CountdownSeconds(v);
        out.clear();
        engine::fmt::AppendFormat(out, "{0:00}:{1:00}:{2:00}", seconds / 3600, seconds / 60 % 60, seconds % 60);
        benchmark::DoNotOptimize(out.data());
    });
}
BENCHMARK(BM_Countdown_Composite)->UseManualTime();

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
