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
//
// Every button answers a press the same way: while the finger is down it
// shrinks to `pressScale` and darkens to `pressDarken` over `pressTime`
// (unscaled time, so it also works while the game is paused), and grows back
// when the finger lifts or leaves. A click delivered without a press (the
// driver's `tap`) plays the same dip and return. At rest a button sleeps
// (Component::Sleep) until the next press or click.
class Button : public Component {
    GW_COMPONENT(Button)
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressScale = 0.92f;
    float pressDarken = 0.8f;  // colour factor at full press
    float pressTime = 0.08f;   // seconds from rest to full press
    Transient<ClickEvent> onClick;

    // Called for every delivered click before its listeners (the game plays
    // its click sound here). One hook for all buttons; nullptr: none.
    using ClickHook = void (*)(Button&);
    static void SetClickHook(ClickHook hook);

    // Delivers a click as if the player pressed the button; false (nothing
    // delivered) when it is hidden or not interactable.
    bool Click();
    bool IsClickable() const { return interactable && isActiveAndEnabled(); }
    // Colour the button is drawn with now (its press darkening included).
    Color CurrentTint() const;
    // 0 at rest, 1 fully pressed.
    float pressAmount() const { return press_->amount; }
    bool pressed() const { return press_->held; }

    // Pointer contact from the event system: down on the button, and up or
    // away (a release, a cancel or a drag that took the press over).
    void OnPointerDown();
    void OnPointerUp();

    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    struct Press {
        float amount = 0.f;
        bool held = false;
        bool pulse = false;  // a click without a press: dip, then return
        bool scaled = false; // restScale holds the scale to return to
        Vec3 restScale{1, 1, 1};
    };
    void ApplyPress();
    void Restore();
    Transient<Press> press_;
};

}  // namespace engine
