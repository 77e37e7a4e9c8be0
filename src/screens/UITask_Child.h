#pragma once
#include <string>

#include "core/BaseMonBehaviour.h"
#include "core/ConfigEnums.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TaskInfo;

// One task row of the task screen: what to do, how far along, the diamonds it
// pays and the claim button. A claimed row slides out to the right, pays, and
// slides back in from the left showing the next task.
class UITask_Child : public BaseMonBehaviour {
    GW_COMPONENT(UITask_Child)
public:
    TaskInfo* taskInfo = nullptr;
    TaskType taskType = TaskType::None;
    engine::Ref<engine::Text> lb_content;
    engine::Ref<engine::Image> nd_Slider;
    engine::Ref<engine::Text> lb_reward;
    engine::Ref<engine::Button> btn_get;
    engine::Ref<engine::GameObject> unActive;

    void Awake() override;
    void RefreshTaskInfo(TaskInfo* t);
    void OnRefreshTask(TaskInfo* t);
    void OnClick(const std::string& name) override;
    void ShowNodeOut();
    void MoveOutEnd();

    // The claim's slide is under way (the reward is paid half-way through it).
    bool Sliding() const { return slide_->IsActive(); }

    void Fields(engine::FieldVisitor& v) override;

private:
    void SetLocalX(float x);

    engine::Transient<engine::TweenSequence> slide_;
    std::string text_;
};
