/*
 * Keeps the listeners in a shared list that is replaced, not edited, on each change, so a delivery
 * in progress keeps its own.
 */
#include "engine/ui/ScrollRectEvent.h"

namespace engine {

void ScrollRectEvent::AddListener(Listener fn, uintptr_t key) {
    auto next = listeners_ ? std::make_shared<std::vector<Entry>>(*listeners_) : std::make_shared<std::vector<Entry>>();
    next->push_back({key, std::move(fn)});
    listeners_ = std::move(next);
}

// Drops every entry with this key; 0 therefore removes all anonymous listeners.
void ScrollRectEvent::RemoveListener(uintptr_t key) {
    if (!listeners_) return;
    auto next = std::make_shared<std::vector<Entry>>();
    for (const auto& e : *listeners_)
        if (e.key != key) next->push_back(e);
    listeners_ = std::move(next);
}

void ScrollRectEvent::RemoveAllListeners() { listeners_.reset(); }

void ScrollRectEvent::Invoke(Vec2 normalizedPosition) {
    // A listener removed during delivery still runs this time.
    auto snapshot = listeners_;
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.fn(normalizedPosition);
}

}  // namespace engine
