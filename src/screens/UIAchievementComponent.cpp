/*
 * Writes the claimed achievement's reward into the label and, on closing, shows the achievement
 * list again.
 */
#include "screens/UIAchievementComponent.h"

#include "economy/AchievementInfo.h"
#include "engine/GameObject.h"
#include "screens/UIAchievement.h"
#include "ui/UI.h"

void UIAchievementComponent::OnShow(const FormArgs& args) {
    if (args.empty()) return;
    // The pointer form of any_cast returns null on a type mismatch instead of throwing, so the
    // argument must be stored as exactly AchievementInfo*.
    AchievementInfo* const* a = std::any_cast<AchievementInfo*>(&args[0]);
    if (a && *a && lb_reward) lb_reward->SetText((*a)->GetRewardStr());
}

void UIAchievementComponent::OnClose() { UI::Instance().ShowForm<UIAchievement>(); }

void UIAchievementComponent::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_reward", lb_reward);
}
