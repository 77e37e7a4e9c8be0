/*
 * Shows the player's gold and diamonds, reading both from PlayerManager at each redraw and keeping
 * no copy of the amounts. The events registered in Awake only say when to redraw, and OnEnable
 * redraws both so that the labels are current when the component appears.
 */
#include "screens/CurrencyComponent.h"

#include "engine/GameObject.h"

#include "economy/BigNumber.h"
#include "economy/PlayerManager.h"
#include "engine/Format.h"

void CurrencyComponent::Awake() {
    BaseMonBehaviour::Awake();
    RegEvent(EventEnum::DateReset, this, &CurrencyComponent::OnDateReset);
    RegEvent(EventEnum::GoldChange, this, &CurrencyComponent::OnGoldChange);
    RegEvent(EventEnum::DiamondChange, this, &CurrencyComponent::OnDiamondChange);
}

void CurrencyComponent::OnEnable() {
    BaseMonBehaviour::OnEnable();
    ShowGold();
    ShowDiamond();
}

void CurrencyComponent::ShowGold() {
    if (!lb_gold) return;
    std::string& s = *buffer_;
    // Both counters build their text in this one buffer and the formatters append, so without the
    // clear a counter would start with the text written before it.
    s.clear();
    MathSelf::BigNumber(PlayerManager::Instance().Gold()).AppendTo(s);
    lb_gold->SetText(s);
}

void CurrencyComponent::ShowDiamond() {
    if (!lb_diamond) return;
    std::string& s = *buffer_;
    s.clear();
    engine::fmt::AppendFormat(s, "{0}", PlayerManager::Instance().Diamond());
    lb_diamond->SetText(s);
}

void CurrencyComponent::OnGoldChange() { ShowGold(); }
void CurrencyComponent::OnDiamondChange() { ShowDiamond(); }

void CurrencyComponent::OnDateReset() {
    ShowGold();
    ShowDiamond();
}

void CurrencyComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("lb_gold", lb_gold);
    v("lb_diamond", lb_diamond);
}
