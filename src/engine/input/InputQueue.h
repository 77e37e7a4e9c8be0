#pragma once
#include <cstddef>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace engine {

// Pointer events waiting for the next input step. The window driver pushes
// what the platform reports, tests and the automation driver push made-up
// events; Input applies them in order at the start of the next frame.
//
// One frame takes at most one press or release per pointer (a press and a
// release pushed together show as Began in one frame and Ended in the next),
// so no tap is ever lost between two polls; moves in between are merged.
class InputQueue {
public:
    static void Push(const PointerEvent& e);
    static size_t size() { return events_.size(); }
    static bool empty() { return events_.empty(); }
    static void Clear();

private:
    friend class Input;
    static std::vector<PointerEvent>& Storage() { return events_; }
    static inline std::vector<PointerEvent> events_;
};

}  // namespace engine
