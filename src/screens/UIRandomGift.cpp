/*
 * Offers a gift's gold directly or increased for an ad. OnShow takes the gift, fills both amounts
 * and starts the delay that reveals the direct button. Both ways end in Pay, which uses up
 * giftInfo, so that pointer also serves as the mark that there is still something to pay.
 */
#include "screens/UIRandomGift.h"

#include "core/CoDelegator.h"
#include "core/FormGate.h"
#include "economy/BigNumber.h"
#include "economy/GiftInfo.h"
#include "economy/PlayerManager.h"
#include "engine/GameObject.h"
#include "flow/AdManager.h"
#include "screens/UIGiftEntry.h"
#include "screens/UIRewardBurst.h"

void UIRandomGift::OnShow(const FormArgs& args) {
    adPending_ = false;
    // A delay left from an earlier showing would reveal the direct button too soon for this gift.
    StopDelay();
    giftInfo = UIGiftEntry::Take(args);
    if (giftInfo) ShowSellPrize();
}

void UIRandomGift::ShowSellPrize() {
    // AppendTo adds to the text, so the shared buffer is emptied before each amount.
    text_.clear();
    MathSelf::BigNumber(giftInfo->reward).AppendTo(text_);
    if (lb_count) lb_count->SetText(text_);
    text_.clear();
    MathSelf::BigNumber(giftInfo->GetADReward()).AppendTo(text_);
    if (lb_ADcount) lb_ADcount->SetText(text_);
    if (btnOK) btnOK->SetActive(false);
    coDelay = CoDelegator::Coroutine(DelayShowBtn(engine::Ref<UIRandomGift>(this)));
}

// Static, with the Ref passed by value: the coroutine keeps its own copy and can see after the
// wait whether the form still exists. A member coroutine would hold a bare this.
engine::Routine UIRandomGift::DelayShowBtn(engine::Ref<UIRandomGift> self) {
    co_await engine::WaitForSeconds(kDirectDelay);
    if (UIRandomGift* form = self.get()) {
        if (form->btnOK) form->btnOK->SetActive(true);
        // The routine is about to end, so StopDelay must not find its handle later.
        form->coDelay = {};
    }
}

void UIRandomGift::StopDelay() {
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void UIRandomGift::OnClick(const std::string& name) {
    if (name == "btnOK") {
        if (giftInfo && Pay(giftInfo->reward)) ShowGoldEffect();
    } else if (name == "btnAD") {
        if (adPending_ || !giftInfo) return;
        AdManager& ads = AdManager::Instance();
        const bool asked = ads.RewardReady();
        engine::Ref<UIRandomGift> self(this);
        ads.ShowRewardAd(
            AdWatchType::Gift,
            [self](AdWatchType type) {
                if (UIRandomGift* form = self.get()) form->GetGiftReward(type);
            },
            true,
            [self] {
                if (UIRandomGift* form = self.get()) form->adPending_ = false;
                FormGate::ShowMessage(AdManager::kFailedMessage);
            });
        // Stays false when no ad was ready, so the next tap asks again.
        adPending_ = asked;
    } else {
        BaseUI::OnClick(name);
    }
}

void UIRandomGift::GetGiftReward(AdWatchType) {
    adPending_ = false;
    if (giftInfo && Pay(giftInfo->GetADReward())) ShowGoldEffect();
}

bool UIRandomGift::Pay(double amount) {
    // The first payment spends the gift: a second tap while the popup closes
    // (or the ad ending after the direct button paid) finds nothing to pay.
    if (!giftInfo) return false;
    // The amount came by value, so dropping the gift does not change it.
    giftInfo = nullptr;
    PlayerManager& player = PlayerManager::Instance();
    player.SetGold(player.Gold() + amount);
    return true;
}

void UIRandomGift::ShowGoldEffect() {
    // The start point is read before the form closes.
    UIRewardBurst::Gold(transform()->position());
    CloseForm();
}

void UIRandomGift::OnClose() {
    StopDelay();
    // With the gift gone, an ad that ends after closing pays nothing.
    giftInfo = nullptr;
}

void UIRandomGift::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_count", lb_count);
    v("lb_ADcount", lb_ADcount);
    v("btnOK", btnOK);
}
