#pragma once
#include "engine/Haptics.h"

namespace engine {

// Counts the patterns played, for tests. Installs itself while it lives.
class RecordingHaptics final : public Haptics {
public:
    RecordingHaptics() { Haptics::Use(this); }
    ~RecordingHaptics() override { Haptics::Use(nullptr); }
    RecordingHaptics(const RecordingHaptics&) = delete;
    RecordingHaptics& operator=(const RecordingHaptics&) = delete;

    void LightImpact() override { ++lightImpacts; }
    int lightImpacts = 0;
};

}  // namespace engine
