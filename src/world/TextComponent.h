#pragma once
#include "core/BaseMonBehaviour.h"
#include "core/IPool.h"
#include "engine/Math.h"

// A floating earnings text: it pops in, rises two units and goes back to
// its pool.
class TextComponent : public BaseMonBehaviour, public BufferPool::IPool, public BufferPool::IPoolInter {
    GW_COMPONENT(TextComponent)
public:
    static constexpr float rangeValue = 1.f;

    ::PoolType poolType = ::PoolType::TextAnimation;
    bool isStart = false;
    engine::Vec3 endPosition{};
    float speed = 1.f;

    ::PoolType GetPoolType() const override { return poolType; }
    void SetPoolType(::PoolType type) override { poolType = type; }
    void RecycleNode() override {}
    void ReuseNode() override {}

    void ShowMove();
    void OnUpdate() override;

    void Fields(engine::FieldVisitor& v) override;
};
