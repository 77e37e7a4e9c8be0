#pragma once
#include <string>
#include <vector>

#include "core/BaseMonBehaviour.h"
#include "economy/FlyRewardType.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

// The flying bonus icon of the main screen: it flies in, drifts from one side
// to the other for half a minute and flies out again unless the player taps
// it, which opens the bonus popup. It clears the flight flag of the flying
// gold timer when it leaves unclaimed (the popup clears it when it closes).
//
// Positions are local positions in the main screen, in canvas units from its
// centre, so the flight keeps its shape on every screen size.
class FlyReward : public BaseMonBehaviour {
    GW_COMPONENT(FlyReward)
public:
    static constexpr float ANIM_TIME = 4.0f;
    static constexpr float WAIT_TIME = 3.0f;
    static constexpr float Z_POS = 99.0f;
    static constexpr float REWARD_DISAPPEAR_TIME = 30.0f;
    static constexpr float kEnterTime = 2.0f;
    static constexpr float kLeaveTime = 2.0f;

    engine::Vec3 spawnPos{4.f, 0.f, 99.f};
    engine::Vec3 repePos{2.f, 3.f, 99.f};
    engine::Vec3 offsetPos{0.f, -1.f, 0.f};
    bool isRecycle = false;
    engine::Transient<engine::Tween> moveTW;
    engine::Transient<engine::Tween> repeTW;
    engine::RoutineHandle coDelay;
    int dir = 1;
    float startTime = 0.f;
    std::vector<engine::Vec3> posList{{2.f, 3.f, 99.f}, {0.f, 0.f, 100.f}, {2.f, -3.f, 99.f}};
    engine::Ref<engine::GameObject> nd_Coin;
    engine::Ref<engine::GameObject> nd_AutoCoin;
    engine::Ref<engine::GameObject> nd_Boost;
    FlyRewardType currentType = FlyRewardType::None;

    void Awake() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnClick(const std::string& name) override;

    void StartFly();
    void Reset();
    void RepeMove();
    void RecycleMove();
    void RandomPos();
    void StopAnim();
    void Recycle();

    static std::vector<engine::Vec3> GetMovePath(engine::Vec3 StartVec, engine::Vec3 EndVec, int number);
    static float GetRamdomLength(int i);
    static engine::Routine CoRepeMove(engine::Ref<FlyReward> self);

    void Fields(engine::FieldVisitor& v) override;

private:
    void Hide();
};
