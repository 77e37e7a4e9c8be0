/*
 * Draws one achievement row and handles its claim button. RefreshInfo keeps the id and fills the
 * widgets from the achievement's progress and its configured goal; OnClick looks the achievement
 * up again by that id, takes the reward and swaps the list for the reward popup.
 */
#include "screens/UIAchievement_Child.h"

#include <algorithm>

#include "economy/AchievementMgr.h"
#include "engine/Format.h"
#include "screens/UIAchievement.h"
#include "screens/UIAchievementComponent.h"
#include "ui/UI.h"

void UIAchievement_Child::RefreshInfo(int id) {
    info = id;
    achievementInfo = AchievementMgr::Instance().GetAchievementInfoInfo(id);
    AchievementInfo* a = achievementInfo;
    if (!a || !a->ConfigInfo()) return;  // the manager has logged the unknown id
    const AchievementConfigInfo& c = *a->ConfigInfo();

    // One member string serves both texts in turn, so it is cleared before each.
    text_.clear();
    engine::fmt::AppendFormat(text_, c.Content, c.ProductValue);
    if (lb_content) lb_content->SetText(text_);
    if (lb_reward) lb_reward->SetText(a->GetRewardStr());
    if (nd_GetReward) nd_GetReward->SetActive(a->IsGet());

    text_.clear();
    // The shown progress stops at the goal: 150 of 100 reads "100/100".
    engine::fmt::AppendFormat(text_, "{0}/{1}", std::min(a->CurrentValue(), c.ProductValue), c.ProductValue);
    if (lb_progress) lb_progress->SetText(text_);

    const bool reached = a->CurrentValue() >= c.ProductValue;
    if (btnGet) {
        // A claimed row hides the button; an unclaimed one shows it, but it can be pressed only
        // once the goal is reached.
        btnGet->gameObject()->SetActive(!a->IsGet());
        btnGet->interactable = reached;
    }
    if (unActive) unActive->SetActive(!reached);
    if (slider) slider->fillAmount = static_cast<float>(a->CurrentValue()) / static_cast<float>(c.ProductValue);
}

void UIAchievement_Child::OnClick(const std::string& name) {
    if (name != "btnGet") return;
    AchievementInfo* a = AchievementMgr::Instance().GetAchievementInfoInfo(info);
    // A second tap while the list closes finds the achievement already claimed.
    if (!a || a->IsGet() || !a->IsReach()) return;
    a->GetRewardByID();
    UI& ui = UI::Instance();
    ui.CloseForm<UIAchievement>();
    // Passed as a plain AchievementInfo*, the type the popup casts its first argument to.
    ui.ShowForm<UIAchievementComponent>({a});
}

void UIAchievement_Child::Fields(engine::FieldVisitor& v) {
    ListView_Child<int>::Fields(v);
    v("lb_reward", lb_reward);
    v("lb_content", lb_content);
    v("lb_progress", lb_progress);
    v("nd_GetReward", nd_GetReward);
    v("btnGet", btnGet);
    v("slider", slider);
    v("unActive", unActive);
}
