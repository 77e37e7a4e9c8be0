#include "engine/WakeList.h"

#include "engine/Component.h"

namespace engine {

void WakeList::Add(Component& c) {
    for (const auto& w : waiting_)
        if (w.object() == &c) return;
    waiting_.emplace_back(&c);
}

void WakeList::WakeAll() {
    // Waking runs no game code, so nothing joins the list while it is read.
    for (const auto& w : waiting_)
        if (Component* c = w.get()) c->Wake();
    waiting_.clear();
}

}  // namespace engine
