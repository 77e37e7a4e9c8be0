#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/LocalSaveSingleton.h"
#include "flow/HapticType.h"

// The player's three on/off settings (1 on, 0 off), written through to the
// store at every change, and the haptic feedback call.
class SystemManager : public LocalSaveSingleton<SystemManager> {
public:
    static constexpr std::string_view IsSoundKey = "isSound";
    static constexpr std::string_view IsVibrationKey = "isVibration";
    static constexpr std::string_view IsHasAdKey = "isHasAd";

    // Loads the settings, each on (1) when never stored. Until it runs all three read 0.
    void Init() override;

    int IsSound() const { return isSound; }
    void SetIsSound(int value);
    int IsVibration() const { return isVibration; }
    void SetIsVibration(int value);
    int IsHasAd() const { return isHasAd; }
    void SetIsHasAd(int value);

    void SetSound(int value) { SetIsSound(value); }
    void SetVibration(int value) { SetIsVibration(value); }
    // Toggles: on when the setting is anything but 1, else off.
    void SetSound();
    void SetVibration();

    // Plays one pattern, unless the player switched vibration off (0).
    void PlayVibrate(HapticType type = HapticType::LightImpact);

    // The settings for the automation driver.
    nlohmann::json DumpState() const;

private:
    friend class Singleton<SystemManager>;
    SystemManager() = default;

    int isSound = 0;
    int isVibration = 0;
    int isHasAd = 0;
};
