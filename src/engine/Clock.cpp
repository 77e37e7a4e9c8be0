#include "engine/Clock.h"

#include <chrono>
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
    return kUnixEpochTicks + (us + offset * 1'000'000) * 10;
}

const WallClock& Clock::Current() { return Slot().Current(); }
bool Clock::Installed() { return Slot().Installed(); }
void Clock::Use(WallClock* clock) { Slot().Use(clock); }

}  // namespace engine
