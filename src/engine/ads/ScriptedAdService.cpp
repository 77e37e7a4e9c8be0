#include "engine/ads/ScriptedAdService.h"

#include <utility>

namespace engine {

void ScriptedAdService::ShowRewardAd(const std::string& placement, Callback onDone, Callback onFailed) {
    if (!IsRewardAdReady()) {
        if (onFailed) onFailed();
        return;
    }
    showing_ = true;
    onDone_ = std::move(onDone);
    onFailed_ = std::move(onFailed);
    lastPlacement_ = placement;
    ++shownCount_;
}

bool ScriptedAdService::Complete() { return Finish(true); }
bool ScriptedAdService::Fail() { return Finish(false); }

bool ScriptedAdService::Finish(bool earned) {
    if (!showing_) return false;
    // The callback may ask for the next ad at once, so the service is idle
    // again before it runs.
    showing_ = false;
    Callback done = std::move(onDone_);
    Callback failed = std::move(onFailed_);
    onDone_ = nullptr;
    onFailed_ = nullptr;
    Callback& call = earned ? done : failed;
    if (call) call();
    return true;
}

}  // namespace engine
