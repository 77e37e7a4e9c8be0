#pragma once
#include <string>

#include "core/BaseMonBehaviour.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

class FactoryInfo;

// The collect control: how much gold the chosen factory's workshops hold,
// and a tap that moves it to the wallet.
class CollectComponent : public BaseMonBehaviour {
    GW_COMPONENT(CollectComponent)
public:
    engine::Ref<engine::ParticleSystem> flashAnimation;
    engine::Ref<engine::Text> lb_workAllGold;
    engine::Ref<engine::Text> lb_workAllGold2;
    FactoryInfo* factory = nullptr;

    void Awake() override;
    void Start() override;
    void OnClick(const std::string& name) override;

    void ShowWorkAllGold();
    void OnChangeChooseFactory();

    void Fields(engine::FieldVisitor& v) override;

private:
    void OnWorkShopGold(int) { ShowWorkAllGold(); }
    engine::Transient<std::string> text_;
    engine::Transient<std::string> plain_;
};
