/*
 * Runs the main screen: the counters on the achievement and task buttons, the gift list, the
 * factory navigation and the button that leads to the next workshop. Awake registers the events
 * and finds the red points; OnShow refreshes everything once, and later events refresh the part
 * they concern by reading the managers again. Gold changes update the cached isEnoughGold, which
 * OnUpdate combines with the camera position. Known button names open a form by path, emit a scene
 * event or move the camera; others go to BaseUI.
 */
#include "screens/UIMain.h"

#include "core/EventManager.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/TaskManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/input/Keys.h"
#include "engine/ui/Text.h"
#include "screens/UIMainBackKey.h"
#include "screens/UIPlayer.h"
#include "ui/UI.h"
#include "world/CameraMove.h"

#if __has_include("screens/FlyReward.h")
#include "screens/FlyReward.h"
// Set only when the header exists, so the form builds without it and then just shows the icon.
#define GW_MAIN_HAS_FLY_REWARD 1
#endif

namespace {

// The first text label at or under `t`.
engine::Text* FirstText(engine::Transform* t) {
    if (!t) return nullptr;
    // The node's own label wins over its children's, which are searched depth first in child
    // order.
    if (auto* text = t->GetComponent<engine::Text>()) return text;
    for (int i = 0; i < t->childCount(); ++i)
        if (engine::Text* found = FirstText(t->GetChild(i))) return found;
    return nullptr;
}

engine::GameObject* RedPointOf(engine::Transform* button) {
    // The red point is the button's child named "tip"; without it the result is null, which
    // SetCount tolerates.
    engine::Transform* t = button ? button->Find("tip") : nullptr;
    return t ? t->gameObject() : nullptr;
}

void SetShown(engine::GameObject* g, bool shown) {
    // OnUpdate comes through here each time, so SetActive is called only on a real change.
    if (g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

void UIMain::Awake() {
    BaseUI::Awake();
    RegEvent(EventEnum::AchievementFinish, this, &UIMain::OnAchievementFinish);
    RegEvent(EventEnum::TaskFinish, this, &UIMain::OnTaskFinish);
    RegEvent(EventEnum::RefreshTask, this, &UIMain::OnRefreshTask);
    RegEvent(EventEnum::RefreshAchievement, this, &UIMain::OnRefreshAchievement);
    RegEvent(EventEnum::RefreshTip, this, &UIMain::OnRefreshTip);
    RegEvent(EventEnum::FlyReward, this, &UIMain::OnFlyRewardType);
    RegEvent(EventEnum::WorkShopUnlock, this, &UIMain::OnWorkShopUnlock);
    RegEvent(EventEnum::GoldChange, this, &UIMain::OnGoldChange);

    achievementRedPoint = RedPointOf(btnAchievement.get());
    lb_achievement = achievementRedPoint ? FirstText(achievementRedPoint->transform()) : nullptr;
    taskRedPoint = RedPointOf(btnTask.get());
    lb_task = taskRedPoint ? FirstText(taskRedPoint->transform()) : nullptr;
    // An all-zero description: the container's own layout places the rows.
    ViewInfo<std::shared_ptr<GiftInfo>, TipChild> info;
    info.dir = static_cast<ListViewDir>(0);
    info.col_row = 0;
    *layoutView = std::make_unique<LayoutView<std::shared_ptr<GiftInfo>, TipChild>>(
        tipParent.get(), tip ? tip->gameObject() : nullptr, std::move(info), 3);
}

void UIMain::OnShow(const FormArgs& /*args*/) {
    FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    Log(engine::fmt::Format("当前工厂:{0}", chosen ? chosen->FactoryID() : 0));
    CheckShowInfo();
    RefreshAchievementRedPoint();
    RefreshTaskRedPoint();
    ShowOffLine();
    RefreshTip();
    RefreshChangeScene();
    CheckEnoughUnlockShop();
}

void UIMain::CheckShowInfo() {
    FactoryInfo* first = FactoryMgr::Instance().GetFactoryInfo(1);
    // Factory 1's first workshop decides: until it is unlocked both bars stay hidden and UIPlayer
    // is not opened from here.
    const bool u = first && !first->WorkShops().empty() && first->WorkShops().front()->IsUnlock();
    if (Bottom) SetShown(Bottom->gameObject(), u);
    if (Top) SetShown(Top->gameObject(), u);
    if (u) UI::Instance().ShowForm<UIPlayer>();
}

void UIMain::SetCount(engine::GameObject* redPoint, engine::Text* label, int n) {
    // At 0 the marker is hidden, yet the label is still written, so no old number is left in it.
    SetShown(redPoint, n > 0);
    if (!label) return;
    // Both counters share this buffer, so it is cleared before each use.
    std::string& s = *countText_;
    s.clear();
    engine::fmt::AppendFormat(s, "{0}", n);
    label->SetText(s);
}

void UIMain::RefreshAchievementRedPoint() {
    SetCount(achievementRedPoint.get(), lb_achievement.get(), AchievementMgr::Instance().GetCompleteCount());
}

void UIMain::RefreshTaskRedPoint() {
    SetCount(taskRedPoint.get(), lb_task.get(), TaskManager::Instance().GetCompleteCount());
}

void UIMain::ShowOffLine() { FactoryMgr::Instance().CheckOffline(); }

void UIMain::RefreshTip() {
    if (*layoutView) (*layoutView)->SetData(GiftMgr::Instance().giftList);
}

void UIMain::RefreshChangeScene() {
    FactoryMgr& mgr = FactoryMgr::Instance();
    const int count = mgr.GetShowFactoryCount();
    CameraMove* camera = CameraMove::Existing();
    // Scenes count from 0. With 3 factories to show, scene 0 offers only the next button, scene 1
    // both and scene 2 only the previous one; without a camera scene 0 is assumed.
    const int s = camera ? camera->currentScene : 0;
    SetShown(btnPre.get(), s > 0);
    SetShown(btnPortal.get(), s < count - 1);

    FactoryInfo* c = mgr.chooseFactoryInfo;
    FactoryInfo* n = c ? mgr.GetFactoryInfo(c->FactoryID() + 1) : nullptr;
    // n is set only when c is, so c can be read here. The marker shows while the next factory is
    // locked and this one's workshop count is exactly 10.
    SetShown(NextRedPoint.get(), n && !n->IsUnlock() && c->GetWorkShopCount() == 10);
}

void UIMain::CheckEnoughUnlockShop() {
    FactoryInfo* c = FactoryMgr::Instance().chooseFactoryInfo;
    if (!c) {
        isEnoughGold = false;
        return;
    }
    const int a = c->GetNextUnlockID();
    // Workshop ids run on across factories, ten to each: factory 2 ends at 20, so a next id of 21
    // means nothing is left to unlock here.
    if (a > 10 * c->FactoryID()) {
        isEnoughGold = false;
        return;
    }
    WorkShop* next = c->GetWorkShop(a);
    isEnoughGold = next && PlayerManager::Instance().CheckEnoughCount(PrizeType::Gold, next->GetUnlockCost(), false);
}

// Needs the gold, the camera more than 10 units above m_minCamYPos and the camera on the chosen
// factory, where factory 1 is scene 0. The gold test comes first and is only a cached flag, which
// keeps the check cheap for OnUpdate.
bool UIMain::NewLineWanted() const {
    if (!isEnoughGold) return false;
    FactoryInfo* c = FactoryMgr::Instance().chooseFactoryInfo;
    CameraMove* camera = CameraMove::Existing();
    if (!c || !camera) return false;
    return camera->CameraLocalY() - camera->m_minCamYPos > 10.f && camera->currentScene == c->FactoryID() - 1;
}

void UIMain::OnUpdate() {
    SetShown(btnNewLine.get(), NewLineWanted());
    if (engine::Keys::TakePress(engine::Keys::Key::Back)) UIMainBackKey::CloseTopPopup();
}

void UIMain::OnClick(const std::string& name) {
    if (btnAchievement && name == btnAchievement->gameObject()->name) {
        OpenForm("UI/UIAchievement");
    } else if (btnTask && name == btnTask->gameObject()->name) {
        OpenForm("UI/UITask");
    } else if (name == "btnShop") {
        OpenForm("UI/UIStore");
    } else if (name == "btnSpin") {
        OpenForm("UI/UISpin");
    } else if (name == "btnUpgrade") {
        OpenForm("UI/UIUpgrade");
    } else if (name == "btnPre") {
        EventManager::Instance().EmitEvent(EventEnum::LastScene);
    } else if (name == "btnPortal") {
        EventManager::Instance().EmitEvent(EventEnum::NextScene);
    } else if (name == "btnNewLine") {
        FactoryInfo* c = FactoryMgr::Instance().chooseFactoryInfo;
        if (c && CameraMove::Existing()) CameraMove::Instance().MoveWorkShop(c->GetNextUnlockID());
    } else {
        BaseUI::OnClick(name);
    }
}

bool UIMain::OpenForm(const std::string& path, const FormArgs& args) {
    UI& ui = UI::Instance();
    // A form the UI already has needs no template check. If neither exists the click is logged and
    // false returned; false also comes back when ShowFormByPath yields no form.
    if (!ui.GetFormByPath(path, false) && !engine::Resources::Exists(path)) {
        // A screen still to come: the button answers nothing, as the game's first builds did.
        LogClass::Log("no screen yet: " + path, "UIMain");
        return false;
    }
    return ui.ShowFormByPath(path, args) != nullptr;
}

void UIMain::OnAchievementFinish(int /*id*/) { RefreshAchievementRedPoint(); }
void UIMain::OnTaskFinish() { RefreshTaskRedPoint(); }
void UIMain::OnRefreshTask(TaskInfo* /*info*/) { RefreshTaskRedPoint(); }
void UIMain::OnRefreshAchievement(int /*id*/) { RefreshAchievementRedPoint(); }
void UIMain::OnRefreshTip() { RefreshTip(); }

void UIMain::OnFlyRewardType() {
    if (!flyReward) return;
    flyReward->SetActive(true);
#ifdef GW_MAIN_HAS_FLY_REWARD
    if (auto* fly = flyReward->GetComponent<FlyReward>()) fly->StartFly();
#endif
}

void UIMain::OnWorkShopUnlock(int id) {
    // Workshop 1 is the one that reveals the bars; any unlock can change the next-factory marker.
    if (id == 1) CheckShowInfo();
    RefreshChangeScene();
}

void UIMain::OnGoldChange() { CheckEnoughUnlockShop(); }

// The red points and their labels are left out because Awake finds them from the buttons.
void UIMain::Fields(engine::FieldVisitor& v) {
    BaseUI::Fields(v);
    v("btnAchievement", btnAchievement);
    v("btnTask", btnTask);
    v("tip", tip);
    v("tipParent", tipParent);
    v("flyReward", flyReward);
    v("btnPre", btnPre);
    v("btnPortal", btnPortal);
    v("Bottom", Bottom);
    v("Top", Top);
    v("NextRedPoint", NextRedPoint);
    v("btnNewLine", btnNewLine);
    v("isEnoughGold", isEnoughGold);
}
