/*
 * Starts the application and then drives it. Awake prepares process-wide settings and shared
 * components, and Start enters Loading, loads the tables and initialises the managers. A routine
 * then moves on to Login one second later, and GameStateMgr carries that through to Battle. From
 * then on OnUpdate ticks the economy each frame, and returning from the background may trigger the
 * offline check.
 */
#include "flow/GameManager.h"

#include "core/CoDelegator.h"
#include "core/ConfigManager.h"
#include "core/NodePoolManager.h"
#include "economy/EconomyManagers.h"
#include "economy/FactoryMgr.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Time.h"
#include "flow/DingdingManager.h"
#include "flow/GameStateMgr.h"
#include "flow/SoundManager.h"
#include "flow/SystemManager.h"

void GameManager::Awake() {
    SingletonMonoBehavior<GameManager>::Awake();
    // The base Awake may have destroyed this object; going on would attach components and a node
    // pool on behalf of a dying one.
    if (destroyed()) return;
    engine::Application::SetCulture("en-US");
    engine::Application::screenNeverSleep = true;
    gameObject()->GetOrAddComponent<CoDelegator>();
    gameObject()->GetOrAddComponent<SoundManager>();
    gameObject()->persistent = true;
    // Failing frame hooks are reported to the chat robot.
    BaseMonBehaviour::SetErrorNotifier([](const std::string& m) { DingdingManager::Instance().SendDingText(m); });
    if (lb_text) BufferPool::NodePoolManager::Instance().AddNodePool(PoolType::TextAnimation, lb_text.get());
}

void GameManager::Start() { InitClient(); }

// Managers are initialised only after the tables have loaded. On failure the game stays in Loading
// with startFailed set and a quit requested.
void GameManager::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (!ConfigManager::Instance().LoadConfig()) {
        startFailed = true;
        engine::Application::quitRequested = true;
        return;
    }
    InitManager();
}

void GameManager::InitManager() {
    EconomyManagers::InitAll();
    // The settings must be read for sound to play at all (before this they are all 0).
    SystemManager::Instance().Init();
    CoDelegator::Coroutine(SwitchLogin(), "SwitchLogin");
}

engine::Routine GameManager::SwitchLogin() {
    co_await engine::WaitForSeconds(1.f);
    GameStateMgr::Instance().SwitchState(GameState::Login);
}

void GameManager::OnUpdate() {
    if (GameStateMgr::Instance().curState != GameState::Battle) return;
    EconomyManagers::TickAll();
}

void GameManager::PauseGame() {
    isPause = true;
    engine::Time::timeScale = 0.f;
}

// Sets the time scale to 1 whatever it was before the pause.
void GameManager::RecoverGame() {
    isPause = false;
    engine::Time::timeScale = 1.f;
}

void GameManager::OnApplicationPause(bool paused) {
    bool inBattle = GameStateMgr::Instance().curState == GameState::Battle;
    if (paused) {
        Log("切换后台");
        PauseGame();
        // Stamped only in Battle, the one state in which the return path reads it.
        if (inBattle) pauseTime = engine::Clock::Now();
        return;
    }
    Log("切换前台");
    RecoverGame();
    if (!inBattle) return;
    double away = static_cast<double>(engine::TicksBetween(pauseTime, engine::Clock::Now())) / engine::kTicksPerSecond;
    // Strictly more than a minute: 60.0 seconds away does nothing, 60.5 runs the offline check.
    if (away > 60.0) FactoryMgr::Instance().CheckOffline();
}

void GameManager::LoadFactory() { FactoryMgr::Instance().LoadFactory(); }

void GameManager::Fields(engine::FieldVisitor& v) {
    SingletonMonoBehavior<GameManager>::Fields(v);
    v("lb_text", lb_text);
}
