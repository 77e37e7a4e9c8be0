/*
 * Queues gifts while the player plays. Two timers run in OnUpdate, one for a gold gift or
 * new-feature tip and one for gold products, and both stand still while the queue is full or the
 * first workshop is locked. GetGift adds a weighted draw on request. Additions and removals emit
 * RefreshTip, so listeners can follow the queue.
 */
#include "economy/GiftMgr.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/ComTool.h"
#include "core/EventManager.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorkShop.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace {
// Weight of a new-feature tip in both draws against the gold gift's.
constexpr int kNewTipWeight = 200;
}  // namespace

int GiftMgr::GoldGiftWeight() {
    float a = 0;
    if (const FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo)
        if (const UpgradeInfo* oil = UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::GoldOil, chosen->FactoryID()))
            a = oil->GetAddition();
    // An addition of 0.5 gives 200 + 50 = 250, so the timer's draw picks the gold gift with a
    // share of 250 / 450, about 0.56.
    return 200 + static_cast<int>(a * 100);
}

bool GiftMgr::FirstWorkShopUnlocked() {
    const FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    return chosen && !chosen->WorkShops().empty() && chosen->WorkShops()[0]->IsUnlock();
}

void GiftMgr::AddGift(GiftType type) {
    giftList.push_back(std::make_shared<GiftInfo>(type));
    EventManager::Instance().EmitEvent(EventEnum::RefreshTip);
}

void GiftMgr::OnUpdate() {
    if (QueueFull() || !FirstWorkShopUnlocked()) return;

    currentGiftTime += engine::Time::deltaTime;
    if (currentGiftTime > maxCreateGiftTime) {
        currentGiftTime = 0;
        // The first gift of a launch is always a gold gift; later ones are a
        // gold gift or a new-feature tip, weighted by the Gold Oil research.
        const float r = engine::Random::Value();
        const int goldWeight = GoldGiftWeight();
        const float goldShare = static_cast<float>(goldWeight) / static_cast<float>(goldWeight + kNewTipWeight);
        GiftType type = GiftType::New;
        if (r <= (firstGift ? 1.0f : goldShare)) {
            type = GiftType::Gift;
            firstGift = false;
        }
        AddGift(type);
    }
    // Checked again because the gift just added may have filled the queue; the gold product timer
    // then keeps its value until a place is free.
    if (QueueFull()) return;

    currentGoldProductTime += engine::Time::deltaTime;
    if (currentGoldProductTime >= maxCreateGoldProductTime) {
        currentGoldProductTime = 0;
        AddGift(GiftType::GoldProduct);
    }
}

void GiftMgr::GetGift() {
    currentGiftTime = 0;
    static constexpr std::array<GiftType, 4> kinds{GiftType::Gift, GiftType::GoldProduct, GiftType::Tip,
                                                   GiftType::New};
    std::array<int, 4> weights{3, 3, 0, 0};
    // Before the first gift the two gold kinds are equally likely and tips cannot come.
    // Afterwards, without research, the weights are 200, 200, 0 and 400, so half the draws are
    // new-feature tips.
    if (!firstGift) weights = {GoldGiftWeight(), 200, 0, 2 * kNewTipWeight};
    firstGift = false;
    AddGift(ComTool::RandomList<GiftType>(std::span<const GiftType>(kinds), std::span<const int>(weights)));
}

void GiftMgr::RemoveGift(const GiftInfo* giftInfo) {
    // Matches by address without reading through the pointer, so a gift no longer queued leaves
    // the list as it is.
    const auto it = std::find_if(giftList.begin(), giftList.end(),
                                 [giftInfo](const std::shared_ptr<GiftInfo>& g) { return g.get() == giftInfo; });
    if (it != giftList.end()) giftList.erase(it);
    EventManager::Instance().EmitEvent(EventEnum::RefreshTip);
}

nlohmann::json GiftMgr::DumpState() const {
    nlohmann::json gifts = nlohmann::json::array();
    for (const auto& gift : giftList) gifts.push_back(gift->DumpState());
    return {{"gifts", gifts},
            {"giftTime", currentGiftTime},
            {"goldProductTime", currentGoldProductTime},
            {"firstGift", firstGift}};
}
