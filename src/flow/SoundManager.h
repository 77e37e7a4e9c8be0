#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/SingletonMonoBehavior.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

// Plays the sounds of the Sound table, by name. On its own object each sound
// name has one audio source of its own, made on first use and kept, so a
// sound never overlaps itself while different sounds can play together.
// Nothing plays while the sound setting is off.
class SoundManager : public SingletonMonoBehavior<SoundManager> {
    GW_COMPONENT(SoundManager)
public:
    void PlayerSoundName(const std::string& soundName, float volume = 1.f);
    // On the audio source of `target` (added when it has none); no source is kept here.
    void PlayerSoundName(const std::string& soundName, engine::GameObject* target, float volume = 1.f);

    // `clip` names an engine sound (built-in or recipe). Restarts the source
    // when it is already playing.
    void PlayerSound(engine::AudioSource* source, const std::string& clip, float volume);
    void PlayerSound(engine::AudioSource* source, const std::string& clip);

    // The source kept for a sound name; nullptr before its first play.
    engine::AudioSource* SourceOf(std::string_view soundName) const;
    size_t sourceCount() const { return audioSourceDict->size(); }

private:
    // The clip of a playable sound, or nullptr (sound off, name unknown).
    const std::string* ClipToPlay(const std::string& soundName) const;

    engine::Transient<std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>>> audioSourceDict;
};
