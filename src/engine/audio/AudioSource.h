#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

// Plays one clip at a time on the current audio device. `clip` names a
// built-in sound or holds a recipe (see AudioClip).
class AudioSource : public Component {
    GW_COMPONENT(AudioSource)
public:
    std::string clip;
    float volume = 1.f;
    bool playOnAwake = true;
    bool loop = false;

    // Starts the clip from its beginning (restarting it when it is playing).
    void Play();
    void Stop();
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(FieldVisitor& v) override;

private:
    Transient<AudioDevice::Voice> voice_;
    float playingVolume_ = 0.f;
};

}  // namespace engine
