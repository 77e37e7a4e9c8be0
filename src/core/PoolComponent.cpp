/*
 * Adds a type to the base pool, rejects the None type, and stamps nodes for their return.
 */
#include "core/PoolComponent.h"

#include "core/Pool.h"

namespace BufferPool {

bool PoolComponent::CheckConfig() {
    if (poolType == ::PoolType::None) return false;
    return BasePoolComponent::CheckConfig();
}

IPool* PoolComponent::GetPoolComponent(engine::GameObject* node) {
    IPoolInter* inter = node->GetComponent<IPoolInter>();
    if (!inter) inter = node->AddComponent<Pool>();
    inter->SetPoolType(poolType);
    // The two interfaces are unrelated, so this casts across the object and gives null if IPool is
    // not implemented.
    return dynamic_cast<IPool*>(inter);
}

void PoolComponent::Fields(engine::FieldVisitor& v) {
    BasePoolComponent::Fields(v);
    v("poolType", poolType);
}

}  // namespace BufferPool
