/*
 * Offers one of three bonuses and pays it after a rewarded ad. OnShow takes the kind from
 * FlyGoldMgr and shows only the matching picture and button; a click goes through Ask, which
 * requests the ad, and its callback reaches OnAdFinish, which pays and closes. What is paid
 * follows the ad type handed back, not currentType. Two flags guard the path: adPending_ blocks a
 * second request while an ad is open, and rewarded_ blocks a second payment in the same showing.
 */
#include "screens/UIFlyReward.h"

#include "core/ConfigManager.h"
#include "core/FormGate.h"
#include "core/General.h"
#include "economy/BigNumber.h"
#include "economy/FactoryMgr.h"
#include "economy/FlyGoldMgr.h"
#include "economy/PlayerManager.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/Format.h"
#include "flow/AdManager.h"
#include "screens/UIRewardBurst.h"

namespace {

void SetShown(engine::GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

void UIFlyReward::OnShow(const FormArgs& /*args*/) {
    // The form can be shown again, so both flags of the last showing are cleared; a leftover
    // rewarded_ would make Ask ignore every press.
    adPending_ = false;
    rewarded_ = false;
    currentType = FlyGoldMgr::Instance().currentType;
    // Everything is hidden first, so a new kind doesn't leave the picture or button of the
    // previous one visible; None leaves all six hidden.
    for (engine::GameObject* g : {image_speed.get(), image_coin.get(), image_autoCollect.get(), btnCollect.get(),
                                  btnBoost.get(), btnAutoCollect.get()})
        SetShown(g, false);

    const General* general = ConfigManager::Instance().general();
    switch (currentType) {
        case FlyRewardType::Boost:
            SetShown(image_speed.get(), true);
            SetShown(btnBoost.get(), true);
            SetText(lb_title.get(), "Boost");
            text_.clear();
            engine::fmt::AppendFormat(text_, "X{0}", general->speedUpRatio);
            SetText(lb_reward.get(), text_);
            // AppendFormat adds to the end, so text_ is emptied before each label or it would
            // still carry the previous one.
            text_.clear();
            // These are the base minutes only: 300 s reads as 5 MIN, and OnAdFinish adds the
            // research seconds on top.
            engine::fmt::AppendFormat(text_, "SPEED UP YOUR PRODUCTION FOR {0} MIN!", general->bootTimeSec / 60);
            SetText(lb_Desc.get(), text_);
            text_.clear();
            engine::fmt::AppendFormat(text_, "Boost X{0}", general->speedUpRatio);
            SetText(lb_boost.get(), text_);
            break;
        case FlyRewardType::AutoCollect:
            SetShown(image_autoCollect.get(), true);
            SetShown(btnAutoCollect.get(), true);
            SetText(lb_title.get(), "Auto Collect");
            SetText(lb_reward.get(), "");
            text_.clear();
            engine::fmt::AppendFormat(text_, "AUTO COLLECT IN ALL FACTORIES FOR {0} MIN!",
                                      general->autoCollectTimeSec / 60);
            SetText(lb_Desc.get(), text_);
            break;
        case FlyRewardType::Coin:
            SetShown(image_coin.get(), true);
            SetShown(btnCollect.get(), true);
            SetText(lb_title.get(), "Free Cash");
            text_.clear();
            MathSelf::BigNumber(FlyGoldMgr::Instance().reward).AppendTo(text_);
            SetText(lb_reward.get(), text_);
            SetText(lb_Desc.get(), "Free Cash");
            break;
        case FlyRewardType::None:
            break;
    }
}

void UIFlyReward::OnClick(const std::string& name) {
    if (btnCollect && name == btnCollect->name) {
        Ask(AdWatchType::FlyCoin);
    } else if (btnBoost && name == btnBoost->name) {
        Ask(AdWatchType::FlyBoost);
    } else if (btnAutoCollect && name == btnAutoCollect->name) {
        Ask(AdWatchType::FlyAutoCollect);
    } else {
        BaseUI::OnClick(name);
    }
}

void UIFlyReward::Ask(AdWatchType type) {
    if (adPending_ || rewarded_) return;
    AdManager& ads = AdManager::Instance();
    // Read before the call, since showing an ad may change it. With no ad ready adPending_ ends up
    // false, so the button can be pressed again.
    const bool asked = ads.RewardReady();
    // The callbacks hold a Ref and test it, as the answer can come after the form is gone.
    engine::Ref<UIFlyReward> self(this);
    ads.ShowRewardAd(
        type,
        [self](AdWatchType t) {
            if (UIFlyReward* form = self.get()) form->OnAdFinish(t);
        },
        true,
        [self] {
            if (UIFlyReward* form = self.get()) form->adPending_ = false;
            FormGate::ShowMessage(AdManager::kFailedMessage);
        });
    adPending_ = asked;
}

int UIFlyReward::ResearchBonusSeconds(UpgradeType upgradeType) {
    const UpgradeInfo* r =
        UpgradeMgr::Instance().GetUpgradeInfo(UpgradeInfo::GetSaveKey(upgradeType, 0));
    if (!r || !r->ConfigInfo()) return 0;
    // Profit 0.5 at level 3 gives 0.5 * 3 * 60 = 90 seconds.
    const float seconds = r->ConfigInfo()->Profit * static_cast<float>(r->Level()) * 60.0f;
    return static_cast<int>(seconds);
}

void UIFlyReward::OnAdFinish(AdWatchType adWatchType) {
    adPending_ = false;
    // One bonus per showing, however the ad service answers.
    if (rewarded_) return;
    // Set before paying, so a repeated callback stops at the check above.
    rewarded_ = true;
    const General* general = ConfigManager::Instance().general();
    FactoryMgr& factories = FactoryMgr::Instance();
    if (adWatchType == AdWatchType::FlyAutoCollect) {
        factories.AddAutoCollectTime(general->autoCollectTimeSec +
                                     ResearchBonusSeconds(UpgradeType::AutoCollectTime));
    } else if (adWatchType == AdWatchType::FlyBoost) {
        factories.AddSpeedUpEndTime(general->bootTimeSec + ResearchBonusSeconds(UpgradeType::SpeedTime));
    } else if (adWatchType == AdWatchType::FlyCoin) {
        PlayerManager& player = PlayerManager::Instance();
        player.SetGold(player.Gold() + FlyGoldMgr::Instance().reward);
        // The burst starts at the coin picture, or at the form's own position when that is not
        // set; the position is read before CloseForm.
        UIRewardBurst::Gold(image_coin ? image_coin->transform()->position() : transform()->position());
    }
    CloseForm();
}

void UIFlyReward::OnClose() { FlyGoldMgr::Instance().isFly = false; }

void UIFlyReward::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("currentType", currentType);
    v("lb_title", lb_title);
    v("lb_reward", lb_reward);
    v("lb_Desc", lb_Desc);
    v("lb_boost", lb_boost);
    v("image_speed", image_speed);
    v("image_coin", image_coin);
    v("image_autoCollect", image_autoCollect);
    v("btnCollect", btnCollect);
    v("btnBoost", btnBoost);
    v("btnAutoCollect", btnAutoCollect);
}
