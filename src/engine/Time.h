#pragma once

namespace engine {

// Frame time as the game sees it. Advanced once per frame by the scene.
struct Time {
    static inline float deltaTime = 0.f;          // scaled, clamped to maximumDeltaTime
    static inline float unscaledDeltaTime = 0.f;  // clamped, not scaled
    static inline float time = 0.f;               // sum of scaled deltas
    static inline float unscaledTime = 0.f;
    static inline double realtimeSinceStartup = 0.0;
    static inline float timeScale = 1.f;  // 0 while the game is paused
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline float fixedStep = 1.f / 60.f;  // frame length of headless runs
    static inline long frameCount = 0;

    // Start of a frame that lasted `realSeconds` of real time.
    static void Advance(double realSeconds);
    static void Reset();
};

}  // namespace engine
