#pragma once
#include <functional>
#include <string>

namespace engine {

// The rewarded-video service: is an ad ready, show one. The window build uses
// the LocalAdService (an overlay that plays for a few seconds), headless runs
// and tests the ScriptedAdService (the driver or the test says what happens).
//
// Callbacks arrive on the main thread: from the frame loop, or from inside the
// call that decides the outcome (a scripted Complete() or Fail()). `onDone`
// means the reward is earned; `onFailed` means nothing is owed. Exactly one of
// the two is called for every ShowRewardAd, at most once.
class AdService {
public:
    using Callback = std::function<void()>;

    virtual ~AdService() = default;
    virtual const char* name() const = 0;

    virtual bool IsRewardAdReady() const = 0;
    // An ad that cannot be shown now (none ready, one already playing) fails at once.
    virtual void ShowRewardAd(const std::string& placement, Callback onDone, Callback onFailed) = 0;
    // An ad is on the screen and has not finished yet.
    virtual bool IsShowing() const = 0;

    // The service the game uses, installed by the launcher.
    static AdService& Current();
    // The caller keeps `service` alive while it is in use; nullptr restores
    // the default.
    // Whether one is installed (Current() throws MissingService otherwise).
    static bool Installed();
    static void Use(AdService* service);
};

}  // namespace engine
