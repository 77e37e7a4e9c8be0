#pragma once
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

class BaseFactoryComponent;

// The ship of a factory: products head for `startPos` and jump onto one of
// its landing points. It shows the factory's earning speed and the gold
// waiting, and starts its effects when the first product lands.
class ShipComponent : public BaseMonBehaviour {
    GW_COMPONENT(ShipComponent)
public:
    engine::Ref<engine::Text> lb_workAllGold;
    engine::Ref<engine::Text> lb_AllSpeed;
    engine::Ref<BaseFactoryComponent> factoryComponent;
    engine::Ref<engine::Transform> startPos;
    std::vector<engine::Ref<engine::Transform>> endPosList;
    bool isPlayingEffect = false;
    std::vector<engine::Ref<engine::ParticleSystem>> effectList;

    void Awake() override;
    void Start() override;

    void ShowAllSpeed();
    void ShowAllMoney();
    void OnFinisErupt(int factoryID);

    void Fields(engine::FieldVisitor& v) override;

private:
    void OnDateReset();
    void OnSpeedChange(int) { ShowAllSpeed(); }
    void OnMoneyChange(int) { ShowAllMoney(); }
    int FactoryID() const;
    engine::Transient<std::string> text_;
};
