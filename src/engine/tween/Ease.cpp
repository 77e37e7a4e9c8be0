/*
 * Maps a tween's time fraction to its value fraction with closed-form curves; t is not clamped, so
 * callers keep it within 0..1.
 */
#include "engine/tween/Ease.h"

namespace engine {

namespace {
// Amount of pull-back of the back curves: about 10 % past the ends.
constexpr float kBack = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::Default:
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::InBack:
            return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.f;
            // u runs from -1 to 0: t = 0 gives 1 - 1 = 0, and t = 1 gives 1.
            return 1.f + u * u * ((kBack + 1.f) * u + kBack);
        }
    }
    return t;
}

}  // namespace engine
