#pragma once
#include <cstdint>
#include <limits>

namespace engine {

// Local wall-clock time in 100 ns ticks since 0001-01-01 00:00.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
// Ticks from 0001-01-01 to the Unix epoch.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last tick of 9999-12-31, the end of the calendar the clock counts in.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Tick arithmetic on stored times (which may hold anything a save file held):
// results stop at the int64 limits instead of wrapping around.
constexpr int64_t AddTicks(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}
// to - from, held at the int64 limits.
constexpr int64_t TicksBetween(int64_t from, int64_t to) {
    int64_t r = 0;
    if (__builtin_sub_overflow(to, from, &r)) return to > from ? INT64_MAX : INT64_MIN;
    return r;
}
// Whole ticks in `seconds`, held at the int64 limits (NaN gives 0).
int64_t SecondsToTicks(double seconds);

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t NowTicks() const = 0;
};

// The machine's local time (UTC offset applied).
class SystemClock final : public WallClock {
public:
    int64_t NowTicks() const override;
};

// A clock that only moves when told; tests and the driver use it.
class ManualClock final : public WallClock {
public:
    explicit ManualClock(int64_t ticks = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond) : ticks_(ticks) {}
    int64_t NowTicks() const override { return ticks_; }
    void Set(int64_t ticks) { ticks_ = ticks; }
    // Moves the clock, stopping at the ends of the calendar.
    void AdvanceSeconds(double seconds);
    // Moves the clock when the result stays within the calendar (0 to
    // kMaxTicks); false, and no move, otherwise.
    bool TryAdvanceSeconds(double seconds);

private:
    int64_t ticks_;
};

// The clock the game reads: the launcher installs the system clock (or the
// driver's manual one), tests their own.
class Clock {
public:
    static const WallClock& Current();
    static int64_t Now() { return Current().NowTicks(); }
    // The caller keeps `clock` alive while it is in use; nullptr restores the system clock.
    // Whether one is installed (Current() throws MissingService otherwise).
    static bool Installed();
    static void Use(WallClock* clock);
};

}  // namespace engine
