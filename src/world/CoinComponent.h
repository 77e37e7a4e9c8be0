#pragma once
#include <functional>

#include "core/BaseMonBehaviour.h"
#include "engine/Math.h"

// One flying coin icon of a coin burst: up to a random point above where it
// starts, then to the target.
class CoinComponent : public BaseMonBehaviour {
    GW_COMPONENT(CoinComponent)
public:
    float t1 = 0.6f;
    float t2 = 0.2f;
    engine::Vec3 _startPos1{};
    engine::Vec3 _endPos{};
    engine::Vec3 _v_middle{};
    std::function<void(CoinComponent*)> callBack;

    void InitAnimation(engine::Transform* target, std::function<void(CoinComponent*)> callBack);
    void SetFlyParam(float mTime);

    void Fields(engine::FieldVisitor& v) override;
};
