#pragma once
#include "core/ConfigEnums.h"

namespace BufferPool {

// The component on each pooled node: told when it is handed out and put back.
class IPool {
public:
    virtual ~IPool() = default;
    virtual void RecycleNode() = 0;
    virtual void ReuseNode() = 0;
};

// A node that knows which typed pool it belongs to.
class IPoolInter {
public:
    virtual ~IPoolInter() = default;
    virtual ::PoolType GetPoolType() const = 0;
    virtual void SetPoolType(::PoolType type) = 0;
};

}  // namespace BufferPool
