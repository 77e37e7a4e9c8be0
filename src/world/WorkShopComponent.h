/*
 * Overrides the hooks of BaseWorkComponent, so code holding the base type can set up, reset,
 * refresh and level up a workshop row without knowing this class. Scene objects are held as
 * engine::Ref handles, positions as plain vectors. The private part adds a text buffer, a particle
 * list and the unlock flag that unlocking() exposes read-only.
 */
#pragma once
#include <vector>

#include "core/ConfigEnums.h"
#include "engine/Math.h"
#include "engine/render/ParticleSystem.h"
#include "world/BaseWorkComponent.h"

namespace BufferPool {
// A forward declaration is enough because this header only names the class in a pointer return
// type; code that calls through the result of ItemPool() needs the full definition.
class BasePoolComponent;
}

// The 3D side of a workshop row: product items and their paths, the unlock
// animation, the level model and the floating earnings texts.
class WorkShopComponent : public BaseWorkComponent {
    GW_COMPONENT(WorkShopComponent)
public:
    engine::Ref<engine::Text> lb_id;
    engine::Ref<engine::GameObject> particle;
    engine::Ref<engine::Transform> guandao;
    engine::Ref<engine::Transform> leftJoin;
    engine::Ref<engine::Transform> diaopai;
    engine::Ref<engine::Transform> finishMovePath;
    engine::Ref<engine::Transform> finishMovePath2;
    engine::Ref<engine::Transform> finishMovePath3;
    engine::Ref<engine::Transform> finishParent;
    engine::Ref<engine::Transform> lb_parent;
    engine::Ref<engine::Transform> luoxuanjiangParent;
    engine::Ref<engine::ParticleSystem> dianji;
    std::vector<engine::Vec3> posList1;
    std::vector<engine::Vec3> posList2;
    engine::Vec3 initAngle{};
    ::PoolType LuoXuanType = ::PoolType::None;
    int scopePos = 5;

    void Awake() override;

    void Init(::WorkShop* workShop, FactoryInfo* factoryInfo, BaseFactoryComponent* baseFactoryComponent) override;
    void Reset() override;
    void OnWorkShopReset(int workShopID) override;
    void OnCreateItem(const std::vector<double>& args) override;
    void ShowGetGoldAction(double earningGold) override;
    void FirstFrame() override;
    void RefreshWorkShopInfo() override;
    void RefreshLevelInfo() override;
    void StarLock() override;
    void LevelUp() override;

    void RefreshModule();
    void CreateFinishGroup(double earningGold);
    // Puts every product item of this workshop back into its pool.
    void RecycleAllItems();
    BufferPool::BasePoolComponent* ItemPool() const;
    // True while the unlock animation plays.
    bool unlocking() const { return unlocking_; }

    void Fields(engine::FieldVisitor& v) override;

private:
    void OnChangeChooseFactory();
    void FinishUnlock();
    // Static and given its output vector by reference, so it reads and changes no member of the
    // component.
    static void WorldPositionsOfChildren(const engine::Transform* parent, std::vector<engine::Vec3>& out);

    engine::Transient<std::string> goldText_;
    engine::Transient<std::vector<engine::ParticleSystem*>> particles_;
    // Starts false, so unlocking() reports no animation on a freshly constructed component.
    bool unlocking_ = false;
};
