#pragma once
#include "core/BaseMonBehaviour.h"
#include "engine/ui/Button.h"

// A button that reports its clicks by object name to `sendTarget`'s
// OnClick(name), while it is enabled.
class AutoListenerButton : public engine::Button {
    GW_COMPONENT(AutoListenerButton)
public:
    engine::Ref<BaseMonBehaviour> sendTarget;

    void OnClick();

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Transient<bool> listening_;
};
