/*
 * Looks up the button on the same object once, in Awake, and logs an error when there is none.
 */
#include "ui/AutoAddListenerButton.h"

#include "engine/GameObject.h"

void AutoAddListenerButton::Awake() {
    BaseMonBehaviour::Awake();
    btn = GetComponent<engine::Button>();
    if (!btn) ErrLog("没有按钮节点");
}

void AutoAddListenerButton::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("listenerType", listenerType);
}
