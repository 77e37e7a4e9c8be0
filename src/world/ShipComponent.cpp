/*
 * Keeps the ship's two labels in step with its factory and plays the landing effects. Awake
 * subscribes to the workshop events, Start fills the labels, and later events rebuild the label
 * they affect from the factory's totals. Both labels are built in the one buffer text_, so each
 * method clears it first.
 */
#include "world/ShipComponent.h"

#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "world/BaseFactoryComponent.h"
#include "world/WorldText.h"

void ShipComponent::Awake() {
    BaseMonBehaviour::Awake();
    RegEvent(EventEnum::DateReset, this, &ShipComponent::OnDateReset);
    // The handlers for level, stage and unlock ignore the ID they receive, so a change in another
    // factory also refreshes this label, with an unchanged total.
    RegEvent(EventEnum::WorkShopLevelUp, this, &ShipComponent::OnSpeedChange);
    RegEvent(EventEnum::WorkShopStageUp, this, &ShipComponent::OnSpeedChange);
    RegEvent(EventEnum::WorkShopUnlock, this, &ShipComponent::OnSpeedChange);
    RegEvent(EventEnum::WorkShopRecycleGold, this, &ShipComponent::ShowAllMoney);
    RegEvent(EventEnum::WorkShopGetGold, this, &ShipComponent::OnMoneyChange);
    RegEvent(EventEnum::FinisErupt, this, &ShipComponent::OnFinisErupt);
    isPlayingEffect = false;
    // Effects are emptied and stopped here so that they wait for the first landing.
    for (auto& effect : effectList)
        if (effect) {
            effect->Clear();
            effect->Stop();
        }
}

void ShipComponent::Start() {
    ShowAllSpeed();
    ShowAllMoney();
}

void ShipComponent::OnDateReset() {
    ShowAllSpeed();
    ShowAllMoney();
}

// Gives 0 while no factory view is linked; the label methods then return if no factory is found
// for it.
int ShipComponent::FactoryID() const {
    BaseFactoryComponent* view = factoryComponent.get();
    return view ? view->factoryID : 0;
}

void ShipComponent::ShowAllSpeed() {
    FactoryInfo* f = FactoryMgr::Instance().GetFactoryInfo(FactoryID());
    if (!f || !lb_AllSpeed) return;
    std::string& s = *text_;
    s.clear();
    s += "<sprite=0>";
    WorldText::AppendGoldFixed(s, f->GetAllWorkSpeed());
    s += "/s";
    lb_AllSpeed->SetText(s);
}

void ShipComponent::ShowAllMoney() {
    FactoryInfo* f = FactoryMgr::Instance().GetFactoryInfo(FactoryID());
    if (!f || !lb_workAllGold) return;
    std::string& s = *text_;
    s.clear();
    s += "<sprite=0>";
    WorldText::AppendGoldFixed(s, f->GetAllWorkGold());
    lb_workAllGold->SetText(s);
}

void ShipComponent::OnFinisErupt(int factoryID) {
    // Items from other factories send this event too, hence the ID test. Once the flag is set,
    // further landings do not restart the effects.
    if (isPlayingEffect || factoryID != FactoryID()) return;
    isPlayingEffect = true;
    for (auto& effect : effectList)
        if (effect) effect->Play();
}

void ShipComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("lb_workAllGold", lb_workAllGold);
    v("lb_AllSpeed", lb_AllSpeed);
    v("factoryComponent", factoryComponent);
    v("startPos", startPos);
    v("endPosList", endPosList);
    v("isPlayingEffect", isPlayingEffect);
    v("effectList", effectList);
}
