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
    // Applies the number culture to the C and C++ runtime (decimal point ".").
    static void SetCulture(const std::string& name);
};

}  // namespace engine
