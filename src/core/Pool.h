#pragma once
#include "core/BaseMonBehaviour.h"
#include "core/IPool.h"

namespace BufferPool {

// Node component of typed pools: remembers the pool the node came from.
class Pool : public BaseMonBehaviour, public IPool, public IPoolInter {
    GW_COMPONENT_NAMED(Pool, "Pool")
public:
    ::PoolType poolType = ::PoolType::None;

    ::PoolType GetPoolType() const override { return poolType; }
    void SetPoolType(::PoolType type) override { poolType = type; }
    void RecycleNode() override {}
    void ReuseNode() override {}

    void Fields(engine::FieldVisitor& v) override {
        BaseMonBehaviour::Fields(v);
        v("poolType", poolType);
    }
};

}  // namespace BufferPool
