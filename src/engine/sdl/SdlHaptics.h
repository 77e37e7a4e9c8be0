#pragma once
#include <SDL.h>

#include "engine/Haptics.h"
#include "engine/LogHaptics.h"

namespace engine {

// SDL's first haptic device when the machine has one; otherwise each pattern
// is a log line.
class SdlHaptics final : public Haptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void LightImpact() override;
    bool hasDevice() const { return device_ != nullptr; }

private:
    SDL_Haptic* device_ = nullptr;
    LogHaptics fallback_;
};

}  // namespace engine
