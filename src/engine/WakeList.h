#pragma once
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;

// Components asleep (Component::Sleep) until one kind of news arrives: Add()
// notes one, WakeAll() wakes every one noted so far and forgets them. A
// component gone meanwhile is skipped. Noting one twice keeps one entry;
// once the list has grown, noting and waking allocate nothing.
class WakeList {
public:
    void Add(Component& c);
    void WakeAll();
    bool empty() const { return waiting_.empty(); }
    size_t size() const { return waiting_.size(); }

private:
    std::vector<Ref<Component>> waiting_;
};

}  // namespace engine
