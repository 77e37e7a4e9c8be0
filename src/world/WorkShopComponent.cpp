/*
 * Runs the visible side of one workshop: its product items, floating gold texts, level-dependent
 * model and unlock animation. Init builds an item template and a pool stored under the workshop's
 * ID, and FirstFrame collects the paths. After that, OnCreateItem takes an item from the pool and
 * starts it, and the item calls back ShowGetGoldAction on its way. Items run only for the chosen
 * factory; a change of factory recycles the others. StarLock plays the unlock animation and ends
 * in FinishUnlock, which refreshes the row and opens the lock form.
 */
#include "world/WorkShopComponent.h"

#include "core/BasePoolComponent.h"
#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "core/NodePoolManager.h"
#include "core/WorkLevelSpeed.h"
#include "economy/FactoryMgr.h"
#include "economy/WorkShop.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "world/FinishComponent.h"
#include "world/TextComponent.h"
#include "world/WorldText.h"

using engine::Vec3;

void WorkShopComponent::Awake() {
    BaseWorkComponent::Awake();
    // The pipe's resting angle, taken before an animation turns it; StarLock ends its spin there.
    if (guandao) initAngle = guandao->eulerAngles();
    RegEvent(EventEnum::ChangeChooseFactory, this, &WorkShopComponent::OnChangeChooseFactory);
}

void WorkShopComponent::Init(::WorkShop* workShop, FactoryInfo* factory, BaseFactoryComponent* factoryView) {
    BaseWorkComponent::Init(workShop, factory, factoryView);
    if (!WorkShop || !factoryInfo) return;
    const int id = WorkShop->ID();

    // The product template: an item behaviour carrying this workshop's product model.
    engine::Scene& scene = *gameObject()->scene();
    // The FinishComponent goes on before the pool is made from this object, since
    // CreateFinishGroup asks the pool for nodes of that type.
    engine::GameObject* item = scene.CreateObject("item", gameObject());
    item->AddComponent<FinishComponent>();
    const std::string& prefab = WorkShop->ConfigInfo().FinishPrefab;
    if (engine::GameObject* model = engine::Resources::Load(prefab)) {
        engine::GameObject* copy = engine::Instantiate(model, item);
        copy->transform()->localPosition = {0.f, 0.f, 0.f};
    } else {
        // A missing model is only logged. The pool is still built, so items travel unseen and
        // still report their gold.
        ErrLog("no product model '" + prefab + "' for workshop " + std::to_string(id));
    }
    auto* pool = BufferPool::BasePoolComponent::Init(item, finishParent.get(), transform());
    // ItemPool and FinishComponent::Recycle find the pool again by this same ID.
    FactoryMgr::Instance().poolDict[id] = pool;

    // Both legs are stored as world positions taken now, so moving the path nodes later does not
    // change the stored path.
    std::vector<Vec3> leg;
    WorldPositionsOfChildren(finishMovePath2.get(), leg);
    factoryInfo->finishPathDict[id] = leg;
    WorldPositionsOfChildren(finishMovePath3.get(), leg);
    factoryInfo->finishPath3Dict[id] = leg;
    if (lb_id) {
        std::string s;
        WorldText::AppendInt(s, id);
        lb_id->SetText(s);
    }
}

// Clears `out` first, so one vector can serve for several parents. A null parent gives an empty
// path, which FollowPath treats as already finished.
void WorkShopComponent::WorldPositionsOfChildren(const engine::Transform* parent, std::vector<Vec3>& out) {
    out.clear();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->position());
}

// Both item paths are filled here; an item started earlier would get empty ones.
void WorkShopComponent::FirstFrame() {
    WorldPositionsOfChildren(finishMovePath.get(), posList1);
    if (WorkShop && factoryInfo) posList2 = factoryInfo->GetPathList(WorkShop->ID());
    BaseWorkComponent::FirstFrame();
}

// Null when the row has no workshop or no pool is stored for it, so callers check the result.
BufferPool::BasePoolComponent* WorkShopComponent::ItemPool() const {
    if (!WorkShop) return nullptr;
    auto& pools = FactoryMgr::Instance().poolDict;
    auto it = pools.find(WorkShop->ID());
    return it == pools.end() ? nullptr : it->second.get();
}

void WorkShopComponent::RecycleAllItems() {
    if (auto* pool = ItemPool()) pool->RecycleAllNode();
}

void WorkShopComponent::OnChangeChooseFactory() {
    // OnCreateItem applies the same test, so a factory that is not chosen neither keeps old items
    // nor gets new ones.
    if (factoryInfo != FactoryMgr::Instance().chooseFactoryInfo) RecycleAllItems();
}

void WorkShopComponent::Reset() {
    RecycleAllItems();
    RefreshWorkShopInfo();
}

void WorkShopComponent::OnWorkShopReset(int) {
    RecycleAllItems();
    RefreshWorkShopInfo();
    // Must follow RefreshWorkShopInfo, which switches the particle object on.
    if (particle) particle->SetActive(false);
}

void WorkShopComponent::RefreshWorkShopInfo() {
    BaseWorkComponent::RefreshWorkShopInfo();
    if (leftJoin) leftJoin->localScale = {1.f, 1.f, 1.f};
    if (diaopai) diaopai->localScale = {1.f, 1.f, 1.f};
    if (particle) particle->SetActive(true);
}

void WorkShopComponent::RefreshLevelInfo() {
    BaseWorkComponent::RefreshLevelInfo();
    if (!WorkShop || !WorkShop->IsUnlock()) return;
    // May swap the model, so it has to run before the first child's particle systems are
    // collected.
    RefreshModule();
    engine::Transform* parent = luoxuanjiangParent.get();
    if (!parent || parent->childCount() == 0) return;
    auto& list = *particles_;
    list.clear();
    parent->GetChild(0)->gameObject()->GetComponentsInChildren(list, true);
    // Effects speed up by a tenth per level: level 5 plays at 1.5 times normal speed, level 20 at
    // 3 times.
    const float simulation = static_cast<float>(WorkShop->Level()) * 0.1f + 1.f;
    for (engine::ParticleSystem* p : list) p->simulationSpeed = simulation;
}

void WorkShopComponent::RefreshModule() {
    const auto* levels = ConfigManager::GetConfig<WorkLevelSpeed>();
    const WorkLevelSpeedInfo* row = levels ? levels->GetConfigInfoByKey(WorkShop->Level()) : nullptr;
    // Many level-ups keep the same model type, and then the shown model is left alone.
    if (!row || row->Type == LuoXuanType) return;
    engine::Transform* parent = luoxuanjiangParent.get();
    if (!parent) return;
    auto& pools = BufferPool::NodePoolManager::Instance();
    // With type None no pooled model has been placed yet, so there is nothing to give back.
    if (LuoXuanType != ::PoolType::None && parent->childCount() > 0)
        pools.RecycleNode(parent->GetChild(0)->gameObject());
    if (engine::GameObject* model = pools.GetNode(row->Type, parent)) {
        model->transform()->localPosition = {0.f, 0.f, 0.f};
        // A recycled model went to the end of the pool; the shown one is the first child.
        model->transform()->SetAsFirstSibling();
    }
    LuoXuanType = row->Type;
}

void WorkShopComponent::OnCreateItem(const std::vector<double>& args) {
    // args holds the workshop ID and then the gold amount. Each row receives the event, so it
    // drops those meant for another workshop.
    if (args.size() < 2 || !WorkShop) return;
    if (static_cast<int>(args[0]) != WorkShop->ID()) return;
    if (factoryInfo != FactoryMgr::Instance().chooseFactoryInfo) return;
    CreateFinishGroup(args[1]);
}

void WorkShopComponent::CreateFinishGroup(double earningGold) {
    BufferPool::BasePoolComponent* pool = ItemPool();
    if (!pool) return;
    FinishComponent* item = pool->GetNode<FinishComponent>(finishParent.get());
    if (!item) return;
    // Scatters items around the parent so they do not overlap. This comes before StartMove, which
    // records the start position.
    item->transform()->localPosition = {static_cast<float>(engine::Random::Range(-scopePos, scopePos)),
                                        static_cast<float>(engine::Random::Range(-scopePos, scopePos)),
                                        static_cast<float>(engine::Random::Range(-scopePos, scopePos))};
    item->StartMove(posList1, posList2, this, earningGold);
}

void WorkShopComponent::ShowGetGoldAction(double earningGold) {
    if (engine::GameObject* node = BufferPool::NodePoolManager::Instance().GetNode(::PoolType::TextAnimation, lb_parent.get())) {
        std::string& s = *goldText_;
        s.clear();
        s += '+';
        WorldText::AppendGold(s, earningGold);
        if (auto* label = node->GetComponentInChildren<engine::Text>(true)) label->SetText(s);
        // A pooled node may not carry the component yet, so it is added on first use.
        node->GetOrAddComponent<TextComponent>()->ShowMove();
    }
    // Sent even if no text node was available, because ShipComponent refreshes its gold label on
    // this event.
    if (WorkShop) EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopGetGold, WorkShop->ID());
}

void WorkShopComponent::LevelUp() {
    if (dianji) dianji->Play();
    BaseWorkComponent::LevelUp();
}

// Swaps the locked look for the unlocked one, then plays the assembly: the pipe flies in, and the
// joint and the sign unfold after it.
void WorkShopComponent::StarLock() {
    if (nd_lock) nd_lock->SetActive(false);
    if (nd_unlock) nd_unlock->SetActive(true);
    if (!guandao || !leftJoin || !diaopai) {
        // A row without the moving parts skips straight to the end of the animation.
        FinishUnlock();
        return;
    }
    unlocking_ = true;
    engine::Transform* pipe = guandao.get();
    pipe->localPosition.y = 20.f;
    pipe->localPosition.z = 20.f;
    // Both stay hidden until their callback in the sequence shows them with one axis scaled to 0,
    // from which they grow.
    leftJoin->gameObject()->SetActive(false);
    diaopai->gameObject()->SetActive(false);
    if (particle) particle->SetActive(false);

    engine::Transform* join = leftJoin.get();
    engine::Transform* sign = diaopai.get();
    // Append queues a step and Join runs one beside the step before it. The pipe moves and spins
    // for 2 seconds, then the joint and the sign take 0.5 each, so FinishUnlock runs after 3
    // seconds. The spin of 1440 degrees is four whole turns, which leaves the pipe at initAngle.
    engine::Tween::Sequence()
        .Append(engine::Tween::LocalPath(pipe, {{0.f, -30.f, 20.f}, {0.f, -10.f, 0.f}, {0.f, 0.f, 0.f}}, 2.f,
                                         engine::PathType::Linear, 10))
        .Join(engine::Tween::Rotate(pipe, initAngle + Vec3{0.f, 1440.f, 0.f}, 2.f, engine::RotateMode::FastBeyond360))
        .AppendCallback([join] {
            join->gameObject()->SetActive(true);
            join->localScale = {0.f, 1.f, 1.f};
        })
        .Append(engine::Tween::Scale(join, Vec3{1.f, 1.f, 1.f}, 0.5f))
        .AppendCallback([sign] {
            sign->gameObject()->SetActive(true);
            sign->localScale = {1.f, 0.f, 1.f};
        })
        .Append(engine::Tween::Scale(sign, Vec3{1.f, 1.f, 1.f}, 0.5f))
        .AppendCallback([this] { FinishUnlock(); });
}

// Reached from the end of the animation or directly from StarLock, so it must not rely on the
// tweens having run; RefreshWorkShopInfo sets the joint and sign to full scale itself.
void WorkShopComponent::FinishUnlock() {
    unlocking_ = false;
    RefreshWorkShopInfo();
    if (particle) particle->SetActive(true);
    EventManager::Instance().EmitEvent(EventEnum::ShowNextLock);
    // The same form as UICamera::kLockForm: while it shows, the preview stage draws the unlocked
    // workshop's model.
    ShowOptionalForm("UI/UILock");
}

void WorkShopComponent::Fields(engine::FieldVisitor& v) {
    BaseWorkComponent::Fields(v);
    v("lb_id", lb_id);
    v("particle", particle);
    v("guandao", guandao);
    v("leftJoin", leftJoin);
    v("diaopai", diaopai);
    v("finishMovePath", finishMovePath);
    v("finishMovePath2", finishMovePath2);
    v("finishMovePath3", finishMovePath3);
    v("finishParent", finishParent);
    v("lb_parent", lb_parent);
    v("luoxuanjiangParent", luoxuanjiangParent);
    v("dianji", dianji);
    v("initAngle", initAngle);
    v("LuoXuanType", LuoXuanType);
    v("scopePos", scopePos);
}
