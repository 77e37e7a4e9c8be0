#pragma once
#include <string>

#include "core/BaseMonBehaviour.h"
#include "engine/ui/Text.h"

// The reset ("upgrade") panel of a factory whose workshops are all open.
class BaseResetFactoryComponent : public BaseMonBehaviour {
    GW_COMPONENT(BaseResetFactoryComponent)
public:
    engine::Ref<engine::Text> lb_cost;
    int factoryID = 1;

    void OnEnable() override;
    void OnClick(const std::string& name) override;
    void SetFactoryID(int id) { factoryID = id; }
    void RefreshCost();

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Transient<std::string> text_;
};
