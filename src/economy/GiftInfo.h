#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "core/TipGuideConfig.h"
#include "core/TipNewConfig.h"
#include "economy/GiftType.h"

// One queued gift. Its gold is fixed when it is made: a later change of the
// production rate does not change it.
class GiftInfo {
public:
    explicit GiftInfo(GiftType type);

    double GetReward() const { return reward; }
    // The amount paid when the player watches the ad.
    double GetADReward() const;

    nlohmann::json DumpState() const;

    GiftType type;
    double reward = 0;
    std::string message;
    const TipNewConfigInfo* newConfigInfo = nullptr;      // kind New
    const TipGuideConfigInfo* guideConfigInfo = nullptr;  // kind Tip

private:
    // Seconds of production a gold gift is worth, drawn from the settings' range.
    static int DrawGoldSeconds();
    static double ChosenFactoryRate();
};
