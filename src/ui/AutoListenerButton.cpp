/*
 * Listens for clicks from enable to disable and passes each one to the target with the object's
 * name. The object's own address is the key that pairs adding the listener with removing it.
 */
#include "ui/AutoListenerButton.h"

#include "core/LogClass.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"

void AutoListenerButton::OnClick() {
    if (sendTarget) sendTarget->OnClick(name());
}

void AutoListenerButton::OnEnable() {
    engine::Button::OnEnable();
    if (!sendTarget) {
        LogClass::WarnLog("没有发送组件目标,name:" + name(), engine::TypeNameOf(typeid(*this)), name());
        // No listener is added here, so a target assigned later takes effect only at the next
        // enable.
        return;
    }
    onClick->AddListener([this] { OnClick(); }, reinterpret_cast<uintptr_t>(this));
    *listening_ = true;
}

void AutoListenerButton::OnDisable() {
    engine::Button::OnDisable();
    // Only what the enable step added; the target may have gone since.
    if (*listening_) onClick->RemoveListener(reinterpret_cast<uintptr_t>(this));
    *listening_ = false;
}

void AutoListenerButton::Fields(engine::FieldVisitor& v) {
    engine::Button::Fields(v);
    v("sendTarget", sendTarget);
}
