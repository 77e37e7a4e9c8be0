/*
 * Shows one task's progress and runs its claim. RefreshTaskInfo redraws the row from a TaskInfo,
 * called either by the owner or through the RefreshTask event. A valid click starts a slide, and
 * the reward is paid by a callback in the middle of it, while the row is off to the side. The same
 * slide blocks further claims until it ends.
 */
#include "screens/UITask_Child.h"

#include <algorithm>

#include "core/TaskConfig.h"
#include "economy/BigNumber.h"
#include "economy/TaskInfo.h"
#include "economy/TaskManager.h"
#include "engine/Format.h"
#include "engine/RectTransform.h"
#include "screens/UIRewardBurst.h"

namespace {

constexpr float kSlideX = 800.f;
constexpr float kSlideTime = 0.5f;

// Entry d of a ladder; a stored difficulty beyond a shortened table reads its last entry.
int At(const std::vector<int>& list, int d) {
    // With three entries, d = 5 reads index 2 and d = -1 reads index 0; an empty list gives 0.
    if (list.empty()) return 0;
    return list[static_cast<size_t>(std::clamp(d, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

void UITask_Child::Awake() {
    BaseMonBehaviour::Awake();
    RegEvent(EventEnum::RefreshTask, this, &UITask_Child::OnRefreshTask);
}

// Changes x only. On a plain Transform the cast gives null and both syncs are skipped.
void UITask_Child::SetLocalX(float x) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (rect) rect->SyncPosition();
    transform()->localPosition.x = x;
    if (rect) rect->SyncPosition();
}

void UITask_Child::RefreshTaskInfo(TaskInfo* t) {
    // The row is centred even when there is no task to show, so a reused or interrupted row does
    // not stay off to the side.
    SetLocalX(0.f);
    taskInfo = t;
    if (!t || !t->ConfigInfo()) return;
    const TaskConfigInfo& c = *t->ConfigInfo();
    const int d = t->DifficultValue();

    text_.clear();
    switch (c.TaskEnum) {
        case TaskEnum::PlayerGame:
            // This text takes its number from the config ladder, not from TargetValue() as the
            // other cases do.
            engine::fmt::AppendFormat(text_, c.Content, At(c.ProductValueList, d));
            break;
        case TaskEnum::CostGold:
        case TaskEnum::EarnGold: {
            std::string amount;
            MathSelf::BigNumber(t->TargetValue()).AppendTo(amount);
            engine::fmt::AppendFormat(text_, c.Content, amount);
            break;
        }
        case TaskEnum::WorkShopCount: {
            const int f = TaskManager::Instance().GetChooseFactorID();
            // Turns a running total into a count within the chosen factory, at ten per earlier
            // factory: for f = 3 and a target of 25 it shows 25 - 20 = 5.
            engine::fmt::AppendFormat(text_, c.Content, f, t->TargetValue() - (10.0 * f - 10.0));
            break;
        }
        default:
            engine::fmt::AppendFormat(text_, c.Content, t->TargetValue());
            break;
    }
    if (lb_content) lb_content->SetText(text_);

    text_.clear();
    engine::fmt::AppendFormat(text_, "\u00D7{0}", At(c.RewardValue, d));
    if (lb_reward) lb_reward->SetText(text_);

    const bool reached = t->CurrentValue() >= t->TargetValue();
    // A reached but already claimed task has a disabled button, yet unActive stays hidden, since
    // that depends on the target alone.
    if (btn_get) btn_get->interactable = reached && !t->IsGet();
    if (unActive) unActive->SetActive(!reached);
    if (nd_Slider) {
        // A target of 0 (no production yet to measure a gold target by) reads as done, not as 0/0.
        const float target = static_cast<float>(t->TargetValue());
        nd_Slider->fillAmount = target > 0.f ? static_cast<float>(t->CurrentValue()) / target : (reached ? 1.f : 0.f);
    }
}

void UITask_Child::OnRefreshTask(TaskInfo* t) {
    // Each row hears the event for every task, so it accepts only its own kind. An unbound row
    // ignores it; its first task must come through RefreshTaskInfo.
    if (taskInfo && t && taskInfo->Kind() == t->Kind()) RefreshTaskInfo(t);
}

void UITask_Child::OnClick(const std::string& name) {
    if (name != "btn_get") return;
    // One claim per slide: taps while the row is out would pay the next task too.
    if (Sliding() || !taskInfo || !taskInfo->IsReach() || taskInfo->IsGet()) return;
    // Nothing is paid yet at this point; the burst below plays at once, from where the row stands
    // before it moves.
    ShowNodeOut();
    UIRewardBurst::Diamonds(transform()->position());
}

void UITask_Child::ShowNodeOut() {
    engine::Transform* t = transform();
    engine::Ref<UITask_Child> self(this);
    auto seq = engine::Tween::Sequence();
    seq.Append(engine::Tween::LocalMoveX(t, kSlideX, kSlideTime));
    // Pay first, then jump to the left: a refresh triggered by the payment sets x to 0, which
    // would undo the jump if the order were reversed. The whole run is 0 to 800, jump to -800,
    // back to 0, in one second.
    seq.AppendCallback([self] {
        if (self) self->MoveOutEnd();
    });
    seq.AppendCallback([self] {
        if (self) self->SetLocalX(-kSlideX);
    });
    seq.Append(engine::Tween::LocalMoveX(t, 0.f, kSlideTime));
    seq.SetTarget(t);
    *slide_ = seq;
}

void UITask_Child::MoveOutEnd() {
    if (taskInfo) taskInfo->GetReward();
}

void UITask_Child::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("taskType", taskType);
    v("lb_content", lb_content);
    v("nd_Slider", nd_Slider);
    v("lb_reward", lb_reward);
    v("btn_get", btn_get);
    v("unActive", unActive);
}
