/*
 * Keeps the player's switches and the frame cap in fields that mirror the local store: a setter
 * updates the field and the store together, so the getters read memory alone. The switches load in
 * Init, the frame cap only in LoadFrameCap, which has to be called separately.
 */
#include "flow/SystemManager.h"

#include <algorithm>
#include <string>

#include "engine/Application.h"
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

// Callers should keep to 0 and 1: PlayVibrate treats only 0 as off, while this toggle treats
// anything but 1 as off.
void SystemManager::SetVibration() { SetIsVibration(isVibration != 1 ? 1 : 0); }

int SystemManager::DefaultFrameCap() {
    return engine::Application::IsPhone() ? kPhoneFrameCap : kDesktopFrameCap;
}

void SystemManager::SetFrameCap(int fps) {
    // The field, the store and the engine all get the clamped value, so they agree: a request for
    // 500 becomes 240, one for 5 becomes 10.
    const int kept = std::clamp(fps, kMinFrameCap, kMaxFrameCap);
    if (kept != fps)
        WarnLog("frame cap " + std::to_string(fps) + " is outside " + std::to_string(kMinFrameCap) + ".." +
                std::to_string(kMaxFrameCap) + ", using " + std::to_string(kept));
    frameCap = kept;
    SetInt(FrameCapKey, kept);
    engine::Application::targetFrameRate = kept;
}

void SystemManager::LoadFrameCap() {
    const int stored = GetInt(FrameCapKey, DefaultFrameCap());
    // Clamped here too, because the store may hold a number that never went through SetFrameCap.
    // The corrected value is not written back.
    frameCap = std::clamp(stored, kMinFrameCap, kMaxFrameCap);
    if (frameCap != stored)
        WarnLog("stored frame cap " + std::to_string(stored) + " is outside " + std::to_string(kMinFrameCap) + ".." +
                std::to_string(kMaxFrameCap) + ", using " + std::to_string(frameCap));
    engine::Application::targetFrameRate = frameCap;
}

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
