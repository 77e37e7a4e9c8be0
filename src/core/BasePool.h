#pragma once
#include "core/BaseMonBehaviour.h"
#include "core/IPool.h"

namespace BufferPool {

// Node component of standalone pools.
class BasePool : public BaseMonBehaviour, public IPool {
    GW_COMPONENT_NAMED(BasePool, "BasePool")
public:
    void RecycleNode() override {}
    void ReuseNode() override {}
};

}  // namespace BufferPool
