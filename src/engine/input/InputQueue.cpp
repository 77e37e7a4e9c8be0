#include "engine/input/InputQueue.h"

#include "engine/input/Input.h"

namespace engine {

void InputQueue::Push(const PointerEvent& e) {
    // Room for a burst of events up front, so that polling seldom grows it.
    if (events_.capacity() == 0) events_.reserve(64);
    events_.push_back(e);
    Input::NoteQueued();
}

void InputQueue::Clear() { events_.clear(); }

}  // namespace engine
