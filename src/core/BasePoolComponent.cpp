/*
 * Keeps copies of a template node for reuse. A node moves between two lists: GetList while it is
 * in use and PoolList while it waits inactive under the pool's object. TakeNode picks or copies a
 * node, HandOut activates and places it, and RecycleNode reverses that. Each node carries an IPool
 * component whose hooks run on reuse and on recycling.
 */
#include "core/BasePoolComponent.h"

#include <algorithm>

#include "core/BasePool.h"
#include "engine/Scene.h"

namespace BufferPool {

BasePoolComponent* BasePoolComponent::Init(engine::GameObject* copyNode, engine::Transform* parent,
                                           engine::Transform* selfParent) {
    engine::Scene& scene = engine::Scene::Current();
    engine::GameObject* host = selfParent ? selfParent->gameObject() : scene.FindRoot("OtherPool");
    if (!host) host = scene.CreateObject("OtherPool");
    std::string name = "BasePool_" + (copyNode ? copyNode->name : std::string("null"));
    auto* pool = scene.CreateObject(name, host)->AddComponent<BasePoolComponent>();
    pool->copyGameObject = copyNode;
    pool->defaultParent = parent;
    // A template placed under a parent is hidden so that only its copies show; a template without
    // a parent keeps its state.
    if (copyNode && copyNode->parent()) copyNode->SetActive(false);
    return pool;
}

bool BasePoolComponent::CheckConfig() {
    if (!copyGameObject) {
        ErrLog("拷贝对象为空");
        return false;
    }
    return true;
}

IPool* BasePoolComponent::GetPoolComponent(engine::GameObject* node) {
    // A node's own IPool component wins; otherwise a BasePool with empty hooks is added, so
    // callers can use the result without a null test.
    if (auto* p = node->GetComponent<IPool>()) return p;
    return node->AddComponent<BasePool>();
}

engine::GameObject* BasePoolComponent::TakeNode() {
    if (!CheckConfig()) return nullptr;
    engine::GameObject* node = nullptr;
    // The loop drops dead entries from the front until it finds a live node. With entries dead, A,
    // B it removes two, returns A and leaves B waiting.
    while (!PoolList.empty() && !node) {
        node = PoolList.front().get();  // a node destroyed by someone else is skipped
        PoolList.erase(PoolList.begin());
    }
    if (!node) node = engine::Instantiate(copyGameObject.get(), gameObject());
    return node;
}

void BasePoolComponent::HandOut(engine::GameObject* node, engine::Transform* parent) {
    // The node is active before ReuseNode runs, but it gets its new parent and scale only
    // afterwards, so the hook must not rely on those.
    node->SetActive(true);
    GetPoolComponent(node)->ReuseNode();
    engine::Transform* p = parent ? parent : defaultParent.get();
    node->SetParent(p ? p->gameObject() : nullptr, false);
    node->transform()->localScale = scaleLocal;
    GetList.emplace_back(node);
}

engine::GameObject* BasePoolComponent::GetNode(engine::Transform* parent) {
    engine::GameObject* node = TakeNode();
    if (node) HandOut(node, parent);
    return node;
}

void BasePoolComponent::RecycleNode(engine::GameObject* node) {
    if (!CheckConfig() || !node || AlreadyParked(node)) return;
    auto it = std::find_if(GetList.begin(), GetList.end(), [node](const auto& r) { return r.get() == node; });
    if (it != GetList.end())
        GetList.erase(it);
    else
        ErrLog("此节点不属于此缓存池 " + gameObject()->name);
    // A node missing from GetList is reported but still parked here. RecycleNode runs while the
    // node is still active, before it is hidden.
    node->SetParent(gameObject(), false);
    GetPoolComponent(node)->RecycleNode();
    node->SetActive(false);
    PoolList.emplace_back(node);
}

void BasePoolComponent::RecycleAllNode() {
    if (!CheckConfig()) return;
    while (!GetList.empty()) {
        engine::GameObject* node = GetList.back().get();
        // References to destroyed nodes are dropped here, because RecycleNode ignores null and
        // would leave the entry in place.
        if (!node) {
            GetList.pop_back();
            continue;
        }
        RecycleNode(node);
    }
}

bool BasePoolComponent::AlreadyParked(engine::GameObject* node) {
    // Parking a node twice would hand the same object out as two nodes later.
    if (std::none_of(PoolList.begin(), PoolList.end(), [node](const auto& r) { return r.get() == node; }))
        return false;
    ErrLog("node " + node->name + " is already parked in " + gameObject()->name + "; not parked again");
    return true;
}

void BasePoolComponent::AddPoolNode(engine::GameObject* node) {
    if (!node || AlreadyParked(node)) return;
    node->SetParent(gameObject(), false);
    // The last node added sets the scale for every later hand-out. It is read after the move under
    // the pool, and the IPool hooks are not called.
    scaleLocal = node->transform()->localScale;
    node->SetActive(false);
    PoolList.emplace_back(node);
}

void BasePoolComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("copyGameObject", copyGameObject);
    v("defaultParent", defaultParent);
    v("scaleLocal", scaleLocal);
}

}  // namespace BufferPool
