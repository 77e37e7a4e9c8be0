#pragma once
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

// The settings popup, opened from the player bar: sound and vibration on or
// off. Each switch writes the player's setting at once and the game follows
// it from the next sound or vibration on.
class UISetting : public BaseUI {
    GW_COMPONENT(UISetting)
public:
    static std::string getPath() { return "UI/UISetting"; }

    engine::Ref<engine::Text> lb_sound;
    engine::Ref<engine::Image> img_sound;
    engine::Ref<engine::Text> lb_vibration;
    engine::Ref<engine::Image> img_vibration;

    void OnShow(const FormArgs& args) override;
    void OnClick(const std::string& name) override;
    void Refresh();

    void Fields(engine::FieldVisitor& v) override;
};
