#pragma once
#include <string>

#include "engine/ads/AdService.h"

namespace engine {

// An ad service that does what it is told: the automation driver ("ad ready
// on|off", "ad complete", "ad fail") and tests decide when an ad is ready and
// how the one on the screen ends. Readiness stays as set across ads.
class ScriptedAdService final : public AdService {
public:
    const char* name() const override { return "scripted"; }

    bool IsRewardAdReady() const override { return ready_ && !showing_; }
    void ShowRewardAd(const std::string& placement, Callback onDone, Callback onFailed) override;
    bool IsShowing() const override { return showing_; }

    void SetReady(bool ready) { ready_ = ready; }
    bool ready() const { return ready_; }

    // Ends the ad on the screen with the reward (Complete) or without it
    // (Fail). False when no ad is showing.
    bool Complete();
    bool Fail();

    // Placement of the last ad shown; how many were shown.
    const std::string& lastPlacement() const { return lastPlacement_; }
    int shownCount() const { return shownCount_; }

private:
    bool Finish(bool earned);

    bool ready_ = false;
    bool showing_ = false;
    Callback onDone_;
    Callback onFailed_;
    std::string lastPlacement_;
    int shownCount_ = 0;
};

}  // namespace engine
