/*
 * Pays out the offline gold in one of three ways: plain on closing, times a ratio after an ad, or
 * times another ratio for diamonds. OnShow reads the amount into money and clears the flags;
 * OnClick picks the way, and each payment adds to the player's gold, starts the coin effect and
 * closes the form. paid_ is shared by the three ways and is set before the gold changes, so one
 * showing cannot pay by two of them.
 */
#include "screens/UIOffline.h"

#include "engine/GameObject.h"

#include <cstdint>

#include "core/ConfigManager.h"
#include "core/General.h"
#include "economy/BigNumber.h"
#include "economy/PlayerManager.h"
#include "engine/Format.h"
#include "flow/AdManager.h"
#include "screens/UIEffect.h"
#include "screens/UIPlayer.h"
#include "ui/UI.h"

namespace {

// The amount handed over, whatever number type the caller used.
bool AmountOf(const std::any& a, double& out) {
    // any_cast matches the exact type and converts nothing, so each number type needs its own try:
    // an int 250 gives 250.0, while a short matches none, returns false and leaves out untouched.
    if (const auto* d = std::any_cast<double>(&a)) out = *d;
    else if (const auto* f = std::any_cast<float>(&a)) out = *f;
    else if (const auto* i = std::any_cast<int>(&a)) out = *i;
    else if (const auto* l = std::any_cast<long>(&a)) out = static_cast<double>(*l);
    else if (const auto* ll = std::any_cast<long long>(&a)) out = static_cast<double>(*ll);
    else if (const auto* u = std::any_cast<unsigned>(&a)) out = *u;
    else return false;
    return true;
}

}  // namespace

void UIOffline::Awake() { BaseUI::Awake(); }

// The game creates its main forms while it loads, before the tables are
// read, so the fixed labels are written once, at the first show.
void UIOffline::WriteFixedLabels() {
    if (fixedLabelsWritten_) return;
    const General* g = ConfigManager::Instance().general();
    // The flag is still false here, so the next show tries again.
    if (!g) return;
    fixedLabelsWritten_ = true;
    if (lb_adRatio) lb_adRatio->SetText(engine::fmt::Format("x{0}", g->OfflineADRatio));
    if (lb_diamondRatio) lb_diamondRatio->SetText(engine::fmt::Format("x{0}", g->OfflineDiamondRatio));
    if (lb_diamondCost) lb_diamondCost->SetText(engine::fmt::Format("{0}", g->OfflineDiamondCost));
}

void UIOffline::OnShow(const FormArgs& args) {
    WriteFixedLabels();
    if (args.empty()) {
        ErrLog("没有消息内容");
        // Clears the amount left from an earlier showing.
        if (lb_money) lb_money->SetText("");
        CloseForm();
        return;
    }
    double amount = 0;
    if (!AmountOf(args[0], amount)) {
        // Not an amount at all: nothing to pay, and nothing to offer.
        ErrLog("offline amount is not a number");
        if (lb_money) lb_money->SetText("");
        CloseForm();
        return;
    }
    paid_ = false;
    adPending_ = false;
    money = amount;
    if (lb_money) lb_money->SetText(MathSelf::BigNumber(money).ToString());
}

void UIOffline::OnClick(const std::string& name) {
    // Guards btnClose as well, since that button also pays.
    if (paid_) return;
    if (name == "btnClose") {
        paid_ = true;
        PlayerManager& p = PlayerManager::Instance();
        p.SetGold(p.Gold() + money);
        ShowGoldAction();
        CloseForm();
    } else if (name == "btnAD") {
        // One ad at a time: a second tap while it plays neither starts another nor says "not ready".
        if (adPending_) return;
        AdManager& ads = AdManager::Instance();
        // Set before the ad is asked for, so a callback that runs during the call can still clear
        // it. With no ad ready it stays false and the button can be tried again.
        adPending_ = ads.RewardReady();
        engine::Ref<UIOffline> self(this);
        // The callbacks hold a Ref instead of this, because the form may be gone by the time the
        // ad ends.
        ads.ShowRewardAd(
            AdWatchType::Offline,
            [self](AdWatchType type) {
                if (!self) return;
                self->adPending_ = false;
                self->GetADOfflineReward(type);
            },
            true,
            [self] {
                if (self) self->adPending_ = false;
            });
    } else if (name == "btnDiamond") {
        const General* g = ConfigManager::Instance().general();
        // The balance is checked only here; GetDiamondReward subtracts the cost without looking,
        // so call it after this check.
        if (g && PlayerManager::Instance().CheckEnoughCount(PrizeType::Diamond, g->OfflineDiamondCost, true))
            GetDiamondReward();
    }
}

void UIOffline::GetADOfflineReward(AdWatchType /*adWatchType*/) {
    if (paid_) return;
    paid_ = true;
    const General* g = ConfigManager::Instance().general();
    // Without the table the ad still pays the plain amount. With money 500 and a ratio of 2, gold
    // rises by 1000.
    const double ratio = g ? static_cast<double>(g->OfflineADRatio) : 1.0;
    PlayerManager& p = PlayerManager::Instance();
    p.SetGold(p.Gold() + money * ratio);
    ShowGoldAction();
    CloseForm();
}

void UIOffline::GetDiamondReward() {
    if (paid_) return;
    paid_ = true;
    const General* g = ConfigManager::Instance().general();
    if (!g) return;
    PlayerManager& p = PlayerManager::Instance();
    // With a cost of 10, a ratio of 3 and money 500, diamonds fall by 10 and gold rises by 1500.
    p.SetDiamond(p.Diamond() - g->OfflineDiamondCost);
    p.SetGold(p.Gold() + money * static_cast<double>(g->OfflineDiamondRatio));
    ShowGoldAction();
    CloseForm();
}

// Only the picture of the payment: the gold is already added, so a form or node that is absent
// costs the player nothing. Callers run it before CloseForm, while the start node still belongs to
// a showing form.
void UIOffline::ShowGoldAction() {
    UI& ui = UI::Instance();
    UIPlayer* bar = ui.GetForm<UIPlayer>(true);
    UIEffect* effect = ui.GetForm<UIEffect>(true);
    if (!bar || !effect || !startNode || !bar->goldNode) return;
    effect->ShowGoldEffect(startNode->position(), bar->goldNode.get());
}

void UIOffline::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("lb_money", lb_money);
    v("money", money);
    v("startNode", startNode);
    v("lb_adRatio", lb_adRatio);
    v("lb_diamondRatio", lb_diamondRatio);
    v("lb_diamondCost", lb_diamondCost);
}
