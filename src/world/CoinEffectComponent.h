/*
 * Declares a coin burst set up through its fields: Awake registers the Coin prefab under poolType,
 * and StartEffect launches num coins from that pool.
 */
#pragma once
#include <functional>

#include "core/BaseMonBehaviour.h"
#include "core/ConfigEnums.h"
#include "engine/GameObject.h"

class CoinComponent;

// A burst of coin icons flying across the interface to a currency display.
class CoinEffectComponent : public BaseMonBehaviour {
    GW_COMPONENT(CoinEffectComponent)
public:
    engine::Ref<engine::GameObject> Coin;
    int num = 0;
    engine::Ref<engine::Transform> targetPos;
    float time = 0.5f;
    ::PoolType poolType = ::PoolType::None;
    std::function<void(CoinEffectComponent*)> endAction;
    // Landings in the current burst. StartEffect sets it to 0, and endAction fires when it reaches
    // num.
    int endActionCount = 0;

    void Awake() override;
    void StartEffect();
    void StartEffect(std::function<void(CoinEffectComponent*)> endAction);

    void Fields(engine::FieldVisitor& v) override;

private:
    void moveEnd(CoinComponent* coin);
};
