#pragma once
#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "economy/FlyRewardType.h"

// Decides, after a fixed time of play, that the flying reward comes out and
// which kind it offers. The flying reward itself clears isFly when it leaves.
class FlyGoldMgr : public Singleton<FlyGoldMgr> {
public:
    void OnUpdate();

    nlohmann::json DumpState() const;

    float currentTime = 0;
    bool isFly = false;
    FlyRewardType currentType = FlyRewardType::None;
    double reward = 0;  // gold of a coin reward

private:
    friend class Singleton<FlyGoldMgr>;
    FlyGoldMgr() = default;
};
