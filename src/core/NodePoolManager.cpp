/*
 * Keeps one pool component per type as a child of this manager's node and routes requests to it. A
 * type must be added before nodes can be fetched or recycled; otherwise an error is logged and
 * nothing is handed out or put back. A returning node is matched to its pool by the type its
 * IPoolInter component reports.
 */
#include "core/NodePoolManager.h"

#include "core/EnumNames.h"

namespace BufferPool {

void NodePoolManager::AddNodePool(::PoolType nodeType, engine::GameObject* copyNode) {
    auto it = poolDict->find(nodeType);
    // An entry whose reference has become empty counts as missing and is replaced. A live pool
    // keeps its first template.
    if (it == poolDict->end() || !it->second) {
        engine::Scene& scene = *gameObject()->scene();
        auto* pool = scene.CreateObject(EnumName(nodeType), gameObject())->AddComponent<PoolComponent>();
        pool->copyGameObject = copyNode;
        pool->poolType = nodeType;
        (*poolDict)[nodeType] = pool;
    }
    // Runs even if the pool already existed. A template without a parent keeps its active state.
    if (copyNode && copyNode->parent()) copyNode->SetActive(false);
}

PoolComponent* NodePoolManager::GetNodePool(::PoolType nodeType) {
    auto it = poolDict->find(nodeType);
    if (it == poolDict->end() || !it->second) {
        ErrLog("当前类型缓存池没有被初始化 无法获取 nodeType:" + EnumName(nodeType));
        return nullptr;
    }
    return it->second.get();
}

engine::GameObject* NodePoolManager::GetNode(::PoolType nodeType, engine::Transform* parent) {
    PoolComponent* pool = GetNodePool(nodeType);
    return pool ? pool->GetNode(parent) : nullptr;
}

void NodePoolManager::RecycleNode(engine::GameObject* node) {
    if (!node) return;
    IPoolInter* inter = node->GetComponent<IPoolInter>();
    if (!inter) {
        ErrLog("节点上没有绑定 IPoolInter组件 name:" + node->name);
        return;
    }
    if (PoolComponent* pool = GetNodePool(inter->GetPoolType())) pool->RecycleNode(node);
}

void NodePoolManager::RecycleAllNode(::PoolType nodeType) {
    if (PoolComponent* pool = GetNodePool(nodeType)) pool->RecycleAllNode();
}

}  // namespace BufferPool
