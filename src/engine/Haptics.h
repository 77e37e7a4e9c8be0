#pragma once

namespace engine {

// Short vibration patterns. The window build uses SDL's haptic device when
// there is one; otherwise a pattern is a log line.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void LightImpact() = 0;

    // The haptics the game uses, installed by the platform.
    static Haptics& Current();
    // The caller keeps `haptics` alive while it is in use; nullptr restores the log line.
    // Whether one is installed (Current() throws MissingService otherwise).
    static bool Installed();
    static void Use(Haptics* haptics);
};

}  // namespace engine
