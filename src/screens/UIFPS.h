#pragma once
#include <functional>
#include <string>

#include "ui/BaseUI.h"

// The development panel: a frames-per-second readout and a folding column of
// cheat buttons, drawn with the immediate-mode GUI over everything else. Only
// a game started with --debug ever shows it.
class UIFPS : public BaseUI {
    GW_COMPONENT(UIFPS)
public:
    static std::string getPath() { return "UI/UIFPS"; }

    // The readout's style: only its font size matters to the panel.
    struct LabelStyle {
        int fontSize = 0;
    };
    LabelStyle gUIStyle;
    std::string fpsText = "FPS";
    float fps = 0.f;
    float curTime = 0.f;
    float lastUpdate = 0.f;
    bool isOpen = false;
    bool isHide = false;
    int initPosY = 0;
    int initPosX = 40;
    int width = 200;
    int height = 70;

    void Awake() override;
    void OnShow(const FormArgs& args) override;
    void Update() override;
    // One GUI pass; needs a current ImGui frame.
    void OnGUI();
    // Draws one button of the column and runs the action when it is pressed.
    void AddButton(const std::function<void()>& btnCallFun, const std::string& btnName, int index);

    void Fields(engine::FieldVisitor& v) override;

private:
    std::string fpsBuffer_;
};
