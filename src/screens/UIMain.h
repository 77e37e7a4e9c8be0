#pragma once
#include <memory>
#include <string>

#include "economy/GiftInfo.h"
#include "engine/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/TipChild.h"
#include "ui/BaseUI.h"
#include "ui/LayoutView.h"
#include "world/ISceneChangeView.h"

class TaskInfo;

// The form that stays on screen during play, over the factory: entry buttons
// to the other screens, the previous and next factory buttons, the arrow to
// the next workshop that can be bought, red-point counters, the list of
// waiting gifts and the flying reward. Showing it settles offline earnings.
class UIMain : public BaseUI, public ISceneChangeView {
    GW_COMPONENT(UIMain)
public:
    static std::string getPath() { return "UI/UIMain"; }

    engine::Ref<engine::Transform> btnAchievement;
    engine::Ref<engine::GameObject> achievementRedPoint;
    engine::Ref<engine::Text> lb_achievement;
    engine::Ref<engine::Transform> btnTask;
    engine::Ref<engine::GameObject> taskRedPoint;
    engine::Ref<engine::Text> lb_task;
    engine::Ref<TipChild> tip;
    engine::Ref<engine::RectTransform> tipParent;
    // The flying reward's object; its behaviour starts the flight.
    engine::Ref<engine::GameObject> flyReward;
    engine::Ref<engine::GameObject> btnPre;
    engine::Ref<engine::GameObject> btnPortal;
    engine::Ref<engine::Transform> Bottom;
    engine::Ref<engine::Transform> Top;
    engine::Ref<engine::GameObject> NextRedPoint;
    engine::Ref<engine::GameObject> btnNewLine;
    engine::Transient<std::unique_ptr<LayoutView<std::shared_ptr<GiftInfo>, TipChild>>> layoutView;
    bool isEnoughGold = false;

    void Awake() override;
    void OnShow(const FormArgs& args) override;
    void OnClick(const std::string& name) override;
    void OnUpdate() override;

    void CheckShowInfo();
    void RefreshChangeScene() override;
    void RefreshTip();
    void ShowOffLine();
    void RefreshAchievementRedPoint();
    void RefreshTaskRedPoint();
    void CheckEnoughUnlockShop() override;

    void OnAchievementFinish(int id);
    void OnTaskFinish();
    void OnRefreshTask(TaskInfo* info);
    void OnRefreshAchievement(int id);
    void OnRefreshTip();
    void OnFlyRewardType();
    void OnWorkShopUnlock(int id);
    void OnGoldChange();

    // Shows the form at `path` when the game has it; a screen whose template
    // is not there yet opens nothing (one information line says so). True
    // when a form was shown.
    static bool OpenForm(const std::string& path, const FormArgs& args = {});
    // Where btnNewLine's rule stands now (for the driver and tests).
    bool NewLineWanted() const;

    void Fields(engine::FieldVisitor& v) override;

private:
    void SetCount(engine::GameObject* redPoint, engine::Text* label, int n);
    engine::Transient<std::string> countText_;
};
