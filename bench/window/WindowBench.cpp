// Whole-process figures of the window build, each a ratio against a baseline
// measured in the same run:
//   frame      a busy interface (200 elements, 60 labels changing every frame)
//              against a frame that only clears and presents;
//   heap       allocations per frame in steady state (labels unchanged);
//   start-up   process start to the first presented frame against a minimal
//              SDL2 program that opens a window and presents one frame;
//   world      a factory of ten rows with 100 moving products against a
//              clear-and-present frame (WorldBench.cpp).
//   game       the real game (gildworks, fresh save): process start to its first
//              presented frame and to the switch into Battle (drawn in that
//              same frame), and its peak memory in the window and headless,
//              each against the minimal SDL2 program, runs taken in turns.
// Run under Xvfb: xvfb-run -a -s "-screen 0 800x1400x24" gw_window_bench
#include <GLES3/gl3.h>
#include <malloc.h>
#include <spawn.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "HeapCounter.h"
#include "WorldBench.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

extern char** environ;

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

RectTransform* RT(GameObject* g) { return static_cast<RectTransform*>(g->transform()); }

GameObject* Element(Scene& s, const char* name, GameObject* parent, Vec2 size, Vec2 pos, Vec2 anchor) {
    GameObject* g = s.CreateObject(name, parent, true);
    RectTransform* rt = RT(g);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return g;
}

Image* Picture(Scene& s, GameObject* parent, const char* sprite, Vec2 size, Vec2 pos, Vec2 anchor = {0.5f, 0.5f}) {
    auto* img = Element(s, sprite, parent, size, pos, anchor)->AddComponent<Image>();
    img->sprite = sprite;
    return img;
}

Text* Label(Scene& s, GameObject* parent, const char* text, int size, Vec2 box, Vec2 pos) {
    auto* t = Element(s, "label", parent, box, pos, {0.5f, 0.5f})->AddComponent<Text>();
    t->fontSize = size;
    t->color = {1, 1, 1, 1};
    t->alignment = TextAnchor::MiddleLeft;
    t->SetText(text);
    return t;
}

// 200 elements: a top bar (4), a panel with 16 more, and 30 list rows of 6
// (background, icon, progress fill, title, and two changing labels: 60).
struct BusyInterface {
    std::vector<Text*> changing;
    long counter = 1000000;
    char buffer[32];

    void Build(Scene& s) {
        GameObject* cam = s.CreateObject("Main Camera");
        cam->AddComponent<Camera>()->isMain = true;
        GameObject* ui = s.CreateObject("UI", nullptr, true);
        ui->AddComponent<Canvas>();
        Image* bar = Picture(s, ui, "panel_dark", {730, 100}, {0, -60}, {0.5f, 1});
        Picture(s, bar->gameObject(), "coin", {64, 64}, {-300, 0});
        Label(s, bar->gameObject(), "1,234,567", 40, {300, 70}, {-100, 0});
        Picture(s, bar->gameObject(), "diamond", {56, 56}, {200, 0});
        for (int i = 0; i < 16; ++i)
            Picture(s, ui, i % 2 ? "button_green" : "star", {80, 80},
                    {-300.f + static_cast<float>(i % 8) * 85.f, 60.f + static_cast<float>(i / 8) * 90.f}, {0.5f, 0});
        const char* icons[] = {"gift", "clock", "lightning", "lock", "trophy", "research"};
        for (int r = 0; r < 30; ++r) {
            float y = -140.f - static_cast<float>(r) * 36.f;
            Image* row = Picture(s, ui, "button_blue", {720, 34}, {0, y}, {0.5f, 1});
            GameObject* g = row->gameObject();
            Picture(s, g, icons[r % 6], {30, 30}, {-340, 0});
            Image* fill = Picture(s, g, "bar_fill", {200, 20}, {180, 0});
            fill->fillAmount = static_cast<float>(r % 10) / 10.f;
            Label(s, g, "Workshop", 22, {160, 30}, {-230, 0});
            changing.push_back(Label(s, g, "0", 22, {140, 30}, {-60, 0}));
            changing.push_back(Label(s, g, "00:00:00", 22, {120, 30}, {300, 0}));
        }
    }
    void Change() {
        ++counter;
        for (size_t i = 0; i < changing.size(); ++i) {
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), counter + static_cast<long>(i) * 7);
            changing[i]->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
        }
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Window {
    std::unique_ptr<Platform> platform;
    bool Open(int msaaSamples = PlatformOptions{}.msaaSamples) {
        PlatformOptions po;
        po.msaaSamples = msaaSamples;
        po.windowWidth = 450;
        po.windowHeight = 800;
        po.vsync = false;
        po.audio = false;
        std::string error;
        platform = CreateSdlPlatform(po, &error);
        if (!platform) std::fprintf(stderr, "gw_window_bench: %s\n", error.c_str());
        return platform != nullptr;
    }
};

// Milliseconds per frame of `step`: the best of five runs of `frames` / 5
// frames after a warm-up, so that a busy machine disturbs the figure less.
template <class Step>
double TimeFrames(int frames, Step&& step) {
    for (int i = 0; i < 30; ++i) step();
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        auto t0 = Clock::now();
        for (int i = 0; i < frames / 5; ++i) step();
        best = std::min(best, Ms(Clock::now() - t0) / (frames / 5));
    }
    return best;
}

int RunFrames() {
    Window w;
    if (!w.Open()) return 1;
    Platform& p = *w.platform;
    const int frames = 500;

    Scene empty;
    UIDrawList nothing;
    // The baseline clears and presents every frame itself: the platform
    // would present an unchanged empty frame only once.
    SDL_Window* window = static_cast<SdlPlatform&>(p).window();
    double bare = TimeFrames(frames, [&] {
        p.PollEvents(&empty);
        empty.Frame(1.0 / 60.0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    });

    Scene scene;
    BusyInterface busy;
    busy.Build(scene);
    UIRenderCollector collector;
    UIDrawList list;
    auto frame = [&](bool change) {
        p.PollEvents(&scene);
        if (change) busy.Change();
        scene.Frame(1.0 / 60.0);
        collector.Build(scene, list);
        p.PresentFrame(scene, &list);
        glFinish();
    };
    double changing = TimeFrames(frames, [&] { frame(true); });
    int uploadsChanging = p.renderer().stats().uiUploads;
    double still = TimeFrames(frames, [&] { frame(false); });
    int uploadsStill = p.renderer().stats().uiUploads;
    // Where an unchanged frame goes: the scene's step and the interface's layout, or drawing.
    double model = TimeFrames(frames, [&] {
        p.PollEvents(&scene);
        scene.Frame(1.0 / 60.0);
        collector.Build(scene, list);
    });
    const RenderStats& st = p.renderer().stats();

    // Heap traffic of steady frames with nothing changing.
    for (int i = 0; i < 60; ++i) frame(false);
    size_t heapBefore = mallinfo2().uordblks;
    HeapCounter::Start();
    const int counted = 200;
    for (int i = 0; i < counted; ++i) frame(false);
    long stillAllocations = HeapCounter::Stop();
    long heapDelta = static_cast<long>(mallinfo2().uordblks) - static_cast<long>(heapBefore);
    HeapCounter::Start();
    for (int i = 0; i < counted; ++i) frame(true);
    long changingAllocations = HeapCounter::Stop();

    std::printf("frame: clear and present only      %7.3f ms\n", bare);
    std::printf("frame: 200 elements, 60 labels      %7.3f ms  ratio %.2f  (ui uploads in last frame: %d)\n", changing,
                changing / bare, uploadsChanging);
    std::printf("frame: 200 elements, none changing  %7.3f ms  ratio %.2f  (ui uploads in last frame: %d; "
                "not presented again)\n",
                still, still / bare, uploadsStill);
    std::printf("       of which scene step and interface layout %.3f ms, drawing %.3f ms\n", model, still - model);
    std::printf("       %d ui quads, %d draw calls, %zu bytes sent in the last frame\n", st.uiQuads, st.drawCalls,
                st.uploadBytes);
    std::printf("heap: unchanged labels  %.3f allocations per frame (%ld in %d frames), malloc in use %+ld bytes\n",
                static_cast<double>(stillAllocations) / counted, stillAllocations, counted, heapDelta);
    std::printf("heap: changing labels   %.3f allocations per frame\n",
                static_cast<double>(changingAllocations) / counted);
    return 0;
}

// The child of the start-up measure: open, build, show one frame, leave.
int StartupChild() {
    auto t0 = Clock::now();
    Window w;
    if (!w.Open()) return 1;
    Scene scene;
    BusyInterface busy;
    busy.Build(scene);
    UIRenderCollector collector;
    UIDrawList list;
    w.platform->PollEvents(&scene);
    scene.Frame(1.0 / 60.0);
    collector.Build(scene, list);
    w.platform->PresentFrame(scene, &list);
    glFinish();
    std::fprintf(stderr, "first frame after %.1f ms\n", Ms(Clock::now() - t0));
    return 0;
}

double RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto t0 = Clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double ms = Ms(Clock::now() - t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int RunStartup(const char* self) {
    const int runs = 7;
    std::vector<double> game, minimal;
    for (int i = 0; i < runs; ++i) {
        double m = RunProcess({GW_MINIMAL_WINDOW});
        double g = RunProcess({self, "--startup-child"});
        if (m < 0 || g < 0) {
            std::fprintf(stderr, "gw_window_bench: a start-up run failed\n");
            return 1;
        }
        minimal.push_back(m);
        game.push_back(g);
    }
    double gm = Median(game), mm = Median(minimal);
    std::printf("start-up: minimal SDL2 window, one frame  %7.1f ms (median of %d)\n", mm, runs);
    std::printf("start-up: drivers + 200 elements, 1 frame %7.1f ms  ratio %.2f\n", gm, gm / mm);
    return 0;
}

// One run of a program: wall time from the spawn to each awaited line of its
// log (stderr), and its peak resident memory.
struct Run {
    bool ok = false;
    std::vector<double> atMs;  // per awaited line, -1 when it never came
    double totalMs = 0;
    long peakKb = 0;
};

// Spawns `args` with its stderr (and stdout) in a pipe, waits for each line
// of `awaited` in turn; once all have come (or `limitMs` has passed), lets it
// run `lingerMs` more, then ends it with SIGTERM. Programs that end by
// themselves are simply waited for.
Run Spawn(const std::vector<std::string>& args, const std::vector<std::string>& awaited, double limitMs,
          double lingerMs) {
    Run run;
    run.atMs.assign(awaited.size(), -1);
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    std::string pending;
    size_t next = 0;
    bool open = true;
    double stopAt = limitMs;
    while (open && Ms(Clock::now() - t0) < stopAt) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            open = false;
            break;
        }
        const double now = Ms(Clock::now() - t0);
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
            if (next < awaited.size() && std::string_view(pending).substr(0, nl).find(awaited[next]) != std::string::npos) {
                run.atMs[next++] = now;
                if (next == awaited.size()) stopAt = now + lingerMs;
            }
    }
    if (open) kill(pid, SIGTERM);
    // Keep draining so the program never blocks on a full pipe while it ends.
    for (char buf[4096]; read(fds[0], buf, sizeof buf) > 0;) {
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.totalMs = Ms(Clock::now() - t0);
    run.peakKb = usage.ru_maxrss;
    const bool ended = open ? WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
                            : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.ok = next == awaited.size() && ended;
    return run;
}

int RunGame() {
    const int runs = 5;
    char dir[] = "/tmp/gw-window-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::vector<double> minimalStart, gameFirst, gameBattle;
    std::vector<double> minimalPeak, windowPeak, headlessPeak;
    for (int i = 0; i < runs; ++i) {
        Run m = Spawn({GW_MINIMAL_WINDOW}, {}, 30000, 0);
        // A fresh save each time: the first start of a new player.
        const std::string data = std::string(dir) + "/w" + std::to_string(i);
        Run g = Spawn({GW_GAME_BINARY, "--data-dir", data, "--assets", GW_GAME_ASSETS},
                      {"first frame presented", "switch state: Battle"}, 60000, 500);
        const std::string hdata = std::string(dir) + "/h" + std::to_string(i);
        Run h = Spawn({GW_GAME_BINARY, "--headless", "--frames", "600", "--data-dir", hdata, "--assets", GW_GAME_ASSETS},
                      {}, 60000, 0);
        if (!m.ok || !g.ok || !h.ok) {
            std::fprintf(stderr, "gw_window_bench: a game run failed (minimal %d, window %d, headless %d)\n", m.ok,
                         g.ok, h.ok);
            return 1;
        }
        minimalStart.push_back(m.totalMs);
        gameFirst.push_back(g.atMs[0]);
        gameBattle.push_back(g.atMs[1]);
        minimalPeak.push_back(static_cast<double>(m.peakKb));
        windowPeak.push_back(static_cast<double>(g.peakKb));
        headlessPeak.push_back(static_cast<double>(h.peakKb));
    }
    std::error_code ec;
    const double ms = Median(minimalStart), first = Median(gameFirst), battle = Median(gameBattle);
    const double mp = Median(minimalPeak), wp = Median(windowPeak), hp = Median(headlessPeak);
    std::printf("game: minimal SDL2 window to its frame     %7.1f ms (median of %d)\n", ms, runs);
    std::printf("game: start to first presented frame       %7.1f ms  ratio %.2f\n", first, first / ms);
    std::printf("game: start to the first frame of Battle   %7.1f ms  ratio %.2f (includes the 1 s loading wait)\n",
                battle, battle / ms);
    std::printf("game: peak memory, minimal SDL2 window     %7.1f MB\n", mp / 1024.0);
    std::printf("game: peak memory in its window            %7.1f MB  ratio %.2f\n", wp / 1024.0, wp / mp);
    std::printf("game: peak memory headless (600 frames)    %7.1f MB  ratio %.2f\n", hp / 1024.0, hp / mp);
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(std::string(dir) + "/w" + std::to_string(i), ec);
        std::filesystem::remove_all(std::string(dir) + "/h" + std::to_string(i), ec);
    }
    std::filesystem::remove(dir, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0) return StartupChild();
    bool frames = true, startup = true, world = true, game = true;
    if (argc > 1 && std::strcmp(argv[1], "--frames") == 0) startup = world = game = false;
    if (argc > 1 && std::strcmp(argv[1], "--startup") == 0) frames = world = game = false;
    if (argc > 1 && std::strcmp(argv[1], "--world") == 0) frames = startup = game = false;
    if (argc > 1 && std::strcmp(argv[1], "--game") == 0) frames = startup = world = false;
    int status = 0;
    if (frames) status |= RunFrames();
    if (world)
        for (int samples : {PlatformOptions{}.msaaSamples, 1}) {
            // With the game's multisampling, then without: what the smoothing costs on this GL.
            std::printf("world frames with %d sample(s) per pixel:\n", samples);
            Window w;
            status |= w.Open(samples) ? RunWorldFrames(*w.platform) : 1;
        }
    if (startup) status |= RunStartup(argv[0]);
    if (game) status |= RunGame();
    return status;
}
