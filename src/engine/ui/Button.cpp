#include "engine/ui/Button.h"

#include <algorithm>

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

void ClickEvent::Invoke() {
    auto snapshot = listeners_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.fn();
}

bool Button::Click() {
    if (!IsClickable()) return false;
    onClick->Invoke();
    return true;
}

void Button::Fields(FieldVisitor& v) {
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("disabledColor", disabledColor);
}

}  // namespace engine
