#include "app/GameApp.h"

#include <filesystem>
#include <iostream>

#include "app/DebugPanel.h"
#include "app/Driver.h"
#include "core/Singleton.h"
#include "engine/Application.h"
#include "engine/Haptics.h"
#include "engine/PlatformFactory.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/FontMetrics.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ads/LocalAdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "core/ConfigManager.h"
#include "engine/TemplateLoader.h"
#include "flow/GameManager.h"
#include "flow/GameStateMgr.h"
#include "flow/SystemManager.h"
#include "engine/Clock.h"
#include "engine/LogHaptics.h"
#include "engine/audio/NullAudioDevice.h"

GameApp::GameApp(Options options, std::string executablePath)
    : options_(std::move(options)), executablePath_(std::move(executablePath)) {}

GameApp::~GameApp() {
    StopGame();
    if (platform_) {
        engine::FontMetrics::SetActive(nullptr);
        engine::AudioDevice::Use(nullptr);
        engine::Haptics::Use(nullptr);
        platform_->Close();
        platform_.reset();
    }
    if (store_) {
        store_->Commit();
        engine::PrefStore::Use(nullptr);
    }
    engine::Clock::Use(nullptr);
    engine::AdService::Use(nullptr);
    if (nullAudio_) engine::AudioDevice::Use(nullptr);
    if (logHaptics_) engine::Haptics::Use(nullptr);
}

bool GameApp::PrepareData(std::string& error) {
    std::string assets = options_.assetsDir.empty() ? Options::DefaultAssetsDir(executablePath_) : options_.assetsDir;
    std::error_code ec;
    if (assets.empty() || !std::filesystem::is_directory(assets, ec)) {
        error = "assets folder not found: '" + assets + "' (use --assets DIR)";
        return false;
    }
    engine::Resources::SetRoot(assets);

    std::string dataDir = options_.dataDir.empty() ? Options::DefaultDataDir() : options_.dataDir;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the save folder '" + dataDir + "': " + ec.message();
        return false;
    }
    store_ = std::make_unique<engine::PrefStore>((std::filesystem::path(dataDir) / "gildworks.db").string());
    engine::PrefStore::Use(store_.get());
    engine::Log::Info("save: " + store_->Path());

    engine::Random::Seed(options_.seed.value_or(static_cast<uint32_t>(engine::SystemClock().NowTicks())));
    if (options_.driver) {
        // The driver moves the wall clock itself ("clock +S").
        manualClock_ = std::make_unique<engine::ManualClock>(engine::SystemClock().NowTicks());
        engine::Clock::Use(manualClock_.get());
    } else {
        systemClock_ = std::make_unique<engine::SystemClock>();
        engine::Clock::Use(systemClock_.get());
    }
    // Headless runs play no sound and shake nothing: the null drivers, by flag.
    if (options_.headless) {
        nullAudio_ = std::make_unique<engine::NullAudioDevice>();
        engine::AudioDevice::Use(nullAudio_.get());
        logHaptics_ = std::make_unique<engine::LogHaptics>();
        engine::Haptics::Use(logHaptics_.get());
    }
    engine::Time::fixedStep = options_.fixedStep;
    // Headless runs script the ads (the driver's "ad" commands); a window
    // plays the local overlay ad.
    if (options_.headless)
        ads_ = std::make_unique<engine::ScriptedAdService>();
    else
        ads_ = std::make_unique<engine::LocalAdService>();
    engine::AdService::Use(ads_.get());
    return true;
}

void GameApp::StartGame() {
    engine::Time::Reset();
    engine::Application::quitRequested = false;
    scene_ = std::make_unique<engine::Scene>();
    engine::PrefStore* store = store_.get();
    // The store commits once per frame, after everything else has run.
    scene_->AddHook(engine::FramePhase::Commit, [store] {
        if (store) store->Commit();
    });
    // The frame cap is a setting of the save (30 on phones, 60 elsewhere until set).
    SystemManager::Instance().LoadFrameCap();
    // The start scene: the UI event system and the application root.
    scene_->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    reachedPlay_ = false;
    templateFailuresAtStart_ = engine::TemplateLoader::FailureCount();
    gameManager_ = scene_->CreateObject("GameManager")->AddComponent<GameManager>();
    if (options_.debug) DebugPanel::Install(*scene_, platform_.get());
}

void GameApp::StopGame() {
    if (!scene_) return;
    if (store_) store_->Commit();
    scene_.reset();
    SingletonRegistry::ResetAll();
    BaseMonBehaviour::gamePaused = false;
    engine::Time::Reset();
}

bool GameApp::ServicesInstalled(std::string& error) const {
    const std::pair<bool, const char*> services[] = {
        {engine::PrefStore::Installed(), "preference store"}, {engine::Clock::Installed(), "wall clock"},
        {engine::AdService::Installed(), "ad service"},       {engine::AudioDevice::Installed(), "audio device"},
        {engine::Haptics::Installed(), "haptics"},
    };
    for (const auto& [installed, what] : services)
        if (!installed) {
            error = std::string("no ") + what + " installed at start-up";
            return false;
        }
    return true;
}

bool GameApp::OpenWindow(std::string& error) {
    engine::PlatformOptions po;
    platform_ = engine::PlatformFactory::Create(po, error);
    if (!platform_) return false;
    engine::FontMetrics::SetActive(&platform_->fontMetrics());
    engine::AudioDevice::Use(&platform_->audio());
    engine::Haptics::Use(&platform_->haptics());
    return true;
}

void GameApp::Present() {
    if (!platform_ || !scene_ || platform_->inBackground()) return;
    collector_.Build(*scene_, drawList_);
    platform_->PresentFrame(*scene_, &drawList_);
}

void GameApp::Frame() {
    if (!scene_) return;
    // With a window the driver's frames are shown too, so a screenshot is what a person sees.
    if (platform_ && !platform_->PollEvents(scene_.get())) engine::Application::quitRequested = true;
    scene_->Frame(options_.fixedStep);
    Present();
}

bool GameApp::startFailed() const {
    if (gameManager_ && gameManager_->startFailed) return true;
    // A template that cannot be built while the game starts (the root of the
    // interface, the loading form, the main forms) stops it like a bad table.
    if (!reachedPlay_ && GameStateMgr::Instance().curState == GameState::Battle) reachedPlay_ = true;
    return !reachedPlay_ && engine::TemplateLoader::FailureCount() > templateFailuresAtStart_;
}

std::string GameApp::startError() const {
    if (gameManager_ && gameManager_->startFailed) return ConfigManager::Instance().LastError();
    if (engine::TemplateLoader::FailureCount() > templateFailuresAtStart_) return engine::TemplateLoader::LastError();
    return {};
}

int GameApp::RunHeadless() {
    for (int i = 0; options_.frames < 0 || i < options_.frames; ++i) {
        Frame();
        if (startFailed()) return 1;
        if (engine::Application::quitRequested) break;
    }
    return 0;
}

int GameApp::RunWindow() {
    while (!engine::Application::quitRequested && platform_->PollEvents(scene_.get())) {
        // Going to the background may be the last thing the platform lets us
        // do: the save is written now rather than at the end of the frame.
        if (platform_->inBackground() && store_) store_->Commit();
        double dt = platform_->WaitForNextFrame();
        scene_->Frame(dt);
        if (startFailed()) return 1;
        Present();
    }
    return 0;
}

int GameApp::Run() {
    try {
        return RunGuarded();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("gildworks: unexpected error: ") + e.what());
    } catch (...) {
        engine::Log::Error("gildworks: unexpected error of an unknown kind");
    }
    // The destructor still commits the save.
    return 1;
}

int GameApp::RunGuarded() {
    std::string error;
    if (!PrepareData(error)) {
        std::cerr << "gildworks: " << error << "\n";
        return 1;
    }
    // A window that cannot be opened is an error, never a silent headless run.
    if (!options_.headless && !OpenWindow(error)) {
        std::cerr << "gildworks: cannot open the window: " << error << "\n";
        return 1;
    }
    // Every outside facility is chosen by now; a missing one is an error here,
    // never a silent stand-in later.
    if (!ServicesInstalled(error)) {
        std::cerr << "gildworks: " << error << "\n";
        return 1;
    }
    StartGame();
    if (options_.driver) {
        Driver driver(*this, std::cin, std::cout);
        return driver.Run();
    }
    int code = options_.headless ? RunHeadless() : RunWindow();
    if (startFailed()) std::cerr << "gildworks: start-up failed, see the error above\n";
    return code;
}
