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
    static constexpr std::string_view FrameCapKey = "frameCap";
    // Frame caps: what phones (battery first) and desktops start with, and the range a stored cap is kept in.
    static constexpr int kPhoneFrameCap = 30;
    static constexpr int kDesktopFrameCap = 60;
    static constexpr int kMinFrameCap = 10;
    static constexpr int kMaxFrameCap = 240;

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

    // The window loop's frames a second (stored under init_frameCap). Until
    // LoadFrameCap has run it reads 0 and the platform keeps its own cap.
    int FrameCap() const { return frameCap; }
    // Stores the cap (kept within kMinFrameCap..kMaxFrameCap) and applies it at once.
    void SetFrameCap(int fps);
    // Reads the stored cap, DefaultFrameCap() when none is stored, and applies it.
    void LoadFrameCap();
    // 30 on phones, 60 elsewhere.
    static int DefaultFrameCap();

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
    int frameCap = 0;
};
