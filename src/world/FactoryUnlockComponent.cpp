#include "world/FactoryUnlockComponent.h"

#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "engine/Clock.h"
#include "flow/AdManager.h"
#include "world/BaseFactoryComponent.h"
#include "world/WorldText.h"

void FactoryUnlockComponent::Awake() {
    BaseMonBehaviour::Awake();
    // While the panel is hidden its factory is open, and every enabling
    // shows the price again, so listening while enabled is enough.
    RegEvent(EventEnum::FactoryWaitUnlock, this, &FactoryUnlockComponent::OnFactoryWaitUnlock);
}

void FactoryUnlockComponent::OnEnable() {
    BaseMonBehaviour::OnEnable();
    ShowUnlockCost();
}

FactoryInfo* FactoryUnlockComponent::Factory() const {
    BaseFactoryComponent* view = factoryComponent.get();
    return view ? FactoryMgr::Instance().GetFactoryInfo(view->factoryID) : nullptr;
}

void FactoryUnlockComponent::ShowUnlockCost() {
    FactoryInfo* f = Factory();
    if (!f) return;
    if (nd_unlockTime) nd_unlockTime->SetActive(f->WaitUnlock());
    if (nd_unlockCost) nd_unlockCost->SetActive(!f->WaitUnlock());
    // The countdown runs from now; until then the panel has nothing to step.
    if (f->WaitUnlock()) Wake();
    std::string& s = *text_;
    s.clear();
    s += "<sprite=0>";
    WorldText::AppendGold(s, f->GetUnlockCost());
    WorldText::Set(lb_unlock.get(), s);
}

void FactoryUnlockComponent::OnUpdate() { ShowUnlockTime(); }

void FactoryUnlockComponent::ShowUnlockTime() {
    FactoryInfo* f = Factory();
    engine::Text* label = f && f->WaitUnlock() ? lb_unlockTime.get() : nullptr;
    if (!label) {
        shownUnlock_->second = -1;
        // No countdown to show until the factory waits for its unlock
        // (ShowUnlockCost, on the bus's word or the next enabling, wakes it).
        // A panel not bound to a factory yet keeps looking.
        if (f) Sleep();
        return;
    }
    const int64_t left = f->EndUnlockTime() - engine::Clock::Now();
    const int64_t second = WorldText::CountdownSecond(left);
    if (second == shownUnlock_->second) return;
    std::string& s = *text_;
    s.clear();
    WorldText::AppendCountdown(s, left);
    label->SetText(s);
    shownUnlock_->second = second;
}

void FactoryUnlockComponent::OnFactoryWaitUnlock(int id) {
    BaseFactoryComponent* view = factoryComponent.get();
    if (view && id == view->factoryID) ShowUnlockCost();
}

void FactoryUnlockComponent::OnClick(const std::string& name) {
    FactoryInfo* f = Factory();
    if (!f) return;
    if (name == "btn_unlock") {
        f->UnlockFactory();
    } else if (name == "btn_ad") {
        engine::Ref<FactoryUnlockComponent> self(this);
        AdManager::Instance().ShowRewardAd(
            AdWatchType::UnLockFactoryShop,
            [self](AdWatchType type) {
                if (self) self->OnLockFactoryShopWatchFinish(type);
            },
            true);
    }
}

void FactoryUnlockComponent::OnLockFactoryShopWatchFinish(AdWatchType) {
    if (FactoryInfo* f = Factory()) f->UnlockFactoryNoTime();
}

void FactoryUnlockComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("nd_unlockCost", nd_unlockCost);
    v("nd_unlockTime", nd_unlockTime);
    v("lb_unlock", lb_unlock);
    v("lb_unlockTime", lb_unlockTime);
    v("factoryComponent", factoryComponent);
}
