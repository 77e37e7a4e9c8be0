/*
 * Turns the previewed model by sideways drags and clears the stage on closing. Touch events
 * registered in Awake feed the handlers, which share _prevPosition; the model itself is reached
 * through UICamera, which may be absent.
 */
#include "screens/UILock.h"

#include "engine/GameObject.h"
#include "flow/AdManager.h"
#include "world/UICamera.h"

void UILock::Awake() {
    BaseUI::Awake();
    RegEvent(EventEnum::TouchStart, this, &UILock::OnTouchStart);
    RegEvent(EventEnum::TouchMove, this, &UILock::OnTouchMove);
    RegEvent(EventEnum::TouchEnd, this, &UILock::OnTouchEnd);
}

void UILock::OnShow(const FormArgs& /*args*/) {}

// A new touch starts from its own point, so the model doesn't jump by the gap since the last one.
void UILock::OnTouchStart(engine::Vec3 position) { _prevPosition = position; }

void UILock::OnTouchMove(engine::Vec3 position) {
    // A move from x = 100 to 120 gives 20, a turn of -20 about y.
    const float d = position.x - _prevPosition.x;
    UICamera* stage = UICamera::Instance();
    if (stage && stage->childNode) stage->childNode->transform()->Rotate(engine::Vec3{0.f, -1.f, 0.f} * d);
    _prevPosition = position;
}

void UILock::OnTouchEnd(engine::Vec3 /*position*/) {}

void UILock::OnClose() {
    UICamera* stage = UICamera::Instance();
    AdManager& ads = AdManager::Instance();
    if (stage && stage->id > 4 && ads.RewardReady()) {
        engine::Ref<UILock> self(this);
        ads.ShowRewardAd(
            AdWatchType::NoReward,
            [self](AdWatchType type) {
                if (UILock* form = self.get()) form->ADFinish(type);
            },
            false);
    }
    // Runs with or without an ad.
    if (stage) stage->ReCycleChild();
}

void UILock::ADFinish(AdWatchType /*adWatchType*/) {}

void UILock::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("_prevPosition", _prevPosition);
}
