#pragma once
#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen as seen in the current frame. Positions are in
// pixels with the origin at the bottom-left of the screen, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
