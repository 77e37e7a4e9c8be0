/*
 * Supplies local time in ticks and moves the manual clock within the calendar; what Clock::Now()
 * returns depends on the clock held in one shared slot.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/ServiceSlot.h"

namespace engine {
namespace {
ServiceSlot<WallClock>& Slot() {
    static ServiceSlot<WallClock> slot("wall clock");
    return slot;
}
}  // namespace

int64_t SystemClock::NowTicks() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto us = duration_cast<microseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(us / 1'000'000);
    std::tm local{};
    localtime_r(&secs, &local);
    int64_t offset = local.tm_gmtoff;
    // The offset joins in microseconds before the factor 10 makes 100 ns ticks: one hour east adds
    // 3600 s, or 36'000'000'000 ticks.
    return kUnixEpochTicks + (us + offset * 1'000'000) * 10;
}

int64_t SecondsToTicks(double seconds) {
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(seconds)) return 0;
    const double ticks = seconds * static_cast<double>(kTicksPerSecond);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (ticks >= 9223372036854775808.0) return INT64_MAX;
    if (ticks <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(ticks);
}

void ManualClock::AdvanceSeconds(double seconds) {
    const int64_t t = AddTicks(ticks_, SecondsToTicks(seconds));
    ticks_ = t < 0 ? 0 : (t > kMaxTicks ? kMaxTicks : t);
}

bool ManualClock::TryAdvanceSeconds(double seconds) {
    if (!std::isfinite(seconds)) return false;
    // From a time within the calendar, a sum held at an int64 limit falls outside the range, so
    // overflow is refused too.
    const int64_t t = AddTicks(ticks_, SecondsToTicks(seconds));
    if (t < 0 || t > kMaxTicks) return false;
    ticks_ = t;
    return true;
}

const WallClock& Clock::Current() { return Slot().Current(); }
bool Clock::Installed() { return Slot().Installed(); }
void Clock::Use(WallClock* clock) { Slot().Use(clock); }

}  // namespace engine
