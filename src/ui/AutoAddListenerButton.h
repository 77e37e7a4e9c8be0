#pragma once
#include "core/BaseMonBehaviour.h"
#include "engine/ui/Button.h"

// Marks a button and says what kind of listener it wants; adds none itself.
class AutoAddListenerButton : public BaseMonBehaviour {
    GW_COMPONENT(AutoAddListenerButton)
public:
    enum class ListenerType { None = 0, Custom = 1, Close = 2 };

    ListenerType listenerType = ListenerType::Custom;
    // The button on the same object, taken at creation.
    engine::Ref<engine::Button> btn;

    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;
};
