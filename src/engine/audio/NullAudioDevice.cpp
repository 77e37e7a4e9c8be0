/*
 * Keeps a table of what would be playing, without making a sound. Play records an end time taken
 * from the clip's length, and IsPlaying compares it with the real-time clock, so sounds end
 * without any update call.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/Time.h"
#include "engine/audio/AudioClip.h"

namespace engine {

AudioDevice::Voice NullAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    double now = Time::realtimeSinceStartup;
    // Reuse a slot whose sound has ended, so the table stays as small as the
    // number of sounds playing at once.
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (s.voice == 0 || (!s.loop && now >= s.endTime)) {
            slot = &s;
            break;
        }
    if (!slot) slot = &slots_.emplace_back();
    // Every Play takes a new number, so an old handle to a reused slot no longer matches and
    // cannot stop or change the newer sound.
    slot->voice = nextVoice_++;
    slot->endTime = now + clip.length();
    slot->loop = loop;
    slot->volume = volume;
    ++playCount_;
    lastClip_ = clip.name;
    lastVolume_ = volume;
    return slot->voice;
}

const NullAudioDevice::Slot* NullAudioDevice::Get(Voice voice) const {
    if (voice == 0) return nullptr;
    for (const Slot& s : slots_)
        if (s.voice == voice) return &s;
    return nullptr;
}

void NullAudioDevice::Stop(Voice voice) {
    if (auto* s = Get(voice)) s->voice = 0;
}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    const Slot* s = Get(voice);
    return s && (s->loop || Time::realtimeSinceStartup < s->endTime);
}

void NullAudioDevice::SetVolume(Voice voice, float volume) {
    if (auto* s = Get(voice)) s->volume = volume;
}

float NullAudioDevice::VolumeOf(Voice voice) const {
    // IsPlaying is true only if Get finds the slot, so the second lookup cannot return null.
    return IsPlaying(voice) ? Get(voice)->volume : -1.f;
}

}  // namespace engine
