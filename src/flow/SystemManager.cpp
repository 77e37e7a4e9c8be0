#include "flow/SystemManager.h"

#include "engine/Haptics.h"

void SystemManager::Init() {
    Log("SystemManager init");
    isVibration = GetInt(IsVibrationKey, 1);
    isSound = GetInt(IsSoundKey, 1);
    isHasAd = GetInt(IsHasAdKey, 1);
}

void SystemManager::SetIsSound(int value) {
    isSound = value;
    SetInt(IsSoundKey, value);
}

void SystemManager::SetIsVibration(int value) {
    isVibration = value;
    SetInt(IsVibrationKey, value);
}

void SystemManager::SetIsHasAd(int value) {
    isHasAd = value;
    SetInt(IsHasAdKey, value);
}

void SystemManager::SetSound() { SetIsSound(isSound != 1 ? 1 : 0); }

void SystemManager::SetVibration() { SetIsVibration(isVibration != 1 ? 1 : 0); }

void SystemManager::PlayVibrate(HapticType type) {
    // The player can switch vibration off in the settings popup; off means off.
    if (isVibration == 0) return;
    switch (type) {
        case HapticType::LightImpact:
            engine::Haptics::Current().LightImpact();
            break;
    }
    Log("PlayVibrate");
}

nlohmann::json SystemManager::DumpState() const {
    return {{"isSound", isSound}, {"isVibration", isVibration}, {"isHasAd", isHasAd}};
}
