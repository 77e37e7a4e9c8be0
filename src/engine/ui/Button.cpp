#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/FrameGuard.h"

namespace engine {

void ClickEvent::AddListener(Listener fn, uintptr_t key) {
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
    auto snapshot = listeners_;
    if (!snapshot) return;
    // A listener that fails is reported; the others still hear the click.
    for (const auto& e : *snapshot) FrameGuard::Run(owner, "click listener", e.fn);
}

bool Button::Click() {
    if (!IsClickable()) return false;
    onClick->Invoke(this);
    return true;
}

void Button::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("disabledColor", disabledColor);
}

}  // namespace engine
