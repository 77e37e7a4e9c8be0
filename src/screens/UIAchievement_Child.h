#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ListView_Child.h"

class AchievementInfo;

// One achievement row: the goal, its income reward, the progress and the
// claim button, or the marker once it is claimed.
class UIAchievement_Child : public ListView_Child<int> {
    GW_COMPONENT(UIAchievement_Child)
public:
    engine::Ref<engine::Text> lb_reward;
    engine::Ref<engine::Text> lb_content;
    engine::Ref<engine::Text> lb_progress;
    engine::Ref<engine::GameObject> nd_GetReward;
    engine::Ref<engine::Button> btnGet;
    engine::Ref<engine::Image> slider;
    engine::Ref<engine::GameObject> unActive;
    AchievementInfo* achievementInfo = nullptr;

    void RefreshInfo(int id) override;
    void OnClick(const std::string& name) override;

    void Fields(engine::FieldVisitor& v) override;

private:
    std::string text_;
};
