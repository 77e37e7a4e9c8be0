/*
 * Keeps a workshop row in step with its model by two paths. Bus events registered in Awake redraw
 * the parts that change on an event, through RefreshWorkShopInfo, RefreshLevelInfo and
 * RefreshButton. The level label and the unlock countdown are drawn instead from one frame hook
 * per scene, shared by the enabled views that OnEnable lists and OnDisable removes. Init must bind
 * the workshop before Start for the first full draw to happen, since the refresh methods return
 * early without one. Taps go the other way: OnClick calls the model, and the display follows from
 * the events.
 */
#include "world/BaseWorkComponent.h"

#include <algorithm>
#include <memory>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/FactoryInfo.h"
#include "economy/PlayerManager.h"
#include "economy/UpgradeInfo.h"
#include "economy/WorkShop.h"
#include "engine/Clock.h"
#include "engine/FrameGuard.h"
#include "engine/Scene.h"
#include "engine/Resources.h"
#include "flow/AdManager.h"
#include "flow/SystemManager.h"
#include "ui/UI.h"
#include "world/BaseFactoryComponent.h"
#include "world/WorldText.h"

void BaseWorkComponent::Awake() {
    BaseMonBehaviour::Awake();
    RegEvent(EventEnum::DateReset, this, &BaseWorkComponent::Reset);
    RegEvent(EventEnum::GoldChange, this, &BaseWorkComponent::OnGoldChange);
    RegEvent(EventEnum::WorkShopUnlock, this, &BaseWorkComponent::OnWorkShopUnlock);
    RegEvent(EventEnum::WorkShopWaitUnlock, this, &BaseWorkComponent::OnWorkShopWaitUnlock);
    RegEvent(EventEnum::WorkShopLevelUp, this, &BaseWorkComponent::OnWorkShopLevelUp);
    RegEvent(EventEnum::WorkShopStageUp, this, &BaseWorkComponent::OnWorkShopStageUp);
    RegEvent(EventEnum::ShowNextLock, this, &BaseWorkComponent::OnShowNextLock);
    RegEvent(EventEnum::RefreshAchievement, this, &BaseWorkComponent::OnRefreshAchievement);
    RegEvent(EventEnum::GradeLevelUp, this, &BaseWorkComponent::OnUpgradeInfo);
    RegEvent(EventEnum::FactoryUnlock, this, &BaseWorkComponent::OnFactoryUnlock);
    RegEvent(EventEnum::CreateItem, this, &BaseWorkComponent::OnCreateItem);
    RegEvent(EventEnum::SpeedUpChange, this, &BaseWorkComponent::OnSpeedUp);
    RegEvent(EventEnum::WorkShopReset, this, &BaseWorkComponent::OnWorkShopReset);
}

// ---- the frame's display of every view

namespace {

// The enabled views of one scene and its frame hook that shows them.
struct SceneViews {
    // Compared by pointer to find the list of a scene, and used again to remove the hook when the
    // list empties.
    engine::Scene* scene = nullptr;
    int hookId = 0;
    std::vector<BaseWorkComponent*> views;
    unsigned long shownVersion = 0;
    bool fresh = true;  // a view came or was bound since the last showing
};

// Held by unique_ptr so that a SceneViews keeps its address while the vector grows or closes a
// gap; the frame hook captures that address.
std::vector<std::unique_ptr<SceneViews>>& AllSceneViews() {
    static std::vector<std::unique_ptr<SceneViews>> all;
    return all;
}

// Null for a scene without enabled views, and for a null scene, because OnEnable creates no entry
// for one.
SceneViews* ViewsOf(const engine::Scene* scene) {
    for (auto& v : AllSceneViews())
        if (v->scene == scene) return v.get();
    return nullptr;
}

// Counts across scenes and is not reset here, so a caller measures the difference between two
// readings.
unsigned long g_frameStatesShown = 0;

void ShowViews(SceneViews& sv) {
    // Paused, nothing is consumed: the views catch up on the first frame after.
    if (BaseMonBehaviour::gamePaused) return;
    // Read once, before the views run: if a view's step moves the version, the stored number is
    // already behind and the next frame shows the views again.
    const unsigned long version = ::WorkShop::ShownStateVersion();
    if (!sv.fresh && version == sv.shownVersion && ::WorkShop::WaitingUnlockCount() == 0) return;
    // Cleared before the loop, not after it, so that a view enabled or bound during the loop can
    // set it again for the next frame.
    sv.fresh = false;
    sv.shownVersion = version;
    // By index: a view's step may enable or disable views.
    for (size_t i = 0; i < sv.views.size(); ++i) {
        BaseWorkComponent* view = sv.views[i];
        // A view skipped here because it has not started is not lost: its Start sets fresh, which
        // brings a showing even if no workshop state moved.
        if (!view->started() || !view->isActiveAndEnabled()) continue;
        engine::FrameGuard::Run(view, "OnUpdate", [view] { view->ShowFrameState(); });
    }
}

}  // namespace

unsigned long BaseWorkComponent::FrameStatesShown() { return g_frameStatesShown; }

// The first view enabled in a scene creates the scene's list and hook; later ones join that list.
// A view whose object has no scene joins none and gets no per-frame display.
void BaseWorkComponent::OnEnable() {
    BaseMonBehaviour::OnEnable();
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return;
    SceneViews* sv = ViewsOf(scene);
    if (!sv) {
        auto created = std::make_unique<SceneViews>();
        sv = created.get();
        sv->scene = scene;
        sv->hookId = scene->AddHook(engine::FramePhase::Routines, [sv] { ShowViews(*sv); });
        AllSceneViews().push_back(std::move(created));
    }
    sv->views.push_back(this);
    sv->fresh = true;
}

// Looks the view up in the lists themselves, not through its object's scene, so removal does not
// depend on what the scene pointer is by now.
void BaseWorkComponent::OnDisable() {
    BaseMonBehaviour::OnDisable();
    auto& all = AllSceneViews();
    for (size_t i = 0; i < all.size(); ++i) {
        SceneViews& sv = *all[i];
        auto it = std::find(sv.views.begin(), sv.views.end(), this);
        if (it == sv.views.end()) continue;
        sv.views.erase(it);
        if (sv.views.empty()) {
            // The hook goes first, as its callback points at the SceneViews that the erase
            // destroys. The scene's next OnEnable builds a new pair.
            sv.scene->RemoveHook(sv.hookId);
            all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // The erase above may have shifted the vector and destroyed sv, so neither is touched
        // again.
        return;
    }
}

void BaseWorkComponent::ShowFrameState() {
    ++g_frameStatesShown;
    ShowUnlockTime();
    ShowLevelSpeed();
}

// Binds without drawing: the labels and nodes are filled by FirstFrame or by a later event.
// Setting fresh makes the shared hook show the level and countdown of the new workshop even when
// the state version stands still. The type is written ::WorkShop because inside this class the
// plain name means the member.
void BaseWorkComponent::Init(::WorkShop* workShop, FactoryInfo* factory, BaseFactoryComponent* factoryView) {
    WorkShop = workShop;
    factoryInfo = factory;
    baseFactoryComponent = factoryView;
    if (SceneViews* sv = gameObject() ? ViewsOf(gameObject()->scene()) : nullptr) sv->fresh = true;
}

void BaseWorkComponent::Start() {
    FirstFrame();
    if (SceneViews* sv = ViewsOf(gameObject()->scene())) sv->fresh = true;
}

// The interval is refreshed before the row is drawn, so the first display is made from a workshop
// that is already up to date.
void BaseWorkComponent::FirstFrame() {
    if (!WorkShop) return;
    WorkShop->RefreshIntervalTime();
    RefreshWorkShopInfo();
}

// ---- bus reactions

void BaseWorkComponent::Reset() { RefreshWorkShopInfo(); }

// Bus events carry a workshop ID and reach every listening row, so each row compares the ID with
// its own before it redraws.
void BaseWorkComponent::OnWorkShopUnlock(int id) {
    if (WorkShop && id == WorkShop->ID()) StarLock();
}

void BaseWorkComponent::OnWorkShopWaitUnlock(int id) {
    if (WorkShop && id == WorkShop->ID()) RefreshWorkShopInfo();
}

void BaseWorkComponent::OnWorkShopLevelUp(int id) {
    if (WorkShop && id == WorkShop->ID()) RefreshLevelInfo();
}

void BaseWorkComponent::OnWorkShopStageUp(int id) {
    if (WorkShop && id == WorkShop->ID()) RefreshLevelInfo();
}

// Sent by StarLock after an unlock. The row that has now become the next to unlock answers it and
// changes from plain locked to showing its price.
void BaseWorkComponent::OnShowNextLock() {
    if (WorkShop && factoryInfo && WorkShop->ID() == factoryInfo->GetNextUnlockID()) RefreshWorkShopInfo();
}

// Workshop IDs run on in tens from factory to factory, so this turns the ID into a place within
// the factory. For factory 2, ID 13 gives 13 - 20 + 10 = 3 and passes, while ID 14 gives 4 and
// does not.
bool BaseWorkComponent::IsFirstThreeOfFactory() const {
    return WorkShop && WorkShop->ID() - 10 * WorkShop->FactoryID() + 10 <= 3;
}

void BaseWorkComponent::OnUpgradeInfo(UpgradeInfo* info) {
    if (!info || !WorkShop) return;
    switch (info->Type()) {
        case UpgradeType::ProductPrize:
            RefreshLevelInfo();
            break;
        case UpgradeType::EfficientProduction:
            if (IsFirstThreeOfFactory()) RefreshLevelInfo();
            break;
        // Only the workshop's interval is recomputed; no label is redrawn for this upgrade.
        case UpgradeType::AnimationSpeed:
            WorkShop->RefreshIntervalTime();
            break;
        default:
            break;
    }
}

void BaseWorkComponent::OnFactoryUnlock(int factoryID) {
    if (factoryInfo && factoryID == factoryInfo->FactoryID()) RefreshWorkShopInfo();
}

void BaseWorkComponent::OnCreateItem(const std::vector<double>&) {}

// The ID is ignored, so a reset of one workshop redraws every listening row.
void BaseWorkComponent::OnWorkShopReset(int) { RefreshWorkShopInfo(); }

void BaseWorkComponent::ShowGetGoldAction(double) {}

// ---- display

void BaseWorkComponent::RefreshWorkShopInfo() {
    if (!WorkShop || !factoryInfo) return;
    const bool open = WorkShop->IsUnlock();
    if (nd_unlock) nd_unlock->SetActive(open);
    // The lock node belongs to the one row that can be unlocked next; locked rows further on show
    // neither this node nor nd_unlock.
    if (nd_lock) nd_lock->SetActive(WorkShop->ID() == factoryInfo->GetNextUnlockID());
    if (finger) finger->SetActive(!open && WorkShop->ID() == 1);
    if (nd_unlockTime) {
        nd_unlockTime->SetActive(WorkShop->WaitUnlock());
        // Price and countdown exclude each other: once the unlock is waiting, the price gives way
        // to the timer.
        if (nd_unlockCost) nd_unlockCost->SetActive(!WorkShop->WaitUnlock());
    }
    if (lb_cost) {
        // text_ is one scratch string shared by the label methods, so each use has to clear it
        // before appending.
        std::string& s = *text_;
        s.clear();
        s += "<sprite=0> ";
        WorldText::AppendGold(s, WorkShop->GetUnlockCost());
        lb_cost->SetText(s);
    }
    // Returns at once for a workshop that is still locked, so the level labels keep their old text
    // until it opens.
    RefreshLevelInfo();
}

void BaseWorkComponent::RefreshLevelInfo() {
    if (!WorkShop || !WorkShop->IsUnlock()) return;
    RefreshButton();
    const General* general = ConfigManager::Instance().general();
    // Without a general config the stage limit counts as 0, so a workshop at top level and stage 0
    // shows "Max" and LevelUp offers it no reset.
    const int maxStage = general ? general->maxStage : 0;
    std::string& s = *text_;
    if (lb_levelUpCost) {
        s.clear();
        // Three cases: below maxLevel the label is a price; at maxLevel it reads "ReSet" while a
        // stage remains, else "Max". With maxStage 3, a full workshop at stage 2 shows "ReSet" and
        // at stage 3 "Max".
        if (WorkShop->Level() >= ::WorkShop::maxLevel) {
            s += WorkShop->Stage() < maxStage ? "ReSet" : "Max";
        } else {
            s += "<sprite=0> ";
            WorldText::AppendGold(s, WorkShop->GetLevelCost());
        }
        lb_levelUpCost->SetText(s);
    }
    if (nd_Stage) nd_Stage->SetActive(WorkShop->Stage() > 0);
    if (lb_speed) {
        s.clear();
        s += "<sprite=0> ";
        WorldText::AppendGold(s, WorkShop->GetGoldGetSpeed());
        s += "/s";
        lb_speed->SetText(s);
    }
}

// Runs on every gold change, so it touches only the button and leaves the labels alone. At
// maxLevel gold plays no part, because the tap then opens the reset form; below it, gold equal to
// the price is enough.
void BaseWorkComponent::RefreshButton() {
    if (!WorkShop || !WorkShop->IsUnlock() || !btn_levelUp) return;
    const General* general = ConfigManager::Instance().general();
    const int maxStage = general ? general->maxStage : 0;
    if (WorkShop->Level() >= ::WorkShop::maxLevel)
        btn_levelUp->interactable = WorkShop->Stage() < maxStage;
    else
        btn_levelUp->interactable = WorkShop->GetLevelCost() <= PlayerManager::Instance().Gold();
}

void BaseWorkComponent::ShowUnlockTime() {
    if (!WorkShop || !WorkShop->WaitUnlock() || !nd_unlockTime || !lb_unlockTime) {
        // Forgets the second last written, so a later wait writes its label even if it begins on
        // the same second.
        shownUnlock_->second = -1;
        return;
    }
    const int64_t left = WorkShop->EndUnlockTime() - engine::Clock::Now();
    const int64_t second = WorldText::CountdownSecond(left);
    // The hook may come many times within a second; the text is rebuilt only when the displayed
    // second changes.
    if (second == shownUnlock_->second) return;
    std::string& s = *text_;
    s.clear();
    WorldText::AppendCountdown(s, left);
    lb_unlockTime->SetText(s);
    shownUnlock_->second = second;
}

// Writes the level label alone; the gold speed is written by RefreshLevelInfo.
void BaseWorkComponent::ShowLevelSpeed() {
    if (!WorkShop || !WorkShop->IsUnlock() || !lb_level) return;
    std::string& s = *text_;
    s.clear();
    s += "Lv ";
    WorldText::AppendInt(s, WorkShop->Level());
    lb_level->SetText(s);
}

// ---- taps

void BaseWorkComponent::OnClick(const std::string& name) {
    if (name == "btn_lock") {
        UnlockWorkShop();
    } else if (name == "btn_levelUp") {
        LevelUp();
    } else if (name == "btn_shipin") {
        // The ad reports back later, when this row may be gone, so the callback holds a Ref and
        // tests it instead of keeping a bare pointer.
        engine::Ref<BaseWorkComponent> self(this);
        AdManager::Instance().ShowRewardAd(
            AdWatchType::UnLockWorkShop,
            [self](AdWatchType type) {
                if (self) self->OnLockWorkShopWatchFinish(type);
            },
            true);
    }
}

void BaseWorkComponent::UnlockWorkShop() {
    if (WorkShop) WorkShop->UnlockWorkShop();
}

// Takes the model's no-wait unlock, unlike btn_lock, which goes through UnlockWorkShop.
void BaseWorkComponent::OnLockWorkShopWatchFinish(AdWatchType) {
    if (WorkShop) WorkShop->UnlockWorkShopNoTime();
}

// Follows the same level and stage split as RefreshButton, and the two must agree or the button
// would be lit for a tap that does nothing. Gold is not checked here; the button's state is this
// view's only price check.
void BaseWorkComponent::LevelUp() {
    if (!WorkShop) return;
    const General* general = ConfigManager::Instance().general();
    const int maxStage = general ? general->maxStage : 0;
    if (WorkShop->Level() < ::WorkShop::maxLevel) {
        SystemManager::Instance().PlayVibrate(HapticType::LightImpact);
        WorkShop->LevelUp();
    } else if (WorkShop->Stage() < maxStage) {
        ShowOptionalForm("UI/UIResetWorkShop", FormArgs{WorkShop});
    }
}

// This row is redrawn first, then the bus is told, so that the row next in line can show itself as
// unlockable.
void BaseWorkComponent::StarLock() {
    RefreshWorkShopInfo();
    EventManager::Instance().EmitEvent(EventEnum::ShowNextLock);
}

// The path is tested before the UI is asked, so a missing form ends in a log line and the tap has
// no other effect.
void BaseWorkComponent::ShowOptionalForm(const std::string& path, const FormArgs& args) {
    if (!engine::Resources::Exists(path)) {
        LogClass::Log("form not in this build yet: " + path, "BaseWorkComponent");
        return;
    }
    UI::Instance().ShowFormByPath(path, args);
}

void BaseWorkComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("nd_lock", nd_lock);
    v("nd_unlockCost", nd_unlockCost);
    v("nd_unlockTime", nd_unlockTime);
    v("lb_unlockTime", lb_unlockTime);
    v("nd_unlock", nd_unlock);
    v("lb_cost", lb_cost);
    v("lb_levelUpCost", lb_levelUpCost);
    v("lb_speed", lb_speed);
    v("lb_level", lb_level);
    v("btn_levelUp", btn_levelUp);
    v("nd_Stage", nd_Stage);
    v("finger", finger);
}
