#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"

namespace engine {
namespace {
struct Installed {
    NullAudioDevice fallback;
    AudioDevice* current = nullptr;
};
Installed& TheInstalled() {
    static Installed i;
    return i;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
    Installed& i = TheInstalled();
    return i.current ? *i.current : i.fallback;
}

void AudioDevice::Use(AudioDevice* device) { TheInstalled().current = device; }

}  // namespace engine
