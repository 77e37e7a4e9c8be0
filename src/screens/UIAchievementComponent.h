#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

// The small popup after an achievement is claimed: what it gives. Closing it
// brings back the achievement list.
class UIAchievementComponent : public BaseUI {
    GW_COMPONENT(UIAchievementComponent)
public:
    static std::string getPath() { return "UI/UIAchievementComponent"; }

    engine::Ref<engine::Text> lb_reward;

    // args[0]: the claimed AchievementInfo*.
    void OnShow(const FormArgs& args) override;
    void OnClose() override;

    void Fields(engine::FieldVisitor& v) override;
};
