/*
 * Draws the two switches from SystemManager's settings and changes them on a tap. No copy is kept
 * here: a tap changes the setting first, then Refresh reads it back, so the labels and knobs
 * follow the stored value.
 */
#include "screens/UISetting.h"

#include "engine/GameObject.h"

#include "flow/SystemManager.h"

namespace {

void ShowSwitch(engine::Text* label, engine::Image* knob, bool on) {
    if (label) label->SetText(on ? "ON" : "OFF");
    if (knob) knob->SetSprite(on ? "button_green" : "button_gray");
}

}  // namespace

void UISetting::OnShow(const FormArgs& /*args*/) { Refresh(); }

void UISetting::Refresh() {
    SystemManager& s = SystemManager::Instance();
    // The settings are numbers, and only 1 counts as on.
    ShowSwitch(lb_sound.get(), img_sound.get(), s.IsSound() == 1);
    ShowSwitch(lb_vibration.get(), img_vibration.get(), s.IsVibration() == 1);
}

void UISetting::OnClick(const std::string& name) {
    SystemManager& s = SystemManager::Instance();
    if (name == "btnSound") {
        s.SetSound();
    } else if (name == "btnVibration") {
        // Changed before it is read, so switching vibration off gives no buzz.
        s.SetVibration();
        // A short buzz says vibration is back on.
        if (s.IsVibration() == 1) s.PlayVibrate();
    } else {
        BaseUI::OnClick(name);
        return;
    }
    Refresh();
}

void UISetting::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_sound", lb_sound);
    v("img_sound", img_sound);
    v("lb_vibration", lb_vibration);
    v("img_vibration", img_vibration);
}
