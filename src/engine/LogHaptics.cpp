/*
 * Turns a light impact into one info line through Log.
 */
#include "engine/LogHaptics.h"

#include "engine/Log.h"

namespace engine {

void LogHaptics::LightImpact() { Log::Info("haptics: light impact"); }

}  // namespace engine
