#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "app/Options.h"
#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/ads/AdService.h"
#include "engine/Platform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderCollector.h"

class GameManager;

// One run of the game: picks the drivers from the options, builds the start
// scene and runs frames (fixed-step headless, the window loop, or commands
// from the automation driver).
class GameApp {
public:
    GameApp(Options options, std::string executablePath);
    ~GameApp();

    // Returns the process exit code.
    int Run();

    // The pieces the automation driver works on.
    void StartGame();
    void StopGame();
    void Frame();
    float fixedStep() const { return options_.fixedStep; }
    engine::ManualClock* manualClock() { return manualClock_.get(); }
    // The window, when the run has one.
    engine::Platform* platform() { return platform_.get(); }
    engine::Scene* scene() { return scene_.get(); }
    // True when start-up failed (bad tables or templates); the game cannot go on.
    bool startFailed() const;
    // The error that stopped the start-up (empty while it has not failed).
    std::string startError() const;

private:
    int RunGuarded();
    bool PrepareData(std::string& error);
    bool OpenWindow(std::string& error);
    // False, naming the first facility nobody installed.
    bool ServicesInstalled(std::string& error) const;
    int RunHeadless();
    int RunWindow();
    void Present();

    Options options_;
    std::string executablePath_;
    std::unique_ptr<engine::PrefStore> store_;
    std::unique_ptr<engine::ManualClock> manualClock_;
    std::unique_ptr<engine::SystemClock> systemClock_;
    std::unique_ptr<engine::AudioDevice> nullAudio_;
    std::unique_ptr<engine::Haptics> logHaptics_;
    std::unique_ptr<engine::AdService> ads_;
    std::unique_ptr<engine::Scene> scene_;
    engine::Ref<GameManager> gameManager_;
    std::unique_ptr<engine::Platform> platform_;
    engine::UIDrawList drawList_;
    engine::UIRenderCollector collector_;
    std::size_t templateFailuresAtStart_ = 0;
    mutable bool reachedPlay_ = false;
};
