#pragma once
#include <cstdint>

namespace engine {

// Local wall-clock time in 100 ns ticks since 0001-01-01 00:00.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
// Ticks from 0001-01-01 to the Unix epoch.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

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
    void AdvanceSeconds(double seconds) { ticks_ += static_cast<int64_t>(seconds * kTicksPerSecond); }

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
