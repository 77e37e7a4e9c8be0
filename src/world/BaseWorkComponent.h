#pragma once
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "core/FormArgs.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/AdWatchType.h"

class WorkShop;
class FactoryInfo;
class BaseFactoryComponent;
class UpgradeInfo;

// The view of one workshop row: locked, next to unlock (price, or the
// countdown once paid), or open with its level, speed and level-up price.
// Turns the row's buttons into model commands.
class BaseWorkComponent : public BaseMonBehaviour {
    GW_COMPONENT(BaseWorkComponent)
public:
    ::WorkShop* WorkShop = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    engine::Ref<BaseFactoryComponent> baseFactoryComponent;

    engine::Ref<engine::GameObject> nd_lock;
    engine::Ref<engine::GameObject> nd_unlockCost;
    engine::Ref<engine::GameObject> nd_unlockTime;
    engine::Ref<engine::Text> lb_unlockTime;
    engine::Ref<engine::GameObject> nd_unlock;
    engine::Ref<engine::Text> lb_cost;
    engine::Ref<engine::Text> lb_levelUpCost;
    engine::Ref<engine::Text> lb_speed;
    engine::Ref<engine::Text> lb_level;
    engine::Ref<engine::Button> btn_levelUp;
    engine::Ref<engine::GameObject> nd_Stage;
    engine::Ref<engine::GameObject> finger;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnClick(const std::string& name) override;

    // What changes without an event of its own: the level label and the
    // unlock countdown. The enabled views of a scene are shown together once
    // a frame, after its updates and routines, and only in a frame where a
    // workshop's shown state moved (WorkShop::ShownStateVersion), one of
    // them waits for its unlock (the countdowns move with the clock) or a
    // view was enabled, bound or started: an untouched row costs nothing.
    virtual void ShowFrameState();
    // How many times a view has been shown that way (for tests and benchmarks).
    static unsigned long FrameStatesShown();

    virtual void Reset();
    virtual void OnUpgradeInfo(UpgradeInfo* info);
    virtual void OnFactoryUnlock(int factoryID);
    virtual void OnCreateItem(const std::vector<double>& args);
    virtual void OnWorkShopReset(int workShopID);
    virtual void ShowGetGoldAction(double earningGold);
    virtual void Init(::WorkShop* workShop, FactoryInfo* factoryInfo, BaseFactoryComponent* baseFactoryComponent);
    // The first-frame step.
    virtual void FirstFrame();
    virtual void RefreshWorkShopInfo();
    virtual void ShowUnlockTime();
    virtual void ShowLevelSpeed();
    virtual void RefreshLevelInfo();
    virtual void RefreshButton();
    virtual void UnlockWorkShop();
    virtual void LevelUp();
    virtual void StarLock();

    void OnLockWorkShopWatchFinish(AdWatchType type);

    void Fields(engine::FieldVisitor& v) override;

protected:
    // Opens a form whose screen may not be part of this build; a missing one
    // is noted in the log and nothing else happens.
    static void ShowOptionalForm(const std::string& path, const FormArgs& args = {});
    bool IsFirstThreeOfFactory() const;

private:
    void OnGoldChange() { RefreshButton(); }
    void OnWorkShopUnlock(int id);
    void OnWorkShopWaitUnlock(int id);
    void OnWorkShopLevelUp(int id);
    void OnWorkShopStageUp(int id);
    void OnShowNextLock();
    void OnRefreshAchievement(int) { RefreshLevelInfo(); }
    void OnSpeedUp() { RefreshLevelInfo(); }

    engine::Transient<std::string> text_;
    // The second the unlock countdown label shows (-1: none yet).
    struct ShownCountdown {
        int64_t second = -1;
    };
    engine::Transient<ShownCountdown> shownUnlock_;
};
