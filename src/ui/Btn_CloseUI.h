#pragma once
#include "core/BaseMonBehaviour.h"
#include "ui/BaseUI.h"

// Closes `sendTarget` (with its close effect) when the button on the same
// object is clicked.
class Btn_CloseUI : public BaseMonBehaviour {
    GW_COMPONENT(Btn_CloseUI)
public:
    engine::Ref<BaseUI> sendTarget;

    using BaseMonBehaviour::OnClick;
    void OnClick();

    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;
};
