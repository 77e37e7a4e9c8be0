#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"

namespace engine {

// Click listeners of a button. Listeners added while a click is delivered
// run from the next click on.
class ClickEvent {
public:
    using Listener = std::function<void()>;
    // `key` identifies the listener for RemoveListener (0: anonymous).
    void AddListener(Listener fn, uintptr_t key = 0);
    void RemoveListener(uintptr_t key);
    void RemoveAllListeners();
    // Calls every listener; an error in one is reported (as raised by
    // `owner`, when given) and the rest are still called.
    void Invoke(const Component* owner = nullptr);
    size_t count() const { return listeners_ ? listeners_->size() : 0; }

private:
    struct Entry {
        uintptr_t key;
        Listener fn;
    };
    std::shared_ptr<const std::vector<Entry>> listeners_;
};

// A pressable element: clicks reach the listeners only while the button is
// active, enabled and interactable.
class Button : public Component {
    GW_COMPONENT(Button)
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Transient<ClickEvent> onClick;

    // Delivers a click as if the player pressed the button; false (nothing
    // delivered) when it is hidden or not interactable.
    bool Click();
    bool IsClickable() const { return interactable && isActiveAndEnabled(); }
    // Colour the button is drawn with now.
    Color CurrentTint() const { return interactable ? normalColor : disabledColor; }

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
