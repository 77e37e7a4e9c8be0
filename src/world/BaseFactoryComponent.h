#pragma once
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "engine/GameObject.h"

class FactoryInfo;
class ShipComponent;
class BaseResetFactoryComponent;

// The view of one factory: its workshop rows, the faces shown while it is
// locked or open, its ship and its reset panel. Built from the factory's
// template when the world is loaded.
class BaseFactoryComponent : public BaseMonBehaviour {
    GW_COMPONENT(BaseFactoryComponent)
public:
    int factoryID = 1;
    FactoryInfo* factoryInfo = nullptr;
    engine::Ref<engine::Transform> lineParent;
    std::vector<engine::Ref<engine::GameObject>> UnlockShowList;
    std::vector<engine::Ref<engine::GameObject>> LockShowList;
    engine::Ref<ShipComponent> shipComponent;
    engine::Ref<BaseResetFactoryComponent> Upgrade;

    void Awake() override;
    void Start() override;

    void ShowGameActive();
    void RefreshResetComponent();
    void OnFactoryUnlock(int factoryID);
    void OnWorkShopUnlock(int workShopID);
    void OnFactoryResetUp(int factoryID);

    void Fields(engine::FieldVisitor& v) override;
};
