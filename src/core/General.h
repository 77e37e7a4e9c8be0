#pragma once
#include <vector>

#include "core/ConfigResource.h"

// The global tuning values: one record, a table of its own.
class General : public ConfigResource {
public:
    float moveCameraFactorySpeed = 0;
    int maxStage = 0;
    float everyReduceTime = 0;    // seconds per workshop level
    float minWaitTime = 0;        // production interval at level 25, seconds
    double MaxOfflineTime = 0;    // seconds
    float offlineRatio = 0;
    float moveX = 0;              // distance between neighbouring factories
    int autoCollectTimeSec = 0;
    int bootTimeSec = 0;
    float speedUpRatio = 0;
    int FlyGoldTime = 0;
    float FlyItemTime = 0;
    std::vector<int> GiftGoldTimeList;  // [from, to): seconds of production paid by a gold gift
    float NormalGiftRatio = 0;
    float NormalGiftAdRatio = 0;
    float OfflineADRatio = 0;
    float OfflineDiamondRatio = 0;
    int OfflineDiamondCost = 0;

    template <class V>
    void Fields(V& v) {
        v("moveCameraFactorySpeed", moveCameraFactorySpeed);
        v("maxStage", maxStage);
        v("everyReduceTime", everyReduceTime);
        v("minWaitTime", minWaitTime);
        v("MaxOfflineTime", MaxOfflineTime);
        v("offlineRatio", offlineRatio);
        v("moveX", moveX);
        v("autoCollectTimeSec", autoCollectTimeSec);
        v("bootTimeSec", bootTimeSec);
        v("speedUpRatio", speedUpRatio);
        v("FlyGoldTime", FlyGoldTime);
        v("FlyItemTime", FlyItemTime);
        v("GiftGoldTimeList", GiftGoldTimeList);
        v("NormalGiftRatio", NormalGiftRatio);
        v("NormalGiftAdRatio", NormalGiftAdRatio);
        v("OfflineADRatio", OfflineADRatio);
        v("OfflineDiamondRatio", OfflineDiamondRatio);
        v("OfflineDiamondCost", OfflineDiamondCost);
    }

    void Read(ConfigReader& reader) override;
};
