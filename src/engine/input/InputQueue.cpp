#include "engine/input/InputQueue.h"

#include "engine/input/Input.h"

namespace engine {

std::vector<PointerEvent>& InputQueue::Storage() {
    static std::vector<PointerEvent> events = [] {
        std::vector<PointerEvent> v;
        v.reserve(64);
        return v;
    }();
    return events;
}

void InputQueue::Push(const PointerEvent& e) {
    Storage().push_back(e);
    Input::NoteQueued();
}

size_t InputQueue::size() { return Storage().size(); }

void InputQueue::Clear() { Storage().clear(); }

}  // namespace engine
