#pragma once
#include <string>

namespace balance {

class BalanceSim;

// The simulator's outputs: the milestone table, the CSV of the samples and
// the income chart.
class BalanceReport {
public:
    explicit BalanceReport(const BalanceSim& sim) : sim_(sim) {}

    // "h:mm:ss" (or "12d 3:04:05" from a day on).
    static std::string Clock(double seconds);

    // One line per milestone, in time order, then the player's counters.
    std::string MilestoneTable() const;
    // What each diamond purchase is worth in minutes of production: every
    // store pack by its table row, and what the run's diamond spending
    // brought.
    std::string DiamondTable() const;
    // "seconds,gold,income,diamonds" and one row per sample.
    std::string Csv() const;
    // Income over time on a log scale, with the factory openings and resets
    // as vertical lines and the workshop unlocks as ticks.
    std::string Svg() const;

    // Writes `text` to `path`; false with `error` set when it cannot.
    static bool Write(const std::string& path, const std::string& text, std::string& error);

private:
    const BalanceSim& sim_;
};

}  // namespace balance
