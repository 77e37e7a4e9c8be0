/*
 * Plays a short rumble on the haptic device opened at construction, and passes the tap to the
 * fallback when there is no device or it refuses.
 */
#include "engine/sdl/SdlHaptics.h"

namespace engine {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    if (SDL_NumHaptics() > 0) {
        device_ = SDL_HapticOpen(0);
        // A device that cannot rumble is closed, so a non-null device_ has passed rumble setup.
        if (device_ && SDL_HapticRumbleInit(device_) != 0) {
            SDL_HapticClose(device_);
            device_ = nullptr;
        }
    }
}

SdlHaptics::~SdlHaptics() {
    if (device_) SDL_HapticClose(device_);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::LightImpact() {
    // A light tap: a quarter strength for 20 ms.
    if (device_ && SDL_HapticRumblePlay(device_, 0.25f, 20) == 0) return;
    fallback_.LightImpact();
}

}  // namespace engine
