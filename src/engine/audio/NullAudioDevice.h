#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays nothing, but knows what would be playing: a sound counts as playing
// for its length in real time (a looping one until stopped), so headless runs
// and tests see the same isPlaying answers as a window build.
class NullAudioDevice final : public AudioDevice {
public:
    const char* name() const override { return "null"; }
    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetPaused(bool paused) override { paused_ = paused; }

    int playCount() const { return playCount_; }
    const std::string& lastClip() const { return lastClip_; }
    float lastVolume() const { return lastVolume_; }
    bool paused() const { return paused_; }
    // Volume of a voice that is playing; -1 for one that is not.
    float VolumeOf(Voice voice) const;

private:
    struct Slot {
        Voice voice = 0;
        double endTime = 0.0;
        bool loop = false;
        float volume = 0.f;
    };
    const Slot* Get(Voice voice) const;
    Slot* Get(Voice voice) { return const_cast<Slot*>(static_cast<const NullAudioDevice*>(this)->Get(voice)); }

    std::vector<Slot> slots_;
    Voice nextVoice_ = 1;
    int playCount_ = 0;
    std::string lastClip_;
    float lastVolume_ = 0.f;
    bool paused_ = false;
};

}  // namespace engine
