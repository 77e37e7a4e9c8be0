#pragma once
#include <string>

namespace engine {

// Process-wide settings the platform applies (screen sleep, quitting).
struct Application {
    static inline bool screenNeverSleep = false;
    static inline bool quitRequested = false;
    static inline std::string culture = "en-US";
    // Times the player asked to show or hide the debug panel (F1 in a window).
    static inline int debugPanelToggles = 0;
    // Frames a second the window loop runs at; 0 or less: the platform's own
    // default. (The background always runs at 10 and draws nothing.)
    static inline int targetFrameRate = 0;
    // True on phones and tablets, where the battery decides the frame cap.
    static bool IsPhone();
    // Applies the number culture to the C and C++ runtime (decimal point ".").
    static void SetCulture(const std::string& name);
};

}  // namespace engine
