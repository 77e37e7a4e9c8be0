/*
 * Ties one device voice to the component's life: enabling may start it, disabling stops it, and
 * Update passes volume changes on. voice_ is the only link to the sound, with 0 meaning none.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace engine {

void AudioSource::Play() {
    // Stopping first keeps the old sound from playing on with no handle to it, even when the new
    // clip is empty or unknown.
    Stop();
    if (clip.empty()) return;
    const AudioClip* c = AudioClip::Find(clip);
    if (!c) {
        Log::Warning("AudioSource: no sound named '" + clip + "'");
        return;
    }
    *voice_ = AudioDevice::Current().Play(*c, volume, loop);
    playingVolume_ = volume;
}

void AudioSource::Stop() {
    if (*voice_ != 0) AudioDevice::Current().Stop(*voice_);
    *voice_ = 0;
}

bool AudioSource::isPlaying() const { return *voice_ != 0 && AudioDevice::Current().IsPlaying(*voice_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // A volume changed while the sound plays takes effect at once.
    if (*voice_ != 0 && volume != playingVolume_) {
        AudioDevice::Current().SetVolume(*voice_, volume);
        playingVolume_ = volume;
    }
}

void AudioSource::Fields(FieldVisitor& v) {
    v("clip", clip);
    v("volume", volume);
    v("playOnAwake", playOnAwake);
    v("loop", loop);
}

}  // namespace engine
