// The side screens in a headless scene with the real form manager, templates
// and model (null renderer: the frame is the scene step, layout and the
// interface's draw list).
//
//   BM_OpenClose/<form>   opening and closing a popup with its effects. Each
//                         iteration plays one open effect and one close
//                         effect frame by frame, then as many frames with the
//                         popup open and still (the clear-and-present frame),
//                         interleaved, and reports
//                           x_present        frame time during the effects over the still frame;
//                           allocs_per_frame heap allocations per frame during the effects.
//   BM_Scroll/<list>      a long list scrolled end to end and back, a little
//                         every frame, once the row pool is warm; reports
//                           allocs_per_frame heap allocations per frame while scrolling;
//                           rows_made        row objects the list made in all (the pool's size);
//                           x_present        frame time over a frame of the same list at rest.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "AllocationCounter.h"
#include "core/AchievementConfig.h"
#include "core/ConfigManager.h"
#include "core/FormGate.h"
#include "core/LogClass.h"
#include "core/Singleton.h"
#include "core/UpgradeConfig.h"
#include "economy/EconomyManagers.h"
#include "economy/GiftInfo.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/GiftMgr.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "screens/UIAchievement.h"
#include "screens/UIUpgrade.h"
#include "ui/UI.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;

// A whole game set up for one benchmark and torn down after it. Its store, clock and ad service
// are installed globally by address, so it can't be copied and must outlive everything that
// reaches them.
class ScreensGame {
public:
    // The order matters: singletons left by an earlier benchmark go first, the services are in
    // place before any manager starts, and editTables runs between loading the tables and InitAll,
    // so the managers start from the edited rows. If the tables fail to load, the constructor
    // returns early with ok_ false, and the caller must check ok() before using the game.
    explicit ScreensGame(const std::function<void()>& editTables = {}) {
        SingletonRegistry::ResetAll();
        // Read before SetRoot replaces it, so that the destructor can put the old root back.
        savedRoot_ = engine::Resources::Root();
        engine::Log::SetEcho(false);
        LogClass::isShowLog = false;
        engine::Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
        engine::TemplateLoader::ClearCache();
        engine::PrefStore::Use(&store_);
        engine::Clock::Use(&clock_);
        engine::AdService::Use(&ads_);
        engine::Time::Reset();
        ok_ = ConfigManager::Instance().LoadConfig();
        if (!ok_) return;
        if (editTables) editTables();
        EconomyManagers::InitAll();
        UI::Instance();
        Frames(10);
    }
    ~ScreensGame() {
        // Scene objects and singletons are dropped while the services are still installed; only
        // then are the global pointers to them cleared. This body runs before the members are
        // destroyed, so no pointer is left to a dead one.
        scene_.Clear();
        FormGate::SetOpener(nullptr);
        SingletonRegistry::ResetAll();
        engine::TemplateLoader::ClearCache();
        engine::AdService::Use(nullptr);
        engine::Clock::Use(nullptr);
        engine::PrefStore::Use(nullptr);
        engine::Resources::SetRoot(savedRoot_);
        engine::Log::SetEcho(true);
        LogClass::isShowLog = true;
        engine::Time::Reset();
    }
    ScreensGame(const ScreensGame&) = delete;
    ScreensGame& operator=(const ScreensGame&) = delete;

    bool ok() const { return ok_; }
    void Frame() { scene_.Frame(kStep); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

private:
    // Declared first and so destroyed last, after the store, clock and ads. That is why the
    // destructor empties it explicitly instead of leaving its objects to the member's own
    // destruction.
    engine::Scene scene_;
    engine::PrefStore store_;
    engine::ManualClock clock_;
    engine::ScriptedAdService ads_;
    std::filesystem::path savedRoot_;
    bool ok_ = false;
};

// Builds what a form is opened with; a path not named here gets no arguments. Gift popups have a
// side effect: each call creates a new gift and adds it to the manager's list, so call this once
// per opening.
FormArgs ArgsFor(const std::string& path) {
    if (path == "UI/UIOffline") return {1234.0};
    if (path == "UI/UIResetWorkShop") {
        FactoryInfo* factory = FactoryMgr::Instance().chooseFactoryInfo;
        // No factory may have been chosen in a fresh game, so factory 1 stands in. If that is
        // missing too, the form receives a null workshop.
        if (!factory) factory = FactoryMgr::Instance().GetFactoryInfo(1);
        WorkShop* first = factory ? factory->GetWorkShop(1) : nullptr;
        return {first};
    }
    // The path and the gift type don't match by name: UIGift takes GoldProduct, while UIRandomGift
    // takes Gift.
    GiftType type = path == "UI/UITip"       ? GiftType::Tip
                    : path == "UI/UINew"     ? GiftType::New
                    : path == "UI/UIGift"    ? GiftType::GoldProduct
                    : path == "UI/UIRandomGift" ? GiftType::Gift
                                                : GiftType::None;
    if (type == GiftType::None) return {};
    auto gift = std::make_shared<GiftInfo>(type);
    gift->reward = 1234;
    // The list and the form share this one object, so a change made through either is seen by
    // both.
    GiftMgr::Instance().giftList.push_back(gift);
    return {gift};
}

// Plays a popup's effects to their end and compares their average frame with that of the popup at
// rest. Time and allocations are gathered over all iterations and turned into counters only after
// the loop.
void OpenClose(benchmark::State& state, const std::string& path) {
    ScreensGame game;
    if (!game.ok()) {
        state.SkipWithError("the tables under assets/Config do not load");
        return;
    }
    UI& ui = UI::Instance();
    BaseUI* form = ui.ShowFormByPath(path, ArgsFor(path));
    if (!form) {
        state.SkipWithError(("no form " + path).c_str());
        return;
    }
    // An untimed open and close, one second each, so that first-use work stays out of the figures.
    // The loop goes on polling the form returned here, so it relies on a closed form being kept
    // and shown again.
    game.Frames(60);
    ui.CloseFormByPath(path);
    game.Frames(60);

    std::chrono::duration<double, std::nano> effectTime{0}, presentTime{0};
    long effectFrames = 0, presentFrames = 0;
    uint64_t effectAllocs = 0;
    for (auto _ : state) {
        // The open and the close effects, frame by frame.
        int frames = 0;
        uint64_t allocs = gw_bench::Allocations();
        auto start = SteadyClock::now();
        ui.ShowFormByPath(path, ArgsFor(path));
        // The limit of 600 frames, ten seconds of scene time, keeps an effect that never ends from
        // hanging the run.
        while (form->EffectPlaying() && frames < 600) {
            game.Frame();
            ++frames;
        }
        effectTime += SteadyClock::now() - start;
        effectAllocs += gw_bench::Allocations() - allocs;

        // As many frames with the popup open and still.
        start = SteadyClock::now();
        // Matches the opening's frame count, so both figures come from neighbouring moments. An
        // opening with no effect frames adds nothing here.
        for (int i = 0; i < frames; ++i) game.Frame();
        presentTime += SteadyClock::now() - start;
        presentFrames += frames;

        int closing = 0;
        allocs = gw_bench::Allocations();
        start = SteadyClock::now();
        ui.CloseFormByPath(path);
        // Closing is over when the form's object goes inactive, not when EffectPlaying() turns
        // false.
        while (form->gameObject()->activeSelf() && closing < 600) {
            game.Frame();
            ++closing;
        }
        effectTime += SteadyClock::now() - start;
        effectAllocs += gw_bench::Allocations() - allocs;
        effectFrames += frames + closing;
        // Two unmeasured frames separate this closing from the next opening.
        game.Frames(2);
    }
    if (effectFrames > 0 && presentFrames > 0) {
        state.counters["effect_frames"] = static_cast<double>(effectFrames) / static_cast<double>(state.iterations());
        // Each time is divided by its own frame count, because closing frames have no resting
        // counterpart. With 20 opening and 15 closing frames in 7 ms against 20 still ones in 2
        // ms, that is 0.2 over 0.1, or 2.
        state.counters["x_present"] = (effectTime.count() / static_cast<double>(effectFrames)) /
                                      (presentTime.count() / static_cast<double>(presentFrames));
        state.counters["allocs_per_frame"] = static_cast<double>(effectAllocs) / static_cast<double>(effectFrames);
    }
}

// Sixty achievements for factory 1 and every research type as epic research
// of three more factories: lists long enough to scroll.
void LongLists() {
    auto& achievements = ConfigManager::GetConfig<AchievementConfig>()->tableList;
    // A copy, not a reference: push_back may move the list's storage. The table must have at least
    // one row.
    AchievementConfigInfo row = achievements.front();
    for (int i = 0; i < 60; ++i) {
        row.ID = 1000 + i;
        row.ProductValue = 100 * (i + 1);
        achievements.push_back(row);
    }
    auto& research = ConfigManager::GetConfig<UpgradeConfig>()->tableList;
    UpgradeConfigInfo epic;
    // The last epic row becomes the pattern for 27 new ones, three factories by nine types.
    // Appending waits until this loop is done, since push_back would invalidate its iterators.
    for (const auto& r : research)
        if (r.Grades == UpGrades::Epic) epic = r;
    for (int f = 1; f <= 3; ++f)
        for (int t = 1; t <= 9; ++t) {
            epic.ResearchType = static_cast<UpgradeType>(t);
            epic.FactoryID = f;
            research.push_back(epic);
        }
}

// Moves the content directly, without input events, and times blocks of 60 moving frames against
// 60 resting ones. The form must already be laid out, because the travel is worked out once from
// its heights.
template <class List>
void Scroll(benchmark::State& state, engine::ScrollRect* scroll, List& list, ScreensGame& game) {
    engine::RectTransform* content = scroll->content.get();
    auto* view = dynamic_cast<engine::RectTransform*>(scroll->transform());
    content->SyncPosition();
    const float top = content->localPosition.y;
    // The part of the content that overhangs the view: 3000 high in a view of 800 leaves 2200 to
    // travel.
    const float range = content->rect().height - view->rect().height;
    if (range <= 0) {
        state.SkipWithError("the list does not scroll");
        return;
    }
    float t = 0;
    auto place = [&](float phase) {
        // A triangle wave: top to bottom and back.
        float u = std::fmod(phase, 2.f);
        // Phase 0.5 is halfway down; phase 1.5 gives 2 - 1.5 = 0.5, the same place on the way
        // back.
        float y = top + range * (u < 1.f ? u : 2.f - u);
        content->SyncPosition();
        content->localPosition.y = y;
        content->SyncPosition();
    };
    const float perFrame = 0.004f;  // about 4 s from one end to the other
    // One full sweep warms the row pool.
    for (int i = 0; i < 600; ++i) {
        // 600 steps of 0.004 reach phase 2.4: down, back up and part of the way down again, so
        // rows have been needed at both ends.
        place(t += perFrame);
        game.Frame();
    }
    std::chrono::duration<double, std::nano> moving{0}, resting{0};
    uint64_t allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        const uint64_t a = gw_bench::Allocations();
        auto start = SteadyClock::now();
        for (int i = 0; i < 60; ++i) {
            // The phase carries on between iterations. Each covers 0.24, so a full round trip
            // takes a little over eight of them.
            place(t += perFrame);
            game.Frame();
        }
        moving += SteadyClock::now() - start;
        allocs += gw_bench::Allocations() - a;
        start = SteadyClock::now();
        // Rests wherever the scroll stopped, for as many frames as it moved, so the two total
        // times can be divided directly. Allocations were read before this and leave it out.
        for (int i = 0; i < 60; ++i) game.Frame();
        resting += SteadyClock::now() - start;
        frames += 60;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["x_present"] = moving.count() / resting.count();
    state.counters["rows_made"] =
        static_cast<double>(list.node_pool->GetList.size() + list.node_pool->PoolList.size());
}

void BM_Scroll_Achievements(benchmark::State& state) {
    ScreensGame game(LongLists);
    if (!game.ok()) return state.SkipWithError("tables");
    auto* form = UI::Instance().ShowForm<UIAchievement>();
    // The list needs frames to be laid out before Scroll measures it.
    game.Frames(30);
    Scroll(state, form->scrollRect.get(), **form->listView, game);
}
BENCHMARK(BM_Scroll_Achievements);

void BM_Scroll_EpicResearch(benchmark::State& state) {
    ScreensGame game(LongLists);
    if (!game.ok()) return state.SkipWithError("tables");
    auto* form = UI::Instance().ShowForm<UIUpgrade>();
    // Switches to the epic tab before those frames run, so that the list being measured is the one
    // on show.
    form->SetUpGrades(UpGrades::Epic, true);
    game.Frames(30);
    Scroll(state, form->scrollRect_Epic.get(), **form->listView_Epic, game);
}
BENCHMARK(BM_Scroll_EpicResearch);

void BM_OpenClose(benchmark::State& state, const char* path) { OpenClose(state, path); }
// The second argument only names the benchmark, as in BM_OpenClose/UIUpgrade; the third is the
// path that gets opened.
BENCHMARK_CAPTURE(BM_OpenClose, UIUpgrade, "UI/UIUpgrade");
BENCHMARK_CAPTURE(BM_OpenClose, UITask, "UI/UITask");
BENCHMARK_CAPTURE(BM_OpenClose, UIAchievement, "UI/UIAchievement");
BENCHMARK_CAPTURE(BM_OpenClose, UIAchievementComponent, "UI/UIAchievementComponent");
BENCHMARK_CAPTURE(BM_OpenClose, UISpin, "UI/UISpin");
BENCHMARK_CAPTURE(BM_OpenClose, UITip, "UI/UITip");
BENCHMARK_CAPTURE(BM_OpenClose, UINew, "UI/UINew");
BENCHMARK_CAPTURE(BM_OpenClose, UIGift, "UI/UIGift");
BENCHMARK_CAPTURE(BM_OpenClose, UIRandomGift, "UI/UIRandomGift");
BENCHMARK_CAPTURE(BM_OpenClose, UIStore, "UI/UIStore");
BENCHMARK_CAPTURE(BM_OpenClose, UISetting, "UI/UISetting");
BENCHMARK_CAPTURE(BM_OpenClose, UIPlayer, "UI/UIPlayer");
BENCHMARK_CAPTURE(BM_OpenClose, UILock, "UI/UILock");
BENCHMARK_CAPTURE(BM_OpenClose, UIResetWorkShop, "UI/UIResetWorkShop");
BENCHMARK_CAPTURE(BM_OpenClose, UIFlyReward, "UI/UIFlyReward");
BENCHMARK_CAPTURE(BM_OpenClose, UIOffline, "UI/UIOffline");

}  // namespace
