#pragma once
#include <cstdint>

namespace engine {

class AudioClip;

// Where sounds go. The window build plays them through SDL2_mixer; headless
// runs use the NullAudioDevice, which keeps track of what would be playing.
class AudioDevice {
public:
    // A playing sound; 0 is none.
    using Voice = uint64_t;

    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;

    virtual Voice Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Silences everything while the application is in the background.
    virtual void SetPaused(bool paused) = 0;

    // The device sounds go to, installed by the platform.
    static AudioDevice& Current();
    // The caller keeps `device` alive while it is in use; nullptr restores the null device.
    // Whether one is installed (Current() throws MissingService otherwise).
    static bool Installed();
    static void Use(AudioDevice* device);
};

}  // namespace engine
