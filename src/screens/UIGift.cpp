/*
 * Pays a gift's gold after a rewarded ad. OnShow takes the gift from the arguments through
 * UIGiftEntry, OnClick asks for the ad, and GetGiftReward pays when it finishes. The popup holds
 * the gift in giftInfo, which is empty once the gift is paid.
 */
#include "screens/UIGift.h"

#include "core/FormGate.h"
#include "economy/BigNumber.h"
#include "economy/GiftInfo.h"
#include "economy/PlayerManager.h"
#include "engine/GameObject.h"
#include "flow/AdManager.h"
#include "screens/UIGiftEntry.h"
#include "screens/UIRewardBurst.h"

void UIGift::OnShow(const FormArgs& args) {
    adPending_ = false;
    giftInfo = UIGiftEntry::Take(args);
    if (giftInfo) ShowSellPrize();
}

// Needs a gift: giftInfo is read without a check, so OnShow calls this only when Take returned
// one.
void UIGift::ShowSellPrize() {
    text_.clear();
    MathSelf::BigNumber(giftInfo->reward).AppendTo(text_);
    if (lb_count) lb_count->SetText(text_);
}

void UIGift::OnClick(const std::string& name) {
    if (name != "btnOK") {
        BaseUI::OnClick(name);
        return;
    }
    if (adPending_) return;
    AdManager& ads = AdManager::Instance();
    if (!ads.RewardReady()) {
        CloseForm();
        return;
    }
    engine::Ref<UIGift> self(this);
    // Set before the call, so a callback that answers at once can clear it again.
    adPending_ = true;
    ads.ShowRewardAd(
        AdWatchType::GoldProduct,
        [self](AdWatchType type) {
            if (UIGift* form = self.get()) form->GetGiftReward(type);
        },
        true,
        [self] {
            if (UIGift* form = self.get()) form->adPending_ = false;
            FormGate::ShowMessage(AdManager::kFailedMessage);
        });
}

void UIGift::GetGiftReward(AdWatchType) {
    adPending_ = false;
    // Paid once: the gift is spent with the first reward.
    std::shared_ptr<GiftInfo> gift = std::move(giftInfo);
    // The move has emptied giftInfo, so a second callback ends here.
    if (!gift) return;
    PlayerManager& player = PlayerManager::Instance();
    player.SetGold(player.Gold() + gift->reward);
    UIRewardBurst::Gold(transform()->position());
    CloseForm();
}

void UIGift::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_count", lb_count);
}
