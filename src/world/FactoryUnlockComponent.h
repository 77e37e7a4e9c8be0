#pragma once
#include <string>

#include "core/BaseMonBehaviour.h"
#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"

class BaseFactoryComponent;
class FactoryInfo;

// The lock panel of a factory that is not open yet: its price and the
// unlock button, or, once paid, the countdown and the ad that skips it.
class FactoryUnlockComponent : public BaseMonBehaviour {
    GW_COMPONENT(FactoryUnlockComponent)
public:
    engine::Ref<engine::GameObject> nd_unlockCost;
    engine::Ref<engine::GameObject> nd_unlockTime;
    engine::Ref<engine::Text> lb_unlock;
    engine::Ref<engine::Text> lb_unlockTime;
    engine::Ref<BaseFactoryComponent> factoryComponent;

    void Awake() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnClick(const std::string& name) override;

    void ShowUnlockCost();
    void ShowUnlockTime();
    void OnFactoryWaitUnlock(int factoryID);
    void OnLockFactoryShopWatchFinish(AdWatchType type);

    void Fields(engine::FieldVisitor& v) override;

private:
    FactoryInfo* Factory() const;
    engine::Transient<std::string> text_;
    // The second the countdown label shows (-1: none yet).
    struct ShownCountdown {
        int64_t second = -1;
    };
    engine::Transient<ShownCountdown> shownUnlock_;
};
