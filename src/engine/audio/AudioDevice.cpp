/*
 * Forwards the static accessors to one slot, created on first use so that static initialisation
 * order does not matter.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/ServiceSlot.h"

namespace engine {
namespace {
ServiceSlot<AudioDevice>& Slot() {
    static ServiceSlot<AudioDevice> slot("audio device");
    return slot;
}
}  // namespace

AudioDevice& AudioDevice::Current() { return Slot().Current(); }
bool AudioDevice::Installed() { return Slot().Installed(); }
void AudioDevice::Use(AudioDevice* device) { Slot().Use(device); }

}  // namespace engine
