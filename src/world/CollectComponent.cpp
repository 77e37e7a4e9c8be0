/*
 * Shows the gold held by the chosen factory's workshops and collects it on a tap. The factory
 * pointer is cached, and Start and the ChangeChooseFactory event renew it; the gold events only
 * redraw the amount.
 */
#include "world/CollectComponent.h"

#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "world/WorldText.h"

void CollectComponent::Awake() {
    BaseMonBehaviour::Awake();
    RegEvent(EventEnum::DateReset, this, &CollectComponent::ShowWorkAllGold);
    RegEvent(EventEnum::WorkShopRecycleGold, this, &CollectComponent::ShowWorkAllGold);
    RegEvent(EventEnum::WorkShopGetGold, this, &CollectComponent::OnWorkShopGold);
    RegEvent(EventEnum::ChangeChooseFactory, this, &CollectComponent::OnChangeChooseFactory);
}

// Reads the current choice directly, because a factory chosen before Awake registered the event
// would otherwise be missed.
void CollectComponent::Start() { OnChangeChooseFactory(); }

void CollectComponent::OnChangeChooseFactory() {
    factory = FactoryMgr::Instance().chooseFactoryInfo;
    ShowWorkAllGold();
}

void CollectComponent::ShowWorkAllGold() {
    if (!factory) return;
    // The bare amount has its own buffer because both labels use it, the first with a sprite tag
    // in front.
    std::string& t = *plain_;
    t.clear();
    WorldText::AppendGoldFixed(t, factory->GetAllWorkGold());
    if (lb_workAllGold) {
        std::string& s = *text_;
        s.clear();
        s += "<sprite=0>";
        s += t;
        lb_workAllGold->SetText(s);
    }
    if (lb_workAllGold2) lb_workAllGold2->SetText(t);
}

void CollectComponent::OnClick(const std::string& name) {
    if (name != "btnCollect") {
        WarnLog("没有方法响应的按钮:" + name);
        return;
    }
    if (flashAnimation) flashAnimation->Play();
    // The labels are not redrawn here; that is left to the gold events registered in Awake.
    if (factory) factory->CollectFactoryGold();
}

void CollectComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("flashAnimation", flashAnimation);
    v("lb_workAllGold", lb_workAllGold);
    v("lb_workAllGold2", lb_workAllGold2);
}
