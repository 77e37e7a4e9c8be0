#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "economy/GiftInfo.h"

// The short queue of gifts that appear over time while the player plays.
// Nothing of it is stored: queue, timers and the first-gift flag start afresh
// with every launch.
class GiftMgr : public Singleton<GiftMgr> {
public:
    static constexpr int maxGift = 4;  // nothing is added while more than this many wait
    static constexpr float maxCreateGiftTime = 120.0f;
    static constexpr float maxCreateGoldProductTime = 180.0f;

    void OnUpdate();
    // One gift drawn by weight (gold gift, gold product, tip, new feature).
    void GetGift();
    // Each gift popup takes its gift out of the queue as soon as it opens.
    void RemoveGift(const GiftInfo* giftInfo);

    // Weight of the gold gift against the new-feature tip (200) in the
    // timer's draw: 200 + (int)(a x 100), a being the Gold Oil research of
    // the chosen factory. Without that research the two are equally likely.
    static int GoldGiftWeight();

    nlohmann::json DumpState() const;

    float currentGiftTime = 0;
    float currentGoldProductTime = 0;
    bool firstGift = true;
    // Oldest first. Shared so that a popup keeps its gift after removing it.
    std::vector<std::shared_ptr<GiftInfo>> giftList;

private:
    friend class Singleton<GiftMgr>;
    GiftMgr() = default;

    void AddGift(GiftType type);
    bool QueueFull() const { return static_cast<int>(giftList.size()) > maxGift; }
    static bool FirstWorkShopUnlocked();
};
