/*
 * Maps pool types to pool components for the whole scene. The template overloads let callers fetch
 * and return a component directly, using the same pool lookup and recycling path as the plain node
 * calls.
 */
#pragma once
#include <map>

#include "core/PoolComponent.h"
#include "core/SingletonMonoBehavior.h"

namespace BufferPool {

// Owns one pool per PoolType, reachable from anywhere by type.
class NodePoolManager : public SingletonMonoBehavior<NodePoolManager> {
    GW_COMPONENT_NAMED(NodePoolManager, "NodePoolManager")
public:
    void AddNodePool(::PoolType nodeType, engine::GameObject* copyNode);
    PoolComponent* GetNodePool(::PoolType nodeType);
    engine::GameObject* GetNode(::PoolType nodeType, engine::Transform* parent = nullptr);
    template <class T>
    T* GetNode(::PoolType nodeType, engine::Transform* parent = nullptr) {
        PoolComponent* pool = GetNodePool(nodeType);
        return pool ? pool->GetNode<T>(parent) : nullptr;
    }
    void RecycleNode(engine::GameObject* node);
    // The node overload is preferred for a GameObject pointer, so the inner call does not recurse.
    template <class T>
    void RecycleNode(T* component) {
        if (component) RecycleNode(component->gameObject());
    }
    void RecycleAllNode(::PoolType nodeType);

private:
    // A reference may be empty while its key remains, so lookups test both.
    engine::Transient<std::map<::PoolType, engine::Ref<PoolComponent>>> poolDict;
};

}  // namespace BufferPool
