/*
 * Places one factory in the world, ties its rows to the factory's workshops by index and keeps its
 * locked and open faces and its reset panel current. Awake binds the data and registers for
 * events, Start sets the first visible state, and the event handlers then repeat just the refresh
 * that their event affects.
 */
#include "world/BaseFactoryComponent.h"

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "world/BaseResetFactoryComponent.h"
#include "world/BaseWorkComponent.h"
#include "world/ShipComponent.h"
#include "world/WorkShopComponent.h"

void BaseFactoryComponent::Awake() {
    BaseMonBehaviour::Awake();
    const General* general = ConfigManager::Instance().general();
    const float moveX = general ? general->moveX : 0.f;
    // Factories stand side by side, moveX apart: number 1 at x = 0, number 3 at 2 * moveX. Without
    // the general config they all stand at 0.
    transform()->SetPosition({moveX * static_cast<float>(factoryID - 1), 0.f, 0.f});
    factoryInfo = FactoryMgr::Instance().GetFactoryInfo(factoryID);
    if (!factoryInfo) {
        ErrLog("no factory " + std::to_string(factoryID) + " in the tables; its view stays empty");
    } else if (engine::Transform* rows = lineParent.get()) {
        const auto& workShops = factoryInfo->WorkShops();
        const int count = rows->childCount();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* row = rows->GetChild(i)->gameObject();
            // Rows beyond the workshop count are hidden, since indexing workShops with them would
            // run past its end: with 5 rows and 3 workshops, rows 3 and 4 go.
            if (i >= static_cast<int>(workShops.size())) {
                WarnLog("row " + row->name + " has no workshop in the tables; hidden");
                row->SetActive(false);
                continue;
            }
            BaseWorkComponent* view = row->GetComponent<BaseWorkComponent>();
            // A row that already carries some kind of BaseWorkComponent keeps it; only a bare row
            // gets the default view.
            if (!view) view = row->AddComponent<WorkShopComponent>();
            view->Init(workShops[i].get(), factoryInfo, this);
        }
    }
    RegEvent(EventEnum::FactoryUnlock, this, &BaseFactoryComponent::OnFactoryUnlock);
    RegEvent(EventEnum::WorkShopUnlock, this, &BaseFactoryComponent::OnWorkShopUnlock);
    RegEvent(EventEnum::FactoryResetUp, this, &BaseFactoryComponent::OnFactoryResetUp);
    // The panel looks up its factory by its own id, so it must be given this one to show the
    // matching cost.
    if (BaseResetFactoryComponent* up = Upgrade.get()) up->factoryID = factoryID;
}

void BaseFactoryComponent::Start() {
    ShowGameActive();
    RefreshResetComponent();
}

// Objects in UnlockShowList are active while the factory is not open, those in LockShowList once
// it is. A missing factoryInfo counts as not open.
void BaseFactoryComponent::ShowGameActive() {
    const bool open = factoryInfo && factoryInfo->IsUnlock();
    for (auto& g : UnlockShowList)
        if (g) g->SetActive(!open);
    for (auto& g : LockShowList)
        if (g) g->SetActive(open);
}

void BaseFactoryComponent::RefreshResetComponent() {
    if (BaseResetFactoryComponent* up = Upgrade.get())
        up->gameObject()->SetActive(factoryInfo && factoryInfo->IsAllLock());
}

void BaseFactoryComponent::OnFactoryUnlock(int id) {
    if (id == factoryID) ShowGameActive();
}

// The workshop id is ignored: an unlock in another factory merely repeats the same check here.
void BaseFactoryComponent::OnWorkShopUnlock(int) { RefreshResetComponent(); }

void BaseFactoryComponent::OnFactoryResetUp(int id) {
    if (id == factoryID) RefreshResetComponent();
}

void BaseFactoryComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("factoryID", factoryID);
    v("lineParent", lineParent);
    v("UnlockShowList", UnlockShowList);
    v("LockShowList", LockShowList);
    v("shipComponent", shipComponent);
    v("Upgrade", Upgrade);
}
