#pragma once
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "core/IPool.h"
#include "engine/GameObject.h"

namespace BufferPool {

// One pool of nodes copied from a template: idle nodes wait inactive under
// the pool's object and are handed out again, oldest first.
class BasePoolComponent : public BaseMonBehaviour {
    GW_COMPONENT_NAMED(BasePoolComponent, "BasePoolComponent")
public:
    engine::Ref<engine::GameObject> copyGameObject;
    engine::Ref<engine::Transform> defaultParent;
    std::vector<engine::Ref<engine::GameObject>> PoolList;
    std::vector<engine::Ref<engine::GameObject>> GetList;
    engine::Vec3 scaleLocal{1, 1, 1};

    // A standalone pool under `selfParent` (or the top-level "OtherPool").
    static BasePoolComponent* Init(engine::GameObject* copyNode, engine::Transform* parent,
                                   engine::Transform* selfParent);

    engine::GameObject* GetNode(engine::Transform* parent = nullptr);
    template <class T>
    T* GetNode(engine::Transform* parent = nullptr) {
        engine::GameObject* node = TakeNode();
        if (!node) return nullptr;
        T* c = node->GetOrAddComponent<T>();
        HandOut(node, parent);
        return c;
    }
    void RecycleNode(engine::GameObject* node);
    void RecycleAllNode();
    void AddPoolNode(engine::GameObject* node);

    virtual bool CheckConfig();
    virtual IPool* GetPoolComponent(engine::GameObject* node);

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Steps 1-2 of handing out: an idle node or a fresh copy (nullptr if refused).
    engine::GameObject* TakeNode();
    void HandOut(engine::GameObject* node, engine::Transform* parent);
    // True (with an error line) when `node` already waits in PoolList.
    bool AlreadyParked(engine::GameObject* node);
};

}  // namespace BufferPool
