#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Value-changed listeners of a scroll area; they receive its normalised
// position. Listeners added while the event is delivered run from the next
// delivery on.
class ScrollRectEvent {
public:
    using Listener = std::function<void(Vec2)>;
    // `key` identifies the listener for RemoveListener (0: anonymous).
    void AddListener(Listener fn, uintptr_t key = 0);
    void RemoveListener(uintptr_t key);
    void RemoveAllListeners();
    void Invoke(Vec2 normalizedPosition);
    size_t count() const { return listeners_ ? listeners_->size() : 0; }

private:
    struct Entry {
        uintptr_t key;
        Listener fn;
    };
    std::shared_ptr<const std::vector<Entry>> listeners_;
};

}  // namespace engine
