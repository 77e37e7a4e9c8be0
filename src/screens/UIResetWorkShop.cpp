/*
 * Shows what the next stage brings a workshop and raises the stage after a rewarded ad. OnShow
 * picks the workshop and calls Refresh for the labels; btnAD asks for the ad, whose reward
 * callback calls StageUp and closes the form. adPending_ blocks taps while an ad is awaited, and
 * rewarded_ blocks a second stage in the same showing.
 */
#include "screens/UIResetWorkShop.h"

#include "core/ConfigManager.h"
#include "core/FormGate.h"
#include "core/General.h"
#include "economy/WorkShop.h"
#include "engine/Format.h"
#include "flow/AdManager.h"

void UIResetWorkShop::OnShow(const FormArgs& args) {
    adPending_ = false;
    rewarded_ = false;
    if (!args.empty()) {
        WorkShop* const* w = std::any_cast<WorkShop*>(&args[0]);
        // An argument of another type gives null, which leaves the labels unchanged and makes a
        // reward raise nothing. The workshop is not owned here.
        workShop = w ? *w : nullptr;
    }
    // Nothing else fills the labels, so they are filled once the workshop is known.
    Refresh();
}

void UIResetWorkShop::Refresh() {
    if (!workShop) return;
    const int s = workShop->Stage();
    next_.clear();
    // With maxStage 5, stage 1 shows "Stage 1 - 2" and stage 4 shows "Stage 4 - max".
    if (s + 1 == ConfigManager::Instance().general()->maxStage)
        next_ = "max";
    else
        engine::fmt::AppendFormat(next_, "{0}", s + 1);

    text_.clear();
    engine::fmt::AppendFormat(text_, "Stage {0} - {1}", s, next_);
    if (txtCurStage) txtCurStage->SetText(text_);
    text_ = "Stage ";
    text_ += next_;
    if (txtNextStage) txtNextStage->SetText(text_);
    text_.clear();
    // Counts from the stage being left: stage 0 offers + 100%, stage 2 offers + 300%.
    engine::fmt::AppendFormat(text_, "Profit + {0}%", 100 * s + 100);
    if (txtProfit) txtProfit->SetText(text_);
}

void UIResetWorkShop::OnClick(const std::string& name) {
    if (name != "btnAD" || adPending_ || rewarded_) return;
    AdManager& ads = AdManager::Instance();
    const bool asked = ads.RewardReady();
    engine::Ref<UIResetWorkShop> self(this);
    ads.ShowRewardAd(
        AdWatchType::UpStage,
        [self](AdWatchType type) {
            if (UIResetWorkShop* form = self.get()) form->GetADUpStageReward(type);
        },
        true,
        [self] {
            if (UIResetWorkShop* form = self.get()) form->adPending_ = false;
            FormGate::ShowMessage(AdManager::kFailedMessage);
        });
    adPending_ = asked;
}

void UIResetWorkShop::GetADUpStageReward(AdWatchType /*adWatchType*/) {
    adPending_ = false;
    // One stage per showing, however the ad service answers.
    if (rewarded_) return;
    // Set before StageUp and CloseForm, so a repeated callback finds the stage already given.
    rewarded_ = true;
    if (workShop) workShop->StageUp();
    CloseForm();
}

void UIResetWorkShop::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("txtCurStage", txtCurStage);
    v("txtNextStage", txtNextStage);
    v("txtProfit", txtProfit);
}
