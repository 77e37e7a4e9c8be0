#pragma once
#include <string>

#include "engine/Object.h"
#include "engine/ads/AdOverlay.h"
#include "engine/ads/AdService.h"

namespace engine {

// The ad service of desktop builds, with no ad network behind it: an ad
// "loads" for `loadSeconds` of real time (after start-up and after every ad),
// then showing one puts an AdOverlay over the game that counts `adSeconds`
// down and pays the reward at the end. Closing the overlay early fails the ad.
// Both outcomes reach the caller from the frame loop.
class LocalAdService final : public AdService {
public:
    static constexpr double kDefaultLoadSeconds = 2.0;
    static constexpr double kDefaultAdSeconds = 5.0;

    explicit LocalAdService(double loadSeconds = kDefaultLoadSeconds, double adSeconds = kDefaultAdSeconds);
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    const char* name() const override { return "local"; }
    bool IsRewardAdReady() const override;
    // Needs a running scene to put the overlay in.
    void ShowRewardAd(const std::string& placement, Callback onDone, Callback onFailed) override;
    bool IsShowing() const override { return showing_; }

    // The overlay on the screen; nullptr when none.
    AdOverlay* overlay() const { return overlay_.get(); }
    const std::string& placement() const { return placement_; }

private:
    void StartLoading();
    void Finished(AdOverlay::Result result);

    double loadSeconds_;
    double adSeconds_;
    double readyAt_ = 0.0;
    bool showing_ = false;
    std::string placement_;
    Callback onDone_;
    Callback onFailed_;
    Ref<AdOverlay> overlay_;
};

}  // namespace engine
