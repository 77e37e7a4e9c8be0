/*
 * Simulates an ad network with a load timer and an AdOverlay. ShowRewardAd stores the callbacks
 * and opens the overlay, whose handler leads to Finished; that starts the next load and calls one
 * callback.
 */
#include "engine/ads/LocalAdService.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

LocalAdService::LocalAdService(double loadSeconds, double adSeconds)
    : loadSeconds_(loadSeconds), adSeconds_(adSeconds) {
    StartLoading();
}

LocalAdService::~LocalAdService() {
    if (AdOverlay* o = overlay_.get()) {
        // Release must come first: the overlay's handler captures this service, and destroying the
        // overlay would otherwise call Finished on it.
        o->Release();
        GameObject::Destroy(o->gameObject());
    }
}

void LocalAdService::StartLoading() { readyAt_ = Time::realtimeSinceStartup + loadSeconds_; }

bool LocalAdService::IsRewardAdReady() const {
    if (showing_) return false;
    double now = Time::realtimeSinceStartup;
    // A clock that went back (a restart resets it) must not leave the ad
    // loading for longer than one load.
    return now >= readyAt_ || now + loadSeconds_ < readyAt_;
}

void LocalAdService::ShowRewardAd(const std::string& placement, Callback onDone, Callback onFailed) {
    if (!IsRewardAdReady() || !Scene::HasCurrent()) {
        Log::Info("ads: no ad to show for " + placement);
        if (onFailed) onFailed();
        return;
    }
    showing_ = true;
    placement_ = placement;
    onDone_ = std::move(onDone);
    onFailed_ = std::move(onFailed);
    Log::Info("ads: showing " + placement);
    overlay_ = AdOverlay::Create(Scene::Current(), adSeconds_,
                                 [this](AdOverlay::Result result) { Finished(result); });
}

void LocalAdService::Finished(AdOverlay::Result result) {
    // All state is reset and the callbacks are moved out before either runs, so a callback that
    // calls ShowRewardAd cannot have its new request overwritten here.
    showing_ = false;
    overlay_ = nullptr;
    StartLoading();
    Callback done = std::move(onDone_);
    Callback failed = std::move(onFailed_);
    onDone_ = nullptr;
    onFailed_ = nullptr;
    if (result == AdOverlay::Result::Completed) {
        Log::Info("ads: " + placement_ + " watched to the end");
        if (done) done();
    } else {
        Log::Info("ads: " + placement_ + (result == AdOverlay::Result::Closed ? " closed early" : " interrupted"));
        if (failed) failed();
    }
}

}  // namespace engine
