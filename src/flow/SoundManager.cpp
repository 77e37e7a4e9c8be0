/*
 * Maps button clicks and game events to cues, and cues to named sounds played on audio sources.
 * Init installs the click hook and event handlers, which all go through PlayCue to
 * PlayerSoundName. That asks ClipToPlay whether the sound may play, finds or adds a source and
 * hands both to PlayerSound. Sources for the manager's own object are kept by name in
 * audioSourceDict.
 */
#include "flow/SoundManager.h"

#include "core/ConfigManager.h"
#include "core/Sound.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "flow/SystemManager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"

namespace {
// A plain function without a captured manager, so a click when none exists is silent.
void ClickSound(engine::Button& /*button*/) {
    if (SoundManager* s = SoundManager::Existing()) s->PlayCue(SoundManager::Cue::Click);
}
}  // namespace

const std::string& SoundManager::CueName(Cue cue) {
    // Indexed by the enum value, so the order must match Cue and a new cue needs its name at the
    // same position.
    static const std::string names[] = {"Click", "Coin", "Unlock", "LevelUp"};
    return names[static_cast<int>(cue)];
}

void SoundManager::Init() {
    engine::Button::SetClickHook(&ClickSound);
    RegEvent(EventEnum::GetGold, this, &SoundManager::OnGetGold);
    RegEvent(EventEnum::WorkShopUnlock, this, &SoundManager::OnUnlock);
    RegEvent(EventEnum::FactoryUnlock, this, &SoundManager::OnUnlock);
    RegEvent(EventEnum::WorkShopLevelUp, this, &SoundManager::OnLevelUp);
    RegEvent(EventEnum::WorkShopStageUp, this, &SoundManager::OnLevelUp);
    RegEvent(EventEnum::FactoryResetUp, this, &SoundManager::OnLevelUp);
}

void SoundManager::OnDestroy() {
    // An instance being destroyed while another is current must leave the hook alone, or the
    // current one would lose its click sounds.
    if (Existing() == this || !Existing()) engine::Button::SetClickHook(nullptr);
    BaseMonBehaviour::OnDestroy();
}

void SoundManager::PlayCue(Cue cue) {
    if (cue == Cue::Coin) {
        const double now = engine::Time::realtimeSinceStartup;
        // The gap runs from the last coin let through, as a dropped one does not move lastCoin_:
        // after one at 10.00 s, 10.05 is dropped and 10.13 plays. The starting value of -1 lets
        // the first through, and so does a clock that has gone backwards.
        if (lastCoin_ >= 0 && now - lastCoin_ < kCoinGap && now >= lastCoin_) return;
        lastCoin_ = now;
    }
    PlayerSoundName(CueName(cue));
}

void SoundManager::OnGetGold(double delta) {
    // Spending gold gives a negative delta and stays silent.
    if (delta > 0) PlayCue(Cue::Coin);
}
void SoundManager::OnUnlock(int /*id*/) { PlayCue(Cue::Unlock); }
void SoundManager::OnLevelUp(int /*id*/) { PlayCue(Cue::LevelUp); }

const std::string* SoundManager::ClipToPlay(const std::string& soundName) const {
    // Tested first, so with sound off no table lookup is made and an unknown name logs no error.
    // The returned pointer refers into the table's own data.
    if (SystemManager::Instance().IsSound() == 0) return nullptr;
    Sound* table = ConfigManager::GetConfig<Sound>();
    if (!table) return nullptr;
    // The table writes the error for a name it does not have.
    const SoundInfo* info = table->GetConfigInfoByKey(soundName);
    return info ? &info->SoundAudioClip : nullptr;
}

void SoundManager::PlayerSoundName(const std::string& soundName, float volume) {
    const std::string* clip = ClipToPlay(soundName);
    if (!clip) return;
    auto& dict = *audioSourceDict;
    auto it = dict.find(soundName);
    // A source destroyed since its last use leaves an empty reference, which is replaced just like
    // a missing entry.
    if (it == dict.end() || !it->second) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        it = dict.insert_or_assign(soundName, engine::Ref<engine::AudioSource>(source)).first;
    }
    PlayerSound(it->second.get(), *clip, volume);
}

void SoundManager::PlayerSoundName(const std::string& soundName, engine::GameObject* target, float volume) {
    if (!target) {
        WarnLog("no object to play " + soundName + " on");
        return;
    }
    const std::string* clip = ClipToPlay(soundName);
    if (!clip) return;
    // Names played on the same target share its one source, so a second sound takes over from the
    // first.
    auto* source = target->GetComponent<engine::AudioSource>();
    if (!source) {
        source = target->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    PlayerSound(source, *clip, volume);
}

void SoundManager::PlayerSound(engine::AudioSource* source, const std::string& clip, float volume) {
    if (!source) return;
    source->volume = volume;
    PlayerSound(source, clip);
}

void SoundManager::PlayerSound(engine::AudioSource* source, const std::string& clip) {
    if (!source) return;
    // The clip must be set before Play, which starts whatever the source holds.
    source->clip = clip;
    source->playOnAwake = false;
    source->Play();
}

// Returns nullptr as well when the kept source has since been destroyed. The map's transparent
// comparison finds the name without building a string.
engine::AudioSource* SoundManager::SourceOf(std::string_view soundName) const {
    auto it = audioSourceDict->find(soundName);
    return it == audioSourceDict->end() ? nullptr : it->second.get();
}
