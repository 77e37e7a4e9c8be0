#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BalanceOptions.h"
#include "GreedyPlayer.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace balance {

// A moment worth reporting.
struct Milestone {
    enum class Kind { FirstGold, Workshop, Factory, Reset };
    Kind kind;
    int id = 0;            // workshop or factory id (0 for the first gold)
    int count = 0;         // resets of the factory after this one
    double seconds = 0;    // wall-clock time since the start
    double played = 0;     // play time since the start
};

// One row of the CSV.
struct Sample {
    double seconds = 0;
    double gold = 0;
    double income = 0;  // gold per second of all factories
    int diamonds = 0;
};

// One game played by the greedy player on the real model: the same managers,
// started in the game's order and ticked in the game's order, on an
// in-memory store and a wall clock that moves with game time. Frames are
// longer than the game's (the model arithmetic per frame is the same).
//
// The run takes over the process-wide model for its lifetime: it drops every
// singleton when it starts and when it ends; at the end it puts back the
// resource root, the frame step and the log settings it found, the system
// clock, the fallback store and no form opener.
class BalanceSim {
public:
    explicit BalanceSim(BalanceOptions options);
    ~BalanceSim();
    BalanceSim(const BalanceSim&) = delete;
    BalanceSim& operator=(const BalanceSim&) = delete;

    // Loads the tables and starts the managers. False, with the reason, when
    // the tables do not load.
    bool Start(std::string& error);
    // Plays to the end of the run; `progress` hears the fraction done now and then.
    void Run(const std::function<void(double)>& progress = {});

    double Seconds() const { return wallSeconds_; }
    double Played() const { return playSeconds_; }
    long Frames() const { return frames_; }
    const std::vector<Milestone>& Milestones() const { return milestones_; }
    const std::vector<Sample>& Samples() const { return samples_; }
    const GreedyPlayer::Counters& PlayerCounters() const { return player_.counters(); }
    const GreedyPlayer::DiamondUses& DiamondUses() const { return player_.diamondUses(); }
    // Error lines the model wrote during the run (a healthy run has none):
    // the first few, and how many there were.
    const std::vector<std::string>& ModelErrors() const { return modelErrors_; }
    long ModelErrorCount() const { return modelErrorCount_; }
    const BalanceOptions& Options() const { return options_; }

    // The first milestone of a kind and id, or nullptr.
    const Milestone* Find(Milestone::Kind kind, int id) const;

private:
    void Subscribe();
    void Frame();
    void StayAway(double seconds);
    void TakeSample();
    void Note(Milestone::Kind kind, int id, int count = 0);
    void DrainLog();

    BalanceOptions options_;
    GreedyPlayer player_;
    engine::ManualClock clock_;
    engine::PrefStore store_;
    int64_t startTicks_ = 0;
    double wallSeconds_ = 0;
    double playSeconds_ = 0;
    double nextSample_ = 0;
    long frames_ = 0;
    bool started_ = false;
    std::vector<Milestone> milestones_;
    std::vector<bool> workshopSeen_;
    std::vector<bool> factorySeen_;
    std::vector<Sample> samples_;
    std::vector<std::string> modelErrors_;
    long modelErrorCount_ = 0;

    std::filesystem::path savedRoot_;
    bool savedEcho_ = true;
    bool savedShowLog_ = true;
    float savedFixedStep_ = 1.0f / 60.0f;
    std::unique_ptr<engine::LogCapture> capture_;
};

}  // namespace balance
