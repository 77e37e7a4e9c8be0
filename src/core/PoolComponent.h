#pragma once
#include "core/BasePoolComponent.h"

namespace BufferPool {

// A pool addressed by type through the NodePoolManager.
class PoolComponent : public BasePoolComponent {
    GW_COMPONENT_NAMED(PoolComponent, "PoolComponent")
public:
    ::PoolType poolType = ::PoolType::None;

    bool CheckConfig() override;
    IPool* GetPoolComponent(engine::GameObject* node) override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace BufferPool
