/*
 * Plays coin bursts: Awake hands the two template objects to the shared node pool, and the gold
 * and diamond methods differ only in the pool they pass to Show. A burst returns to its pool
 * through endAction_, which Awake fills in, so Awake has to run before the first Show.
 */
#include "screens/UIEffect.h"

#include "engine/GameObject.h"

#include "core/NodePoolManager.h"
#include "flow/SoundManager.h"

void UIEffect::Awake() {
    BaseUI::Awake();
    auto& pools = BufferPool::NodePoolManager::Instance();
    if (goldChild) pools.AddNodePool(::PoolType::GoldEffectCoin, goldChild->gameObject());
    if (diamondChild) pools.AddNodePool(::PoolType::DiamondEffectCoin, diamondChild->gameObject());
    *endAction_ = [](CoinEffectComponent* burst) { BufferPool::NodePoolManager::Instance().RecycleNode(burst); };
}

void UIEffect::Show(::PoolType pool, engine::Vec3 startPos, engine::Transform* endTarget) {
    CoinEffectComponent* c = BufferPool::NodePoolManager::Instance().GetNode<CoinEffectComponent>(pool, transform());
    // No node means no burst and no sound.
    if (!c) return;
    // Start and target are set first, so StartEffect begins with both in place.
    c->transform()->SetPosition(startPos);
    c->targetPos = endTarget;
    c->StartEffect(*endAction_);
    SoundManager::Instance().PlayCue(SoundManager::Cue::Coin);
}

void UIEffect::ShowGoldEffect(engine::Vec3 startPos, engine::Transform* endTarget) {
    Show(::PoolType::GoldEffectCoin, startPos, endTarget);
}

void UIEffect::ShowDiamondEffect(engine::Vec3 startPos, engine::Transform* endTarget) {
    Show(::PoolType::DiamondEffectCoin, startPos, endTarget);
}

void UIEffect::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("goldChild", goldChild);
    v("diamondChild", diamondChild);
}
