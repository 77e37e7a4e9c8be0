/*
 * Connects the button on the same object to the target form's CloseForm during Awake. If either
 * the button or the target is missing at that moment, it logs an error and adds no listener, so a
 * target assigned later stays unconnected.
 */
#include "ui/Btn_CloseUI.h"

#include "engine/ui/Button.h"
#include "engine/GameObject.h"

void Btn_CloseUI::OnClick() {
    if (sendTarget) sendTarget->CloseForm();
}

void Btn_CloseUI::Awake() {
    BaseMonBehaviour::Awake();
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        ErrLog("没有按钮节点");
        return;
    }
    if (!sendTarget) {
        ErrLog("没有发送目标");
        return;
    }
    engine::Ref<Btn_CloseUI> self(this);
    button->onClick->AddListener(
        [self] {
            if (self) self->OnClick();
        },
        reinterpret_cast<uintptr_t>(this));
}

void Btn_CloseUI::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("sendTarget", sendTarget);
}
