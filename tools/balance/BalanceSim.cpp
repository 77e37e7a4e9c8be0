/*
 * Plays one simulated run in fixed steps: a frame moves engine time, the two time counters and the
 * manual clock, ticks the economy, then lets the player act. Event handlers turn unlocks, resets
 * and the first gold into milestones, while samples fall on a grid of wall time. Between sessions
 * wall time jumps ahead without frames, and an offline amount reaches the player through the form
 * opener. Start has to succeed before Run, since it installs the clock, store and handlers that
 * the frames rely on.
 */
#include "BalanceSim.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/LogClass.h"
#include "core/Singleton.h"
#include "economy/EconomyManagers.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/FlyGoldMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/StoreManager.h"
#include "economy/TaskManager.h"
#include "economy/UpgradeMgr.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "core/FormGate.h"

namespace balance {

namespace {
// The scene commits the store at the end of every frame; the run commits
// less often, which changes nothing the model reads.
constexpr long kCommitFrames = 36000;
// Error lines kept for the report; more only count.
constexpr size_t kKeptErrors = 20;
// Returning from the background after more than this settles offline time.
constexpr double kOfflineAfterSeconds = 60;
}  // namespace

// The player's habits are read from options_, not from the moved-from parameter, so options_ has
// to stay declared before player_.
BalanceSim::BalanceSim(BalanceOptions options)
    : options_(std::move(options)), player_(GreedyPlayer::Habits{.ads = options_.ads}) {}

BalanceSim::~BalanceSim() {
    // Without a Start nothing was saved, and restoring would write the members' defaults over the
    // real settings.
    if (!started_) return;
    SingletonRegistry::ResetAll();
    // The opener captures this object, and the store and clock below are its members, so all three
    // are unhooked before the members are destroyed.
    FormGate::SetOpener(nullptr);
    engine::PrefStore::Use(nullptr);
    engine::Clock::Use(nullptr);
    engine::Resources::SetRoot(savedRoot_);
    capture_.reset();
    engine::Log::SetEcho(savedEcho_);
    LogClass::isShowLog = savedShowLog_;
    engine::Time::Reset();
    engine::Time::fixedStep = savedFixedStep_;
}

bool BalanceSim::Start(std::string& error) {
    // Set before the first change, so that the destructor also restores everything after a failed
    // load.
    started_ = true;
    SingletonRegistry::ResetAll();
    savedRoot_ = engine::Resources::Root();
    savedEcho_ = engine::Log::Echo();
    savedShowLog_ = LogClass::isShowLog;
    engine::Resources::SetRoot(options_.assets);
    engine::Clock::Use(&clock_);
    engine::PrefStore::Use(&store_);
    // Information lines cost time and say nothing here; errors are kept.
    engine::Log::SetEcho(false);
    LogClass::isShowLog = false;
    capture_ = std::make_unique<engine::LogCapture>();
    engine::Time::Reset();
    savedFixedStep_ = engine::Time::fixedStep;
    engine::Time::fixedStep = options_.frameSeconds;
    // Seeding comes before the managers start, so that draws made during their start also follow
    // from the seed.
    engine::Random::Seed(options_.seed);
    FormGate::SetOpener([this](const std::string& path, const FormArgs& args) {
        // The model opens two forms: the toast, which the player ignores, and
        // the offline screen with its amount.
        if (path != "UI/UIOffline" || args.empty()) return;
        // The pointer form of any_cast gives null unless the argument holds exactly a double;
        // another type is ignored instead of throwing.
        if (const double* amount = std::any_cast<double>(&args[0])) player_.OnOfflineOffered(*amount);
    });

    if (!ConfigManager::Instance().LoadConfig()) {
        error = ConfigManager::Instance().LastError();
        return false;
    }
    // Subscribing before InitAll lets an event raised while the managers start become a milestone
    // at second 0.
    Subscribe();
    EconomyManagers::InitAll();

    // Base for every later clock setting, which adds the whole of wallSeconds_ to it.
    startTicks_ = clock_.NowTicks();
    TakeSample();
    DrainLog();
    return true;
}

void BalanceSim::Subscribe() {
    auto& bus = EventManager::Instance();
    bus.RegisterEvent<int>(EventEnum::WorkShopUnlock, EventManager::MakeHandler<int>(this, 1, [this](const int& id) {
        if (id < 0) return;
        if (workshopSeen_.size() <= static_cast<size_t>(id)) workshopSeen_.resize(static_cast<size_t>(id) + 1);
        // A repeated unlock of the same id adds no second milestone; resets, in contrast, are
        // noted each time.
        if (workshopSeen_[static_cast<size_t>(id)]) return;
        workshopSeen_[static_cast<size_t>(id)] = true;
        Note(Milestone::Kind::Workshop, id);
    }));
    bus.RegisterEvent<int>(EventEnum::FactoryUnlock, EventManager::MakeHandler<int>(this, 2, [this](const int& id) {
        if (id < 0) return;
        if (factorySeen_.size() <= static_cast<size_t>(id)) factorySeen_.resize(static_cast<size_t>(id) + 1);
        if (factorySeen_[static_cast<size_t>(id)]) return;
        factorySeen_[static_cast<size_t>(id)] = true;
        Note(Milestone::Kind::Factory, id);
    }));
    bus.RegisterEvent<int>(EventEnum::FactoryResetUp, EventManager::MakeHandler<int>(this, 3, [this](const int& id) {
        const FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfo(id);
        Note(Milestone::Kind::Reset, id, factory ? factory->ResetCount() : 0);
    }));
    bus.RegisterEvent<std::vector<double>>(
        EventEnum::CreateItem, EventManager::MakeHandler<std::vector<double>>(this, 4, [this](const std::vector<double>&) {
            if (!Find(Milestone::Kind::FirstGold, 0)) Note(Milestone::Kind::FirstGold, 0);
        }));
}

void BalanceSim::Note(Milestone::Kind kind, int id, int count) {
    milestones_.push_back(Milestone{kind, id, count, wallSeconds_, playSeconds_});
}

const Milestone* BalanceSim::Find(Milestone::Kind kind, int id) const {
    // Notes are appended as time moves on, so the first match is the earliest. The pointer goes
    // into milestones_ and may dangle after the next Note.
    for (const Milestone& m : milestones_)
        if (m.kind == kind && m.id == id) return &m;
    return nullptr;
}

void BalanceSim::Run(const std::function<void(double)>& progress) {
    const double end = options_.hours * 3600.0;
    const bool sessions = options_.sessionMinutes > 0;
    double sessionEnd = sessions ? options_.sessionMinutes * 60.0 : end;
    int reported = -1;
    while (wallSeconds_ < end) {
        Frame();
        if (sessions && wallSeconds_ >= sessionEnd && wallSeconds_ < end) {
            // The absence is cut to what is left of the run: 50 minutes away with 20 left becomes
            // 20.
            StayAway(std::min(options_.awayMinutes * 60.0, end - wallSeconds_));
            sessionEnd = wallSeconds_ + options_.sessionMinutes * 60.0;
        }
        const int percent = static_cast<int>(100.0 * wallSeconds_ / end);
        if (progress && percent != reported) {
            reported = percent;
            // The last frame may step past the end, so the fraction is capped at 1.
            progress(std::min(1.0, wallSeconds_ / end));
        }
    }
    TakeSample();
    store_.Commit();
    DrainLog();
}

void BalanceSim::Frame() {
    const float step = engine::Time::fixedStep;
    engine::Time::Advance(step);
    wallSeconds_ += step;
    playSeconds_ += step;
    // Computed from the start instead of adding a step, so rounding does not build up; set before
    // the tick so the managers see this frame's time.
    clock_.Set(startTicks_ + std::llround(wallSeconds_ * static_cast<double>(engine::kTicksPerSecond)));

    // What the game manager ticks every frame of play, in its order.
    EconomyManagers::TickAll();

    // The player's timers follow play time and so stand still while the game is in the background.
    player_.OnFrame(playSeconds_);
    if (wallSeconds_ >= nextSample_) TakeSample();
    if (++frames_ % kCommitFrames == 0) {
        store_.Commit();
        DrainLog();
    }
}

void BalanceSim::StayAway(double seconds) {
    // The game goes to the background: no frames, the wall clock runs on.
    const double back = wallSeconds_ + seconds;
    // Grid points inside the absence still get their rows. With samples every 60 s, leaving at
    // 600.5 for 100 s gives one at 660, and the next is due at 720.
    while (nextSample_ <= back) {
        wallSeconds_ = nextSample_;
        clock_.Set(startTicks_ + std::llround(wallSeconds_ * static_cast<double>(engine::kTicksPerSecond)));
        TakeSample();
    }
    wallSeconds_ = back;
    clock_.Set(startTicks_ + std::llround(wallSeconds_ * static_cast<double>(engine::kTicksPerSecond)));
    // Back in front: the game settles the offline time and shows it.
    if (seconds > kOfflineAfterSeconds) FactoryMgr::Instance().CheckOffline();
}

void BalanceSim::TakeSample() {
    samples_.push_back(Sample{wallSeconds_, PlayerManager::Instance().Gold(), FactoryMgr::Instance().GetAllWorkSpeed(),
                              PlayerManager::Instance().Diamond()});
    // The next multiple strictly after now: with an interval of 60, both 120 and 130.5 lead to
    // 180. The interval must be above zero.
    nextSample_ = (std::floor(wallSeconds_ / options_.sampleSeconds) + 1) * options_.sampleSeconds;
}

void BalanceSim::DrainLog() {
    if (!capture_) return;
    for (const engine::LogLine& line : capture_->Lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        if (modelErrors_.size() < kKeptErrors) modelErrors_.push_back(line.text);
        // Counts past the kept texts: 25 errors leave 20 lines and a count of 25.
        ++modelErrorCount_;
    }
    capture_->Clear();
}

}  // namespace balance
