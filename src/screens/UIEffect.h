#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "ui/BaseUI.h"
#include "world/CoinEffectComponent.h"

// The coin-effect form: owns the pools of gold and diamond coin bursts and
// flies a burst from any point of the screen to a currency counter.
class UIEffect : public BaseUI {
    GW_COMPONENT(UIEffect)
public:
    static std::string getPath() { return "UI/UIEffect"; }

    engine::Ref<CoinEffectComponent> goldChild;
    engine::Ref<CoinEffectComponent> diamondChild;

    void Awake() override;
    void ShowGoldEffect(engine::Vec3 startPos, engine::Transform* endTarget);
    void ShowDiamondEffect(engine::Vec3 startPos, engine::Transform* endTarget);

    void Fields(engine::FieldVisitor& v) override;

private:
    void Show(::PoolType pool, engine::Vec3 startPos, engine::Transform* endTarget);
    // One action returns every burst to its pool.
    engine::Transient<std::function<void(CoinEffectComponent*)>> endAction_;
};
