/*
 * Turns presses and clicks into a short dip of the button and calls to its listeners.
 * OnPointerDown, OnPointerUp and Click set flags in the shared press state, and Update moves the
 * press amount towards 1 or 0 from them. That amount drives the scale through ApplyPress and the
 * colour through CurrentTint.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/FrameGuard.h"

namespace engine {
namespace {
Button::ClickHook g_clickHook = nullptr;
}  // namespace

void Button::SetClickHook(ClickHook hook) { g_clickHook = hook; }

void ClickEvent::AddListener(Listener fn, uintptr_t key) {
    // Changes go into a copy, because an Invoke in progress may be iterating over the current
    // vector.
    auto next = listeners_ ? std::make_shared<std::vector<Entry>>(*listeners_) : std::make_shared<std::vector<Entry>>();
    next->push_back({key, std::move(fn)});
    listeners_ = std::move(next);
}

void ClickEvent::RemoveListener(uintptr_t key) {
    if (!listeners_) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const auto& e : *listeners_)
        if (e.key != key) next->push_back(e);
    listeners_ = std::move(next);
}

void ClickEvent::RemoveAllListeners() { listeners_.reset(); }

void ClickEvent::Invoke(const Component* owner) {
    // Holding a reference keeps this list alive if a listener removes itself; a listener removed
    // during delivery still runs this once.
    auto snapshot = listeners_;
    if (!snapshot) return;
    // A listener that fails is reported; the others still hear the click.
    for (const auto& e : *snapshot) FrameGuard::Run(owner, "click listener", e.fn);
}

bool Button::Click() {
    if (!IsClickable()) return false;
    // EventSystem lifts the pointer before it clicks, so a quick tap also gets a pulse and dips
    // fully.
    if (!press_->held) {
        press_->pulse = true;
        Wake();
    }
    if (g_clickHook) g_clickHook(*this);
    onClick->Invoke(this);
    return true;
}

Color Button::CurrentTint() const {
    Color c = interactable ? normalColor : disabledColor;
    const float k = 1.f + (pressDarken - 1.f) * press_->amount;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void Button::OnPointerDown() {
    if (!IsClickable()) return;
    press_->held = true;
    press_->pulse = false;
    Wake();
}

void Button::OnPointerUp() { press_->held = false; }

void Button::Update() {
    Press& p = *press_;
    const bool down = p.held || p.pulse;
    // At rest until the next press or click wakes it.
    if (!down && p.amount <= 0.f) {
        Sleep();
        return;
    }
    // With a pressTime of 0.08 and a 0.016 s frame the step is 0.2, so five updates reach the
    // bottom.
    const float step = pressTime > 0.f ? Time::unscaledDeltaTime / pressTime : 1.f;
    if (down) {
        p.amount = std::min(1.f, p.amount + step);
        if (p.amount >= 1.f) p.pulse = false;  // a pulse turns back at the bottom
    } else {
        p.amount = std::max(0.f, p.amount - step);
    }
    ApplyPress();
}

void Button::ApplyPress() {
    Press& p = *press_;
    Transform* t = transform();
    if (!t) return;
    // Captured once per dip: reading the scale again mid-press would take the shrunken value as
    // the rest scale.
    if (!p.scaled) {
        p.restScale = t->localScale;
        p.scaled = true;
    }
    if (p.amount <= 0.f) {
        Restore();
        return;
    }
    // Half pressed with pressScale 0.92 gives 1 - 0.08 * 0.5 = 0.96.
    const float k = 1.f + (pressScale - 1.f) * p.amount;
    t->localScale = {p.restScale.x * k, p.restScale.y * k, p.restScale.z * k};
}

void Button::Restore() {
    Press& p = *press_;
    if (p.scaled)
        if (Transform* t = transform()) t->localScale = p.restScale;
    p.scaled = false;
    p.amount = 0.f;
}

// A button that disappears mid-press (its click closed the form) comes back at rest.
void Button::OnDisable() {
    press_->held = press_->pulse = false;
    Restore();
}

void Button::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("disabledColor", disabledColor);
    v("pressScale", pressScale);
    v("pressDarken", pressDarken);
    v("pressTime", pressTime);
}

}  // namespace engine
