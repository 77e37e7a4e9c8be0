/*
 * Runs the development panel without a window: ImGui lays out its button column in a bare context,
 * and mouse state written into ImGuiIO stands in for real clicks. Rows are addressed by index, and
 * their screen position is worked out from the panel's own layout fields. Frame-rate text, form
 * closing and the debug toggle need scene frames instead, which the tests step at a fixed 60 per
 * second. SetUp and TearDown reset the singletons, the clock, the template cache and the resource
 * root, because these are shared by the whole process.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>

#include "app/DebugPanel.h"
#include "core/BaseMonBehaviour.h"
#include "core/Singleton.h"
#include "economy/PlayerManager.h"
#include "engine/Application.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "screens/UIEffect.h"
#include "screens/UIFPS.h"
#include "screens/UIPlayer.h"
#include "ui/UI.h"

namespace {

// The development panel on the real template, drawn into a headless ImGui
// context (no backend: a display size and a built font atlas are enough to
// lay out the buttons and answer clicks).
class UIFPSTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.f / 60.f;

    void SetUp() override {
        SingletonRegistry::ResetAll();
        oldRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(GW_SOURCE_DIR) / "assets");
        // Templates cached under another root must not be served after the root has changed.
        engine::TemplateLoader::ClearCache();
        engine::Time::Reset();
        engine::PrefStore::Use(&store);
        BaseMonBehaviour::gamePaused = false;
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(750, 1334);
        // Keeps ImGui from reading or writing its settings file, so window state cannot leak from
        // one run to the next.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Called for its side effect: it builds the font atlas, which NewFrame needs when no
        // backend does it. The pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        ImGui::DestroyContext(ctx_);
        // The scene's objects go while the resource root and the preference store are still in
        // place. The store is a member here, so its global hook is cleared before it dies.
        scene.Clear();
        engine::TemplateLoader::ClearCache();
        engine::Resources::SetRoot(oldRoot_);
        engine::PrefStore::Use(nullptr);
        SingletonRegistry::ResetAll();
        engine::Time::Reset();
    }

    // One GUI pass of the panel with the mouse at `mouse` (screen pixels, top left).
    void Gui(UIFPS& panel, ImVec2 mouse, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = kStep;
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        // NewFrame takes in the mouse state, so the fields above have to be set before it. Render
        // closes the frame, without which the next NewFrame would fail.
        ImGui::NewFrame();
        panel.OnGUI();
        ImGui::Render();
    }
    // Presses and releases at the centre of button row `index`.
    void Click(UIFPS& panel, int index) {
        // Row 0 starts at initPosY, so the centre of row 2 lies two and a half row heights below
        // it.
        ImVec2 at(static_cast<float>(panel.initPosX + panel.width / 2),
                  static_cast<float>(panel.initPosY + index * panel.height + panel.height / 2));
        // Three passes, because an ImGui button fires on release over the item that was pressed.
        // The first pass lets the layout exist and the pointer hover before the button goes down.
        Gui(panel, at, false);
        Gui(panel, at, true);
        Gui(panel, at, false);
    }

    engine::PrefStore store;
    engine::Scene scene;

private:
    std::filesystem::path oldRoot_;
    ImGuiContext* ctx_ = nullptr;
};

TEST_F(UIFPSTest, TheColumnUnfoldsHidesTheReadoutAndGrantsDiamonds) {
    UIFPS* panel = UI::Instance().ShowForm<UIFPS>();
    ASSERT_NE(panel, nullptr);
    PlayerManager::Instance().Init();
    const int before = PlayerManager::Instance().Diamond();

    // Folded, only the unfold arrow answers: row 7 is empty.
    Click(*panel, 7);
    EXPECT_EQ(PlayerManager::Instance().Diamond(), before);
    Click(*panel, 1);
    EXPECT_TRUE(panel->isOpen);
    Click(*panel, 2);
    EXPECT_TRUE(panel->isHide);
    Click(*panel, 7);
    EXPECT_EQ(PlayerManager::Instance().Diamond(), before + 100);
    Click(*panel, 1);
    EXPECT_FALSE(panel->isOpen);
}

TEST_F(UIFPSTest, TheBurstTestFliesGoldFromThePlayerBarToItsCounter) {
    UI& ui = UI::Instance();
    ASSERT_NE(ui.ShowForm<UIEffect>(), nullptr);
    UIPlayer* player = ui.ShowForm<UIPlayer>();
    ASSERT_NE(player, nullptr);
    UIFPS* panel = ui.ShowForm<UIFPS>();
    ASSERT_NE(panel, nullptr);
    // Bursts are counted as active children of the effect form, so children that are present but
    // switched off do not raise the number.
    engine::GameObject* effects = ui.GetForm<UIEffect>(true)->gameObject();
    auto liveBursts = [&] {
        int n = 0;
        for (const auto& c : effects->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    const int before = liveBursts();
    // Unfolded through the field instead of a click, since row 8 answers only in the open column.
    panel->isOpen = true;
    Click(*panel, 8);
    EXPECT_EQ(liveBursts(), before + 1);
}

TEST_F(UIFPSTest, TheReadoutShowsTheLastFrameRateRenewedEveryHalfSecond) {
    UIFPS* panel = UI::Instance().ShowForm<UIFPS>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fpsText, "FPS");
    for (int i = 0; i < 20; ++i) scene.Frame(kStep);
    EXPECT_EQ(panel->fpsText, "FPS");  // a third of a second: not yet renewed
    // 20 + 15 frames make 35 / 60 = 0.58 seconds, just past the renewal time, and a step of 1/60
    // second reads as 60.0.
    for (int i = 0; i < 15; ++i) scene.Frame(kStep);
    EXPECT_EQ(panel->fpsText, "FPS: 60.0");
    EXPECT_EQ(panel->gUIStyle.fontSize, 30);
}

TEST_F(UIFPSTest, TheHideButtonClosesThePanelAndCloseAllKeepsIt) {
    UIFPS* panel = UI::Instance().ShowForm<UIFPS>();
    ASSERT_NE(panel, nullptr);
    UI::Instance().CloseAllForm();
    scene.Frame(kStep);
    EXPECT_TRUE(UI::Instance().IsShowing(UIFPS::getPath()));
    // The column has to be unfolded first, or row 9 would not be there to click.
    Click(*panel, 1);
    Click(*panel, 9);
    // Thirty frames are half a second, which leaves the form time to finish closing.
    for (int i = 0; i < 30; ++i) scene.Frame(kStep);
    EXPECT_FALSE(UI::Instance().IsShowing(UIFPS::getPath()));
}

TEST_F(UIFPSTest, InstalledPanelOpensInBattleAndTogglesOnF1) {
    UI& ui = UI::Instance();
    DebugPanel::Install(scene, nullptr);
    scene.Frame(kStep);
    EXPECT_FALSE(ui.IsShowing(UIFPS::getPath()));  // not before the game is playing
    ui.SwitchSceneType(SceneType::Battle);
    scene.Frame(kStep);
    EXPECT_TRUE(ui.IsShowing(UIFPS::getPath()));
    // The toggles are a running count, not a state: each increase asks for one switch, so the
    // first hides the panel and the second brings it back.
    ++engine::Application::debugPanelToggles;
    for (int i = 0; i < 30; ++i) scene.Frame(kStep);
    EXPECT_FALSE(ui.IsShowing(UIFPS::getPath()));
    ++engine::Application::debugPanelToggles;
    scene.Frame(kStep);
    EXPECT_TRUE(ui.IsShowing(UIFPS::getPath()));
}

TEST_F(UIFPSTest, WithoutTheDebugFlagThePanelNeverOpens) {
    UI& ui = UI::Instance();
    ui.SwitchSceneType(SceneType::Battle);
    ++engine::Application::debugPanelToggles;
    for (int i = 0; i < 30; ++i) scene.Frame(kStep);
    EXPECT_FALSE(ui.IsShowing(UIFPS::getPath()));
    // A null form shows that the panel was not even created, which IsShowing alone could not tell
    // from a hidden one.
    EXPECT_EQ(ui.GetForm<UIFPS>(false), nullptr);
}

}  // namespace
