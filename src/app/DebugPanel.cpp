/*
 * Adds a per-frame scene hook that opens and toggles one form, and gives the platform a callback
 * that draws that form only while the UI reports it as showing.
 */
#include "app/DebugPanel.h"

#include <memory>

#include "engine/Application.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "screens/UIFPS.h"
#include "ui/UI.h"

void DebugPanel::Install(engine::Scene& scene, engine::Platform* platform) {
    struct State {
        bool opened = false;
        // Starting from the current count keeps earlier toggles from acting on this scene.
        int toggles = engine::Application::debugPanelToggles;
    };
    // The hook outlives Install, so its closure must share ownership of the state.
    auto state = std::make_shared<State>();
    scene.AddHook(engine::FramePhase::Tweens, [state] {
        UI* existing = UI::Existing();
        if (!existing) return;
        UI& ui = *existing;
        if (!state->opened && ui.sceneType == SceneType::Battle) {
            state->opened = true;
            ui.ShowForm<UIFPS>();
        }
        // Any difference counts as one toggle, so two increments between runs flip the form once.
        if (state->toggles != engine::Application::debugPanelToggles) {
            state->toggles = engine::Application::debugPanelToggles;
            if (ui.IsShowing(UIFPS::getPath()))
                ui.CloseForm<UIFPS>();
            else
                ui.ShowForm<UIFPS>();
        }
    });
    if (!platform) return;
    platform->SetDebugPanel([] {
        UI* existing = UI::Existing();
        if (!existing) return;
        UI& ui = *existing;
        if (!ui.IsShowing(UIFPS::getPath())) return;
        if (UIFPS* panel = ui.GetForm<UIFPS>(false)) panel->OnGUI();
    });
}
