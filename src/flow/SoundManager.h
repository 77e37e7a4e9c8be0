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
//
// The game's own feedback sounds (cues) also start here: a soft click for
// every button, a coin sound when gold comes in or a coin burst flies, a
// chime on unlocks and on level-ups. Coin sounds close together play once.
class SoundManager : public SingletonMonoBehavior<SoundManager> {
    GW_COMPONENT(SoundManager)
public:
    enum class Cue { Click, Coin, Unlock, LevelUp };
    // Sound names of the cues in the Sound table.
    static const std::string& CueName(Cue cue);
    // Coin sounds closer together than this (seconds of real time) play once.
    static constexpr double kCoinGap = 0.12;

    void Init() override;
    void OnDestroy() override;
    void PlayCue(Cue cue);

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

    void OnGetGold(double delta);
    void OnUnlock(int id);
    void OnLevelUp(int id);

    engine::Transient<std::map<std::string, engine::Ref<engine::AudioSource>, std::less<>>> audioSourceDict;
    double lastCoin_ = -1.0;
};
