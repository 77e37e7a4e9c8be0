#pragma once
#include "engine/Haptics.h"

namespace engine {

// Haptics for machines without a vibration motor: each pattern is an info line.
class LogHaptics final : public Haptics {
public:
    void LightImpact() override;
};

}  // namespace engine
