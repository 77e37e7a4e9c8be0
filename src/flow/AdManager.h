#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/SingletonMonoBehavior.h"
#include "flow/AdWatchType.h"

// The reward callback with arguments: the reason the ad was asked for and
// what the caller handed in with it.
template <class T>
using CallBack = std::function<void(AdWatchType adWatchType, const std::vector<T>& arg)>;

// The one way into rewarded videos. A caller asks with its reason and a
// callback and grants its bonus only inside the callback, which runs when
// the player has watched the ad to the end; a failed ad grants nothing.
class AdManager : public SingletonMonoBehavior<AdManager> {
    GW_COMPONENT(AdManager)
public:
    static constexpr const char* kNotReadyMessage = "Please Wait,AD not ready";
    // What the screens tell the player when an ad ends without its reward.
    static constexpr const char* kFailedMessage = "AD not finished, no reward";

    bool RewardReady() const;

    // With no ad ready, shows the not-ready toast when `showmessage` is set,
    // else does nothing.
    void ShowRewardAd(AdWatchType adWatchType, std::function<void(AdWatchType)> action, bool showmessage);
    // The same; `onFailed` also runs when an ad that started ends without the
    // reward, so the screen can tell the player.
    void ShowRewardAd(AdWatchType adWatchType, std::function<void(AdWatchType)> action, bool showmessage,
                      std::function<void()> onFailed);

    // The same with arguments passed through to the callback; the not-ready
    // toast is always shown.
    template <class T>
    void ShowRewardAd(AdWatchType adWatchType, CallBack<T> callFun, std::vector<T> arg) {
        Show(adWatchType,
             [adWatchType, callFun = std::move(callFun), arg = std::move(arg)] {
                 if (callFun) callFun(adWatchType, arg);
             },
             true);
    }

    // What a failed ad does: a log line, nothing for the player.
    void ShowVoiceFail();

private:
    void Show(AdWatchType adWatchType, std::function<void()> onDone, bool showmessage,
              std::function<void()> onFailed = {});
};
