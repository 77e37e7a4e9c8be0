// The main screen in play, as a ratio against a frame that only clears and
// presents, both measured in this run (interleaved, best of several blocks):
//   main screen   the whole game frame: the model ticking, the factory world,
//                 the main screen with three gifts waiting and both boost
//                 countdowns running, the player bar counting gold;
//   heap          allocations per frame of that frame in steady state.
// Run under Xvfb: xvfb-run -a -s "-screen 0 800x1400x24" gw_main_screen_bench
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "HeapCounter.h"
#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"
#include "flow/GameManager.h"
#include "flow/GameStateMgr.h"
#include "ui/UI.h"

using namespace engine;
using SteadyClock = std::chrono::steady_clock;

namespace {

double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class Step>
double BlockMs(int frames, Step&& step) {
    auto t0 = SteadyClock::now();
    for (int i = 0; i < frames; ++i) step();
    return Ms(SteadyClock::now() - t0) / frames;
}

}  // namespace

int main() {
    PlatformOptions po;
    po.windowWidth = 450;
    po.windowHeight = 800;
    po.vsync = false;
    po.audio = false;
    std::string error;
    std::unique_ptr<Platform> platform = CreateSdlPlatform(po, &error);
    if (!platform) {
        std::fprintf(stderr, "gw_main_screen_bench: %s\n", error.c_str());
        return 1;
    }
    FontMetrics::SetActive(&platform->fontMetrics());
    Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
    PrefStore store;
    PrefStore::Use(&store);
    ManualClock clock(SystemClock().NowTicks());
    Clock::Use(&clock);
    ScriptedAdService ads;
    AdService::Use(&ads);
    Random::Seed(7);
    Time::Reset();

    Scene scene;
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    scene.CreateObject("GameManager")->AddComponent<GameManager>();
    UIRenderCollector collector;
    UIDrawList list;
    auto frame = [&] {
        platform->PollEvents(&scene);
        scene.Frame(1.0 / 60.0);
        collector.Build(scene, list);
        platform->PresentFrame(scene, &list);
        glFinish();
    };
    // Into play: the loading second, then an opened first workshop, three
    // gifts waiting and both boosts running for longer than the run.
    for (int i = 0; i < 90; ++i) frame();
    FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfo(1);
    if (!factory || !UI::Instance().IsShowing("UI/UIMain")) {
        std::fprintf(stderr, "gw_main_screen_bench: the game did not reach the main screen\n");
        return 1;
    }
    for (int id = 1; id <= 3; ++id) factory->GetWorkShop(id)->UnlockWorkShopNoTime();
    FactoryMgr::Instance().SetSpeedUpEndTime(Clock::Now() + 3725 * kTicksPerSecond);
    FactoryMgr::Instance().SetAutoCollectEndTime(Clock::Now() + 1800 * kTicksPerSecond);
    for (GiftType type : {GiftType::Gift, GiftType::GoldProduct, GiftType::Tip})
        GiftMgr::Instance().giftList.push_back(std::make_shared<GiftInfo>(type));
    EventManager::Instance().EmitEvent(EventEnum::RefreshTip);
    // The clock moves with the frames so that the countdowns tick.
    auto playFrame = [&] {
        clock.AdvanceSeconds(1.0 / 60.0);
        frame();
    };
    for (int i = 0; i < 240; ++i) playFrame();
    // A glyph is drawn into the atlas the first time it shows: let every
    // digit of the countdowns come round once before anything is counted.
    for (int i = 0; i < 150; ++i) {
        clock.AdvanceSeconds(1.0);
        frame();
    }

    Scene empty;
    auto bareFrame = [&] {
        platform->PollEvents(&empty);
        empty.Frame(1.0 / 60.0);
        platform->PresentFrame(empty, nullptr);
        glFinish();
    };
    for (int i = 0; i < 30; ++i) bareFrame();
    // Interleaved blocks: both figures see the same machine load.
    double bestMain = 1e30, bestBare = 1e30;
    for (int block = 0; block < 6; ++block) {
        bestMain = std::min(bestMain, BlockMs(60, playFrame));
        bestBare = std::min(bestBare, BlockMs(60, bareFrame));
    }
    playFrame();
    const RenderStats& st = platform->renderer().stats();
    const int uiQuads = st.uiQuads, drawCalls = st.drawCalls;

    for (int i = 0; i < 60; ++i) playFrame();
    HeapCounter::Start();
    const int counted = 300;
    for (int i = 0; i < counted; ++i) playFrame();
    const long allocations = HeapCounter::Stop();

    const size_t gifts = GiftMgr::Instance().giftList.size();
    std::printf("frame: clear and present only                 %7.3f ms\n", bestBare);
    std::printf("frame: main screen in play (%zu gifts, 2 boosts) %7.3f ms  ratio %.2f\n", gifts, bestMain,
                bestMain / bestBare);
    std::printf("       %d ui quads, %d draw calls in the last frame\n", uiQuads, drawCalls);
    std::printf("heap: main screen in play  %.3f allocations per frame (%ld in %d frames)\n",
                static_cast<double>(allocations) / counted, allocations, counted);

    scene.Clear();
    SingletonRegistry::ResetAll();
    FontMetrics::SetActive(nullptr);
    AdService::Use(nullptr);
    Clock::Use(nullptr);
    PrefStore::Use(nullptr);
    platform->Close();
    return 0;
}
