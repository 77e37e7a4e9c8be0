/*
 * Records the current and previous phase and runs the side effects of entering a new one. Loading
 * shows its scene type and creates forms ahead of time, and Battle loads the factories and shows
 * the playing scene. Login and Main switch onward from inside their own case, so one request for
 * Login returns with the game in Battle. Both phases are also published to the state report.
 */
#include "flow/GameStateMgr.h"

#include "engine/Resources.h"
#include "engine/StateReport.h"
#include "flow/GameManager.h"
#include "ui/SceneType.h"
#include "ui/UI.h"

namespace {
// HasInstance is asked first so that a report does not create the manager; until it exists the
// phase reads "None". The second entry is added only if the first Add returns true.
const bool kReported = engine::StateReport::Add("curState", [] {
    return GameStateMgr::HasInstance() ? nlohmann::json(EnumName(GameStateMgr::Instance().curState))
                                       : nlohmann::json("None");
}) && engine::StateReport::Add("preState", [] {
    return GameStateMgr::HasInstance() ? nlohmann::json(EnumName(GameStateMgr::Instance().preState))
                                       : nlohmann::json("None");
});

// Forms created hidden and ahead of time when loading starts, in this order.
constexpr const char* kPreCreatedForms[] = {"UI/UIMain", "UI/UIOffline", "UI/UIStore", "UI/UIAchievement",
                                            "UI/UITask", "UI/UISpin",    "UI/UIUpgrade"};
}  // namespace

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) {
        Log("当前游戏状态state:" + EnumName(state) + "已经是这个状态不需要替换");
        return;
    }
    // Both fields are set before the side effects, because the nested calls below read them.
    // Entering Login from Loading gives Loading/Login, then Login/Main, then Main/Battle as
    // previous and current.
    preState = curState;
    curState = state;
    switch (state) {
        case GameState::Loading:
            Log("switch state: Loading");
            UI::Instance().SwitchSceneType(SceneType::Loading);
            for (const char* path : kPreCreatedForms) {
                // Screens whose templates are not part of this build yet are skipped.
                if (engine::Resources::Exists(path))
                    UI::Instance().CreateFormByPath(path);
                else
                    Log(std::string("form not in this build: ") + path);
            }
            break;
        case GameState::Login:
            Log("switch state: Login");
            SwitchState(GameState::Main);
            break;
        case GameState::Main:
            Log("switch state: Main");
            SwitchState(GameState::Battle);
            break;
        case GameState::Battle:
            Log("switch state: Battle");
            // The factories are loaded before the switch to the Battle scene type, so whatever
            // that switch shows finds them loaded. Without a GameManager the load is skipped.
            if (GameManager* gm = GameManager::Existing()) gm->LoadFactory();
            UI::Instance().SwitchSceneType(SceneType::Battle);
            break;
        case GameState::None:
        case GameState::GameOver:
            break;
        default:
            ErrLog("位置状态:" + std::to_string(static_cast<int>(state)));
            break;
    }
}
