/*
 * Turns each frame's real length into the shared static clocks, clamping before scaling.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double realSeconds) {
    realtimeSinceStartup += realSeconds;
    // A 2 s stall at timeScale 0.5 gives unscaledDeltaTime 1/3 and deltaTime 1/6.
    unscaledDeltaTime = std::min(static_cast<float>(realSeconds), maximumDeltaTime);
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = 0.f;
    realtimeSinceStartup = 0.0;
    timeScale = 1.f;
    frameCount = 0;
}

}  // namespace engine
