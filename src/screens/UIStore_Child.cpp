/*
 * Shows one store pack and sells it for diamonds. RefreshInfo looks up the pack's config by ID and
 * keeps the pointer, which Buy later reads, so a row must be bound before it can sell. A purchase
 * goes through the wallet check, the payment, a short rest of the button and then the delivery by
 * pack type. A failed check shakes the button instead. OnDisable ends both timed effects before
 * the row is reused.
 */
#include "screens/UIStore_Child.h"

#include "core/ConfigManager.h"
#include "core/FormGate.h"
#include "core/General.h"
#include "core/StoreConfig.h"
#include "economy/BigNumber.h"
#include "economy/FactoryMgr.h"
#include "economy/PlayerManager.h"
#include "economy/StoreManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/tween/TweenSequence.h"
#include "screens/UIRewardBurst.h"

namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;
constexpr int kDay = 24 * kHour;

}  // namespace

// Integer division drops the remainder: 90000 s gives "1d", 5400 s gives "1h", and 59 s appends
// nothing and returns false.
bool UIStore_Child::AppendDuration(std::string& out, int seconds) {
    if (seconds >= kDay) return engine::fmt::AppendFormat(out, "{0}d", seconds / kDay);
    if (seconds >= kHour) return engine::fmt::AppendFormat(out, "{0}h", seconds / kHour);
    if (seconds >= kMinute) return engine::fmt::AppendFormat(out, "{0}m", seconds / kMinute);
    return false;
}

void UIStore_Child::RefreshInfo(int id) {
    info = id;
    storeConfigInfo = StoreManager::Instance().GetStoreInfo(id);
    const StoreConfigInfo* c = storeConfigInfo;
    // An unknown ID leaves the old label texts in place, but the null config makes Buy do nothing.
    if (!c) return;

    text_.clear();
    engine::fmt::AppendFormat(text_, "{0}", c->Prize);
    if (lb_prize) lb_prize->SetText(text_);

    text_.clear();
    if (AppendDuration(text_, c->Value) && lb_time) lb_time->SetText(text_);

    if (c->StoreType == StoreType::TimeSpeedUp) {
        text_.clear();
        // The multiplier comes from the general config, so it is the same for every speed-up pack;
        // packs differ in duration and price.
        engine::fmt::AppendFormat(text_, "x{0}", ConfigManager::Instance().general()->speedUpRatio);
        if (lb_value) lb_value->SetText(text_);
    } else if (c->StoreType == StoreType::GetTimeMoney) {
        text_.clear();
        // Income per second times the pack's seconds: at 200 gold per second a 3600 s pack shows
        // 720000. The label is a snapshot and does not follow later income changes.
        MathSelf::BigNumber(FactoryMgr::Instance().GetAllWorkSpeed() * c->Value).AppendTo(text_);
        if (lb_value) lb_value->SetText(text_);
    }
}

void UIStore_Child::OnClick(const std::string& name) {
    if (name == "btnBuy") Buy();
}

void UIStore_Child::Buy() {
    const StoreConfigInfo* c = storeConfigInfo;
    if (!c) return;
    // A tap that the resting button still took (same frame) buys nothing.
    if (rest_->IsActive()) return;
    PlayerManager& player = PlayerManager::Instance();
    if (!player.CheckEnoughCount(c->PrizeType, c->Prize, true)) {
        Refuse();
        return;
    }
    // Payment and rest come before the delivery, so the button is already locked when the
    // factories or the gold change.
    player.SetDiamond(player.Diamond() - c->Prize);
    Rest();
    if (c->StoreType == StoreType::TimeSpeedUp) {
        FactoryMgr::Instance().AddSpeedUpEndTime(c->Value);
        FormGate::ShowMessage(kBoughtMessage);
    } else if (c->StoreType == StoreType::GetTimeMoney) {
        // The income of the moment of purchase, not the one the label showed.
        player.SetGold(player.Gold() + FactoryMgr::Instance().GetAllWorkSpeed() * c->Value);
        UIRewardBurst::Gold(transform()->position());
    }
}

void UIStore_Child::Rest() {
    if (btnBuy) btnBuy->interactable = false;
    // The callback holds a Ref, not a bare this, because the row may be destroyed before the delay
    // is over.
    engine::Ref<UIStore_Child> self(this);
    *rest_ = engine::Tween::DelayedCall(kBuyRest, [self] {
                 if (UIStore_Child* row = self.get(); row && row->btnBuy) row->btnBuy->interactable = true;
             }).SetUpdate(true);
}

void UIStore_Child::Refuse() {
    // Not enough diamonds: the wallet's toast says so, the button shakes.
    if (!btnBuy || shake_->IsActive()) return;
    engine::Transform* t = btnBuy->transform();
    // The resting x is read only when no shake is running; read in mid-shake, an offset position
    // would become the new resting place. From x = 100 the button goes to 112, 88, 106 and back to
    // 100 in 0.27 s.
    const float x = t->localPosition.x;
    *shake_ = engine::Tween::Sequence()
                  .Append(engine::Tween::LocalMoveX(t, x + 12.f, 0.05f))
                  .Append(engine::Tween::LocalMoveX(t, x - 12.f, 0.1f))
                  .Append(engine::Tween::LocalMoveX(t, x + 6.f, 0.07f))
                  .Append(engine::Tween::LocalMoveX(t, x, 0.05f))
                  .SetUpdate(true);
}

void UIStore_Child::OnDisable() {
    // A row going back to its pool comes out clean next time.
    if (rest_->IsActive()) rest_->Kill(true);
    // Killing with completion puts the button back at its resting x instead of leaving it
    // off-centre.
    if (shake_->IsActive()) shake_->Kill(true);
    ListView_Child<int>::OnDisable();
}

void UIStore_Child::Fields(engine::FieldVisitor& v) {
    ListView_Child<int>::Fields(v);
    v("lb_time", lb_time);
    v("lb_prize", lb_prize);
    v("lb_value", lb_value);
    v("btnBuy", btnBuy);
}
