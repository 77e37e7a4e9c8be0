#pragma once
#include "SideScreenFixture.h"
#include "core/ConfigManager.h"
#include "core/General.h"
#include "screens/UIEffect.h"
#include "screens/UIMain.h"
#include "screens/UIOffline.h"
#include "screens/UIPlayer.h"
#include "ui/SceneType.h"

namespace main_screen {

// The game as it stands once play begins: the model, the form manager in
// the Battle scene type (coin-effect form and main screen shown).
class MainScreenFixture : public side_screens::SideScreenFixture {
protected:
    void StartBattle() {
        Start();
        UI::Instance().SwitchSceneType(SceneType::Battle);
        Run(0.1f);
    }
    static UIMain* Main() { return UI::Instance().GetForm<UIMain>(true); }
    static UIOffline* Offline() { return UI::Instance().GetForm<UIOffline>(false); }
    static bool Showing(const std::string& path) { return UI::Instance().IsShowing(path); }
    static const General& Tuning() { return *ConfigManager::Instance().general(); }
    static FactoryInfo& Factory(int id) { return *FactoryMgr::Instance().GetFactoryInfo(id); }
};

}  // namespace main_screen
