/*
 * Wraps each reward request in a callback without parameters and hands it to the current ad
 * service. Both overloads bind the reason into that callback and end in Show, which checks
 * readiness, passes the reason's name as the placement and attaches the failure handling. The
 * outcome arrives only through those callbacks.
 */
#include "flow/AdManager.h"

#include "engine/ads/AdService.h"
#include "core/FormGate.h"

bool AdManager::RewardReady() const { return engine::AdService::Current().IsRewardAdReady(); }

void AdManager::ShowRewardAd(AdWatchType adWatchType, std::function<void(AdWatchType)> action, bool showmessage) {
    Show(adWatchType,
         [adWatchType, action = std::move(action)] {
             if (action) action(adWatchType);
         },
         showmessage);
}

void AdManager::ShowRewardAd(AdWatchType adWatchType, std::function<void(AdWatchType)> action, bool showmessage,
                             std::function<void()> onFailed) {
    Show(
        adWatchType,
        [adWatchType, action = std::move(action)] {
            if (action) action(adWatchType);
        },
        showmessage, std::move(onFailed));
}

void AdManager::Show(AdWatchType adWatchType, std::function<void()> onDone, bool showmessage,
                     std::function<void()> onFailed) {
    engine::AdService& service = engine::AdService::Current();
    // With no ad ready neither callback runs, so onFailed covers only ads handed to the service.
    if (!service.IsRewardAdReady()) {
        if (showmessage) FormGate::ShowMessage(kNotReadyMessage);
        return;
    }
    // The service may answer long after this manager is gone (a restart).
    engine::Ref<AdManager> self(this);
    service.ShowRewardAd(EnumName(adWatchType), std::move(onDone), [self, onFailed = std::move(onFailed)] {
        if (AdManager* manager = self.get()) manager->ShowVoiceFail();
        // Independent of self, so the caller hears of the failure even after the manager is gone.
        if (onFailed) onFailed();
    });
}

void AdManager::ShowVoiceFail() { Log("播放视频失败"); }
