#pragma once
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays the synthesised clips through SDL2_mixer, one mixer channel per
// playing sound. Clips are converted to the device's format once, on first play.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the sound device; false with the reason in `error`.
    bool Open(std::string& error);

    const char* name() const override { return "sdl_mixer"; }
    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    void SetPaused(bool paused) override;

private:
    struct Converted {
        std::vector<uint8_t> bytes;
        std::unique_ptr<Mix_Chunk> chunk;
    };
    static constexpr int kChannels = 24;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int ChannelOf(Voice voice) const;

    bool open_ = false;
    int frequency_ = 0, channels_ = 0;
    Uint16 format_ = 0;
    std::unordered_map<uint32_t, Converted> chunks_;
    // Which voice each channel plays; a channel reused for a new sound gets a new voice.
    uint32_t generation_[kChannels] = {};
    uint32_t nextGeneration_ = 1;
};

}  // namespace engine
