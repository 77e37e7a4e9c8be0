#pragma once

namespace engine {

// Easing curves: progress 0..1 of a tween's time to progress of its value.
// The back curves leave 0..1 on purpose (they pull back or overshoot).
enum class Ease {
    Default,  // the manager's default (out-quadratic unless changed)
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
};

// Value of `ease` at time fraction t (0..1). Default reads as OutQuad here;
// tweens resolve Default to their manager's setting when they are created.
float EaseValue(Ease ease, float t);

}  // namespace engine
