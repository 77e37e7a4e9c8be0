/*
 * Runs frames without a window: it installs its own audio device for its lifetime, passes the
 * fixed step as frame time instead of waiting, and still sends each presented frame through its
 * renderer.
 */
#include "engine/NullPlatform.h"

#include "engine/Application.h"
#include "engine/Haptics.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace engine {

NullPlatform::NullPlatform() { AudioDevice::Use(&audio_); }

NullPlatform::~NullPlatform() {
    // Clears the slot only if it still holds this device. Installed() comes first so that
    // Current() is not asked for a missing one.
    if (AudioDevice::Installed() && &AudioDevice::Current() == &audio_) AudioDevice::Use(nullptr);
}

bool NullPlatform::PollEvents(Scene*) { return !Application::quitRequested; }

double NullPlatform::WaitForNextFrame() { return Time::fixedStep; }

void NullPlatform::PresentFrame(const Scene& scene, const UIDrawList* ui) {
    renderer_.BeginFrame(Screen::width, Screen::height);
    renderer_.DrawScene(scene);
    if (ui) renderer_.DrawUI(*ui);
    // Overlays follow the UI, so they are drawn over it.
    renderer_.DrawOverlays(scene);
    renderer_.EndFrame();
}

bool NullPlatform::Screenshot(const std::string&, std::string* error) {
    if (error) *error = "screenshots need the window build (this run is headless)";
    return false;
}

Haptics& NullPlatform::haptics() { return Haptics::Current(); }

}  // namespace engine
