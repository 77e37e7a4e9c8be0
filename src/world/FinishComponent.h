#pragma once
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "core/IPool.h"
#include "engine/Math.h"
#include "world/FinishMoveState.h"

class WorkShopComponent;

// One product item: it swims out of its workshop, passes the collection
// point (where its amount floats up), climbs the exit path, follows the
// pipes to the ship and jumps in. Pooled per workshop.
class FinishComponent : public BaseMonBehaviour, public BufferPool::IPool {
    GW_COMPONENT(FinishComponent)
public:
    int speed = 30;
    int normalSpeed = 10;
    FinishMoveState state = FinishMoveState::None;
    engine::Ref<WorkShopComponent> component;
    int index = 0;
    std::vector<engine::Vec3> posList1;
    std::vector<engine::Vec3> posList2;
    engine::Vec3 initPos{};
    double earningGold = 0;

    void StartMove(const std::vector<engine::Vec3>& posList1, const std::vector<engine::Vec3>& posList2,
                   WorkShopComponent* components, double earningGold);
    void MoveUp();
    void StartErupt();
    void Recycle();

    // Runs whether or not the game is paused.
    void Update() override;
    // One step of `dt` seconds.
    void Step(float dt);

    void RecycleNode() override;
    void ReuseNode() override {}

    void Fields(engine::FieldVisitor& v) override;

private:
    // Follows `path` from `index` with a step of `step`; false once past its end.
    bool FollowPath(const std::vector<engine::Vec3>& path, float step);
};
