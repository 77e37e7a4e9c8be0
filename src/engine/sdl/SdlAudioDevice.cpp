/*
 * Plays clips on mixer channels and hands out voice numbers that go stale by themselves. Play
 * converts a clip on first use, keeps the result under the clip's id, and packs channel and
 * generation into the voice. Stop, IsPlaying and SetVolume go through ChannelOf, which gives the
 * channel back only while no later sound has taken it. Open has to succeed first; until then Play
 * returns 0, the voice that names nothing.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() {
    if (!open_) return;
    // Channels halt before the converted buffers in chunks_ are freed, which happens after this
    // body.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("cannot open the sound device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may open with another format than the one asked for, so ChunkFor converts to what
    // is read back here.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.id);
    if (it != chunks_.end()) return it->second.chunk.get();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::kSampleRate, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0)
        return nullptr;
    Converted c;
    const size_t inBytes = clip.samples.size() * sizeof(int16_t);
    // SDL converts in place, so the buffer needs room for the largest stage: 2000 bytes of mono
    // turned into stereo at the same rate need 4000.
    c.bytes.resize(inBytes * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(c.bytes.data(), clip.samples.data(), inBytes);
    cvt.buf = c.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk refers to our buffer (allocated = 0: the mixer never frees it).
    c.chunk = std::make_unique<Mix_Chunk>();
    c.chunk->allocated = 0;
    c.chunk->abuf = c.bytes.data();
    c.chunk->alen = static_cast<Uint32>(c.bytes.size());
    c.chunk->volume = MIX_MAX_VOLUME;
    // Moving the vector keeps its heap block, so abuf still points at the right bytes inside the
    // map.
    return chunks_.emplace(clip.id, std::move(c)).first->second.chunk.get();
}

AudioDevice::Voice SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!open_ || clip.samples.empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    generation_[ch] = nextGeneration_++;
    // Generation 5 on channel 3 gives 5 * 256 + 3 = 1283. Once generation 6 takes that channel,
    // ChannelOf(1283) returns -1.
    return (static_cast<Voice>(generation_[ch]) << 8) | static_cast<Voice>(ch);
}

int SdlAudioDevice::ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    int ch = static_cast<int>(voice & 0xFF);
    if (ch >= kChannels || generation_[ch] != static_cast<uint32_t>(voice >> 8)) return -1;
    return ch;
}

void SdlAudioDevice::Stop(Voice voice) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
