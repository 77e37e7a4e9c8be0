#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class SoundInfo : public BaseConfig {
public:
    std::string SoundName;
    std::string SoundAudioClip;  // name of the sound to play
    std::string Explain;  // authoring note; may be left out

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("SoundName", SoundName);
        v("SoundAudioClip", SoundAudioClip);
        v.Optional("Explain", Explain);
    }
};

// Sounds by name.
class Sound : public BaseConfigurationTable<SoundInfo> {};
