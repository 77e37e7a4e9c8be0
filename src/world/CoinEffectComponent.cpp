/*
 * Takes num coins from a pool, sends them to targetPos and returns each to the pool as it lands.
 * The last landing fires endAction.
 */
#include "world/CoinEffectComponent.h"

#include "core/NodePoolManager.h"
#include "engine/RectTransform.h"
#include "world/CoinComponent.h"

void CoinEffectComponent::Awake() {
    BaseMonBehaviour::Awake();
    if (Coin) BufferPool::NodePoolManager::Instance().AddNodePool(poolType, Coin.get());
}

void CoinEffectComponent::StartEffect(std::function<void(CoinEffectComponent*)> action) {
    endAction = std::move(action);
    StartEffect();
}

void CoinEffectComponent::StartEffect() {
    endActionCount = 0;
    if (!dynamic_cast<engine::RectTransform*>(transform())) return;
    auto& pools = BufferPool::NodePoolManager::Instance();
    for (int i = 0; i < num; ++i) {
        CoinComponent* coin = pools.GetNode<CoinComponent>(poolType, transform());
        if (!coin) return;
        coin->transform()->localPosition = {0.f, 0.f, 0.f};
        // Set before InitAnimation, which builds its tweens from t1 and t2. A time of 0.5 gives
        // legs of 0.35 and 0.15.
        coin->t1 = 0.7f * time;
        coin->t2 = 0.3f * time;
        coin->InitAnimation(targetPos.get(), [this](CoinComponent* c) { moveEnd(c); });
    }
}

void CoinEffectComponent::moveEnd(CoinComponent* coin) {
    BufferPool::NodePoolManager::Instance().RecycleNode(coin);
    ++endActionCount;
    if (endActionCount == num && endAction) {
        // Moved out and cleared before the call, so the action runs once per StartEffect and may
        // itself start a new burst with another action.
        auto action = std::move(endAction);
        endAction = nullptr;
        action(this);
    }
}

void CoinEffectComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("Coin", Coin);
    v("num", num);
    v("targetPos", targetPos);
    v("time", time);
    v("poolType", poolType);
}
