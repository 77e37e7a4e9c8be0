/*
 * Measures the frame rate and draws a column of test buttons with ImGui. Update writes the readout
 * into fpsText, and OnGUI draws it together with the buttons, each placed by AddButton from its
 * row index. isOpen folds the column, and isHide hides the readout without stopping the measuring.
 * Awake must run before OnGUI, because the font size starts at 0.
 */
#include "screens/UIFPS.h"

#include <imgui.h>

#include "core/LocalSave.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "screens/UIEffect.h"
#include "screens/UIPlayer.h"
#include "ui/UI.h"

void UIFPS::Awake() {
    BaseUI::Awake();
    gUIStyle.fontSize = 30;
    fpsBuffer_.reserve(32);
}

void UIFPS::OnShow(const FormArgs&) {}

void UIFPS::Update() {
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup);
    // Taken from the real-time clock, so the rate is that of the latest frame, not an average:
    // 0.02 s gives 50.0. Two updates at the same clock value give 0 rather than a division by
    // zero.
    const float frame = now - lastUpdate;
    fps = frame > 0.f ? 1.f / frame : 0.f;
    lastUpdate = now;
    curTime += engine::Time::deltaTime;
    if (curTime >= 0.5f) {
        curTime = 0.f;
        fpsBuffer_.assign("FPS: ");
        engine::fmt::AppendNumber(fpsBuffer_, fps, "0.0");
        fpsText = fpsBuffer_;
    }
}

void UIFPS::AddButton(const std::function<void()>& btnCallFun, const std::string& btnName, int index) {
    // Rows are counted from initPosY: with the defaults, index 3 sits at y = 0 + 3 * 70 = 210.
    ImGui::SetCursorPos(ImVec2(static_cast<float>(initPosX), static_cast<float>(initPosY + index * height)));
    // The row index goes into ImGui's id, so equal labels in different rows stay separate buttons.
    // The action runs before PopID and must leave ImGui's id stack as it found it.
    ImGui::PushID(index);
    if (ImGui::Button(btnName.c_str(), ImVec2(static_cast<float>(width), static_cast<float>(height))) && btnCallFun)
        btnCallFun();
    ImGui::PopID();
}

void UIFPS::OnGUI() {
    // One borderless, see-through window over the whole screen: the panel's
    // rectangles are screen pixels from the top left.
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("UIFPS", nullptr, flags);
    // The font is loaded at the panel's size; scale keeps the sizes honest if it is not.
    ImFont* font = ImGui::GetFont();
    const float base = font && font->FontSize > 0 ? font->FontSize : 13.f;
    if (!isHide) {
        ImGui::SetWindowFontScale(static_cast<float>(gUIStyle.fontSize) / base);
        ImGui::SetCursorPos(ImVec2(40, 0));
        ImGui::TextUnformatted(fpsText.c_str());
    }
    // Buttons are drawn at 30 pixels whatever the font: a 13-pixel font gets a scale of 30 / 13,
    // about 2.3.
    ImGui::SetWindowFontScale(30.f / base);
    // The branch is chosen before the press is handled, so folding or unfolding shows on the next
    // pass.
    if (!isOpen) {
        AddButton([this] { isOpen = true; }, "\xE2\x88\xA8", 1);  // U+2228
    } else {
        AddButton([this] { isOpen = false; }, "\xE2\x88\xA7", 1);  // U+2227
        AddButton([this] { isHide = !isHide; }, isHide ? "显示帧率" : "隐藏帧率", 2);
        AddButton([] { FactoryMgr::Instance().AddWorkGold(3600); }, "1小时金币", 3);
        AddButton([] { LocalSave::DeleteAll(); }, "清除玩家数据", 4);
        AddButton([] { FactoryMgr::Instance().SetMax(); }, "一键满级", 5);
        AddButton(
            [] {
                if (FactoryInfo* f = FactoryMgr::Instance().chooseFactoryInfo) f->SetMax();
            },
            "当前工厂满级", 6);
        AddButton([] { PlayerManager::Instance().AddDiamond(100); }, "100宝石", 7);
        AddButton(
            [] {
                UI& ui = UI::Instance();
                UIEffect* effect = ui.GetForm<UIEffect>(true);
                UIPlayer* player = ui.GetForm<UIPlayer>(true);
                // The burst needs both forms and the gold counter; with one missing the press does
                // nothing.
                if (!effect || !player || !player->goldNode) return;
                effect->ShowGoldEffect(player->transform()->position(), player->goldNode.get());
            },
            "金币动画测试", 8);
        AddButton([this] { CloseForm(); }, "隐藏", 9);
    }
    ImGui::SetWindowFontScale(1.f);
    ImGui::End();
    ImGui::PopStyleVar();
}

void UIFPS::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("fpsText", fpsText);
    v("isOpen", isOpen);
    v("isHide", isHide);
    v("initPosY", initPosY);
    v("initPosX", initPosX);
    v("width", width);
    v("height", height);
}
