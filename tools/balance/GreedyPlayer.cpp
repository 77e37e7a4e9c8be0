#include "GreedyPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/ConfigManager.h"
#include "core/FactoryConfig.h"
#include "core/StoreConfig.h"
#include "core/WorkLevelSpeed.h"
#include "economy/AchievementInfo.h"
#include "economy/AchievementMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FlyGoldMgr.h"
#include "economy/GiftMgr.h"
#include "economy/PlayerManager.h"
#include "economy/StoreManager.h"
#include "economy/TaskManager.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "economy/WorkShop.h"

namespace balance {

namespace {

// Seconds a flying bonus stays on screen before it has flown off unclaimed
// (30 s of drifting, 2 s to leave).
constexpr double kFlyingOnScreen = 32;
// A stage-up sends the workshop back to level 1; the player takes it once
// the gold to climb back to 25 comes in within this many seconds.
constexpr double kStageUpReclimbSeconds = 60;
// Purchases in one look at the shop, so that a huge balance cannot keep the
// player in one frame for long.
constexpr int kMaxPurchasesPerLook = 200;

const General& Settings() { return *ConfigManager::Instance().general(); }

float LevelSpeed(int level) {
    const auto* table = ConfigManager::GetConfig<WorkLevelSpeed>();
    const WorkLevelSpeedInfo* row = table ? table->GetConfigInfoByKey(level) : nullptr;
    return row ? row->Speed : 0.0f;
}

// The level term of the rate formula times the level's speed.
double LevelTerm(int level) { return (10.0 + 7.0 * (level - 1)) * LevelSpeed(level); }

float Addition(UpgradeType type, int factoryID) {
    const UpgradeInfo* info = UpgradeMgr::Instance().GetUpgradeInfo(type, factoryID);
    return info ? info->GetAddition() : 0.0f;
}

int FactoryCount() {
    const auto* table = ConfigManager::GetConfig<FactoryConfig>();
    return table ? static_cast<int>(table->tableList.size()) : 0;
}

// Seconds of the flying boosts' research bonus (minutes per level).
int ResearchSeconds(UpgradeType type) {
    const UpgradeInfo* info = UpgradeMgr::Instance().GetUpgradeInfo(type, 0);
    if (!info || !info->ConfigInfo()) return 0;
    return static_cast<int>(info->ConfigInfo()->Profit * static_cast<float>(info->Level()) * 60.0f);
}

}  // namespace

GreedyPlayer::GreedyPlayer(Habits habits) : habits_(habits) {}

void GreedyPlayer::OnFrame(double playSeconds) {
    if (playSeconds >= nextCollect_) {
        Collect();
        nextCollect_ = playSeconds + habits_.collectSeconds;
    }
    if (playSeconds < nextThink_) return;
    nextThink_ = playSeconds + habits_.thinkSeconds;
    ClaimRewards();
    OpenGifts();
    TakeFlyingBonus(playSeconds);
    ChooseNewestFactory();
    SpendDiamonds();
    const double income = Income();
    lastIncome_ = income;
    StageUpWhereCheap(income);
    SpendGold(income);
}

void GreedyPlayer::OnOfflineOffered(double amount) {
    PlayerManager& wallet = PlayerManager::Instance();
    // Both buttons of the offline screen: the ad pays the multiplied amount
    // in place of the plain one.
    const double paid = habits_.ads ? amount * static_cast<double>(Settings().OfflineADRatio) : amount;
    if (habits_.ads) ++counters_.adsWatched;
    wallet.SetGold(wallet.Gold() + paid);
    counters_.offlineGold += paid;
}

// ---- habits

void GreedyPlayer::Collect() {
    for (const auto& factory : FactoryMgr::Instance().Factories())
        if (factory->IsUnlock()) factory->CollectFactoryGold();
    ++counters_.collects;
}

void GreedyPlayer::ClaimRewards() {
    TaskManager& tasks = TaskManager::Instance();
    for (TaskInfo* task : {tasks.NormalTask1.get(), tasks.NormalTask2.get(), tasks.LoopTask.get()}) {
        // A claimed step may already meet its next target.
        for (int step = 0; task && step < 50 && task->IsReach() && !task->IsGet(); ++step) {
            task->GetReward();
            ++counters_.tasksClaimed;
        }
    }
    for (const auto& achievement : AchievementMgr::Instance().dict) {
        if (achievement->IsGet() || !achievement->IsReach()) continue;
        achievement->GetRewardByID();
        ++counters_.achievementsClaimed;
    }
}

void GreedyPlayer::OpenGifts() {
    GiftMgr& gifts = GiftMgr::Instance();
    if (gifts.giftList.empty()) return;
    PlayerManager& wallet = PlayerManager::Instance();
    const std::vector<std::shared_ptr<GiftInfo>> queued = gifts.giftList;
    for (const auto& gift : queued) {
        // Each popup takes its gift out of the queue as it opens.
        gifts.RemoveGift(gift.get());
        ++counters_.giftsOpened;
        double paid = 0;
        switch (gift->type) {
            case GiftType::Gift:
                paid = habits_.ads ? gift->GetADReward() : gift->GetReward();
                break;
            case GiftType::GoldProduct:
                // Paid only after an ad; without one the gift is lost.
                paid = habits_.ads ? gift->GetReward() : 0;
                break;
            default:
                break;
        }
        if (paid > 0) {
            if (habits_.ads) ++counters_.adsWatched;
            wallet.SetGold(wallet.Gold() + paid);
            counters_.giftGold += paid;
        }
    }
}

void GreedyPlayer::TakeFlyingBonus(double playSeconds) {
    FlyGoldMgr& flying = FlyGoldMgr::Instance();
    if (!flying.isFly) {
        flyingSeen_ = -1;
        return;
    }
    if (flyingSeen_ < 0) flyingSeen_ = playSeconds;
    if (!habits_.ads) {
        if (playSeconds - flyingSeen_ >= kFlyingOnScreen) flying.isFly = false;
        return;
    }
    if (playSeconds - flyingSeen_ < habits_.reactSeconds) return;

    FactoryMgr& factories = FactoryMgr::Instance();
    switch (flying.currentType) {
        case FlyRewardType::Coin: {
            PlayerManager& wallet = PlayerManager::Instance();
            wallet.SetGold(wallet.Gold() + flying.reward);
            counters_.giftGold += flying.reward;
            // The research's share of the coin: a x 60 of its a x 60 + FlyGoldTime seconds.
            const int researched = ResearchSeconds(UpgradeType::FreeGold);
            const double total = researched + Settings().FlyGoldTime;
            if (researched > 0 && total > 0 && Income() > 0)
                diamondUses_.richFlights.minutes += flying.reward * (researched / total) / Income() / 60.0;
            break;
        }
        case FlyRewardType::AutoCollect:
            factories.AddAutoCollectTime(Settings().autoCollectTimeSec + ResearchSeconds(UpgradeType::AutoCollectTime));
            break;
        case FlyRewardType::Boost:
            factories.AddSpeedUpEndTime(Settings().bootTimeSec + ResearchSeconds(UpgradeType::SpeedTime));
            diamondUses_.longBoost.minutes +=
                (Settings().speedUpRatio - 1.0) * ResearchSeconds(UpgradeType::SpeedTime) / 60.0;
            break;
        default:
            break;
    }
    ++counters_.adsWatched;
    ++counters_.flyingTaken;
    // Closing the popup lets the timer run again.
    flying.isFly = false;
    flyingSeen_ = -1;
}

void GreedyPlayer::ChooseNewestFactory() {
    FactoryMgr& factories = FactoryMgr::Instance();
    FactoryInfo* newest = nullptr;
    for (const auto& factory : factories.Factories())
        if (factory->IsUnlock()) newest = factory.get();
    if (newest && newest != factories.chooseFactoryInfo) factories.ChangeChooseFactory(newest->FactoryID());
}

void GreedyPlayer::SpendDiamonds() {
    PlayerManager& wallet = PlayerManager::Instance();
    // Epic research first; the automatic collection is no use to a player who
    // collects every few seconds.
    bool epicLeft = false;
    for (UpgradeType type : {UpgradeType::UpgradeCost, UpgradeType::SpeedTime, UpgradeType::FreeGold}) {
        UpgradeInfo* info = UpgradeMgr::Instance().GetUpgradeInfo(type, 0);
        if (!info || !info->ConfigInfo() || info->Level() >= info->ConfigInfo()->MaxLevel) continue;
        epicLeft = true;
        const double cost = info->GetCost();
        if (!wallet.CheckEnoughCount(PrizeType::Diamond, cost, false)) continue;
        info->UpGrade();
        wallet.SetDiamond(wallet.Diamond() - static_cast<int>(cost));
        ++counters_.epicResearch;
        DiamondUse& use = type == UpgradeType::UpgradeCost ? diamondUses_.cheapResearch
                          : type == UpgradeType::SpeedTime ? diamondUses_.longBoost
                                                           : diamondUses_.richFlights;
        use.diamonds += static_cast<long>(cost);
        ++use.bought;
    }
    if (epicLeft) return;

    // Then, of the store packs it can pay, the one that brings the most
    // seconds of income per diamond.
    const StoreConfigInfo* best = nullptr;
    double bestValue = 0;
    const float boost = Settings().speedUpRatio;
    for (StoreType type : {StoreType::GetTimeMoney, StoreType::TimeSpeedUp}) {
        for (int id : StoreManager::Instance().GetStoreList(type)) {
            const StoreConfigInfo* pack = StoreManager::Instance().GetStoreInfo(id);
            if (!pack || pack->Prize <= 0 || !wallet.CheckEnoughCount(pack->PrizeType, pack->Prize, false)) continue;
            const double seconds = type == StoreType::GetTimeMoney ? pack->Value : pack->Value * (boost - 1.0);
            const double value = seconds / pack->Prize;
            if (value > bestValue) {
                bestValue = value;
                best = pack;
            }
        }
    }
    if (!best) return;
    wallet.SetDiamond(wallet.Diamond() - best->Prize);
    DiamondUse& use = best->StoreType == StoreType::TimeSpeedUp ? diamondUses_.speedPacks : diamondUses_.goldPacks;
    if (best->StoreType == StoreType::TimeSpeedUp) {
        FactoryMgr::Instance().AddSpeedUpEndTime(best->Value);
        use.minutes += (boost - 1.0) * best->Value / 60.0;
    } else {
        wallet.SetGold(wallet.Gold() + FactoryMgr::Instance().GetAllWorkSpeed() * best->Value);
        use.minutes += best->Value / 60.0;
    }
    use.diamonds += best->Prize;
    ++use.bought;
    ++counters_.storePacks;
}

void GreedyPlayer::StageUpWhereCheap(double income) {
    if (!habits_.ads) return;
    for (const auto& factory : FactoryMgr::Instance().Factories()) {
        if (!factory->IsUnlock()) continue;
        for (const auto& workShop : factory->WorkShops()) {
            if (!workShop->IsUnlock() || !workShop->IsMaxLevel() || workShop->Stage() >= Settings().maxStage) continue;
            // Levels 1 to 24 again: 300 times the price of level 1, which is
            // a 25th of the price shown at level 25.
            const double reclimb = workShop->GetLevelCost() / WorkShop::maxLevel * 300.0;
            if (reclimb > kStageUpReclimbSeconds * income) continue;
            workShop->StageUp();
            ++counters_.stageUps;
            ++counters_.adsWatched;
        }
    }
}

// ---- spending gold

double GreedyPlayer::Income() { return FactoryMgr::Instance().GetAllWorkSpeed(); }

double GreedyPlayer::NextLevelFactor(const WorkShop& workShop) {
    const double now = LevelTerm(workShop.Level());
    return now > 0 ? LevelTerm(workShop.Level() + 1) / now : 1.0;
}

double GreedyPlayer::FirstLevelRate(const WorkShop& workShop, int extraResets) {
    const FactoryInfo* factory = FactoryMgr::Instance().GetFactoryInfo(workShop.FactoryID());
    const int resets = (factory ? factory->ResetCount() : 0) + extraResets;
    const int valueID = workShop.ID() + 10 * FactoryCount() * resets;
    const int factoryID = workShop.FactoryID();
    double rate = std::pow(10.0, valueID - 1) * LevelTerm(1);
    rate *= AchievementMgr::Instance().GetAchievementRatio(factoryID);
    rate *= workShop.Stage() + 1;
    rate *= 1.0 + Addition(UpgradeType::ProductPrize, factoryID);
    if (workShop.Position() <= 3) rate *= 1.0 + Addition(UpgradeType::EfficientProduction, factoryID);
    return rate * FactoryMgr::Instance().GetSpeedBuffValue();
}

double GreedyPlayer::GoldOilGain(const FactoryInfo& factory, const UpgradeInfo& oil, double factoryRate) const {
    // Gold Oil weights the gift timer's draw of the chosen factory: every
    // 120 s a gold gift (weight 200 + (int)(a x 100)) or a tip (200). The
    // player keeps the newest factory chosen and opens every gold gift.
    if (FactoryMgr::Instance().chooseFactoryInfo != &factory || !oil.ConfigInfo()) return 0;
    auto share = [](float a) {
        const double w = 200 + static_cast<int>(a * 100);
        return w / (w + 200);
    };
    const float now = oil.GetAddition();
    const float next = oil.ConfigInfo()->Profit * static_cast<float>(oil.Level() + 1);
    const General& g = Settings();
    const double seconds = (g.GiftGoldTimeList[0] + g.GiftGoldTimeList[1] - 1) / 2.0;
    const double gift = factoryRate * seconds * g.NormalGiftRatio * (habits_.ads ? g.NormalGiftAdRatio : 1.0f);
    return (share(next) - share(now)) * gift / GiftMgr::maxCreateGiftTime;
}

double GreedyPlayer::PipelineGain(const FactoryInfo& factory, const UpgradeInfo& pipes, double factoryRate) {
    // Shorter cycles earn nothing more per second; they ship products
    // sooner, so the factory's next achievement (a rate multiplier) comes
    // sooner. Worth the multiplier's extra income over the time won, spread
    // over the time still to wait.
    if (!pipes.ConfigInfo()) return 0;
    const AchievementInfo* next = nullptr;
    for (const auto& a : AchievementMgr::Instance().dict)
        if (!a->IsGet() && !a->IsReach() && a->ConfigInfo()->FactoryID == factory.FactoryID() &&
            a->ConfigInfo()->AchievementType == AchievementType::CollectionOil) {
            next = a.get();
            break;
        }
    if (!next) return 0;
    double cyclesPerSecond = 0;
    for (const auto& w : factory.WorkShops())
        if (w->IsUnlock() && w->CreateIntervalTime() > 0) cyclesPerSecond += 1.0 / w->CreateIntervalTime();
    if (!(cyclesPerSecond > 0)) return 0;
    const double wait = (next->ConfigInfo()->ProductValue - next->CurrentValue()) / cyclesPerSecond;
    const double now = 1.0 - pipes.GetAddition();
    const double after = 1.0 - pipes.ConfigInfo()->Profit * (pipes.Level() + 1);
    if (!(after > 0) || !(wait > 0)) return 0;
    const double waitAfter = wait * after / now;
    return factoryRate * (next->ConfigInfo()->RewardValue - 1.0) * (wait - waitAfter) / std::max(waitAfter, 1.0);
}

void GreedyPlayer::AddOptions(FactoryInfo& factory, double /*income*/, std::vector<Option>& options) const {
    if (!factory.IsUnlock()) {
        if (factory.WaitUnlock() || factory.WorkShops().empty()) return;
        WorkShop& first = *factory.WorkShops().front();
        Option o{Option::Kind::UnlockFactory};
        o.factory = &factory;
        o.cost = factory.GetUnlockCost();
        o.gain = FirstLevelRate(first);
        o.delay = factory.GetWaitUnlockTimeSec() + first.GetWaitUnlockTimeSec();
        options.push_back(o);
        return;
    }

    double factoryRate = 0;
    double leadRate = 0;  // positions 1 to 3
    for (const auto& workShop : factory.WorkShops()) {
        if (!workShop->IsUnlock()) continue;
        const double rate = workShop->GetGoldGetSpeed();
        factoryRate += rate;
        if (workShop->Position() <= 3) leadRate += rate;
        if (workShop->IsMaxLevel()) continue;
        Option o{Option::Kind::LevelUp};
        o.workShop = workShop.get();
        o.cost = workShop->GetLevelCost();
        o.gain = rate * (NextLevelFactor(*workShop) - 1.0);
        options.push_back(o);
    }

    if (WorkShop* next = factory.GetWorkShop(factory.GetNextUnlockID()); next && !next->WaitUnlock()) {
        Option o{Option::Kind::Unlock};
        o.workShop = next;
        o.cost = next->GetUnlockCost();
        o.gain = FirstLevelRate(*next);
        o.delay = next->GetWaitUnlockTimeSec();
        options.push_back(o);
    }

    for (UpgradeType type : {UpgradeType::ProductPrize, UpgradeType::EfficientProduction, UpgradeType::PipelineSpeed,
                             UpgradeType::GoldOil}) {
        UpgradeInfo* info = UpgradeMgr::Instance().GetUpgradeInfo(type, factory.FactoryID());
        if (!info || !info->ConfigInfo() || info->Level() >= info->ConfigInfo()->MaxLevel) continue;
        const double share = info->ConfigInfo()->Profit / (1.0 + info->GetAddition());
        Option o{Option::Kind::Research};
        o.research = info;
        o.cost = info->GetCost();
        switch (type) {
            case UpgradeType::ProductPrize: o.gain = factoryRate * share; break;
            case UpgradeType::EfficientProduction: o.gain = leadRate * share; break;
            case UpgradeType::GoldOil: o.gain = GoldOilGain(factory, *info, factoryRate); break;
            case UpgradeType::PipelineSpeed: o.gain = PipelineGain(factory, *info, factoryRate); break;
            default: break;
        }
        options.push_back(o);
    }

    if (factory.IsAllLock() && !factory.WorkShops().empty()) {
        Option o{Option::Kind::Reset};
        o.factory = &factory;
        o.cost = factory.GetResetCost();
        o.gain = FirstLevelRate(*factory.WorkShops().front(), 1) - factoryRate;
        options.push_back(o);
    }
}

void GreedyPlayer::SpendGold(double income) {
    PlayerManager& wallet = PlayerManager::Instance();
    const auto& factories = FactoryMgr::Instance().Factories();
    // What a factory offers depends on that factory alone: after a purchase
    // only its own list is drawn up again.
    options_.resize(factories.size());
    for (size_t f = 0; f < factories.size(); ++f) {
        options_[f].clear();
        AddOptions(*factories[f], income, options_[f]);
    }
    for (int purchase = 0; purchase < kMaxPurchasesPerLook; ++purchase) {
        const double gold = wallet.Gold();
        const Option* best = nullptr;
        size_t bestFactory = 0;
        double bestScore = std::numeric_limits<double>::infinity();
        for (size_t f = 0; f < options_.size(); ++f)
            for (const Option& o : options_[f]) {
                if (!(o.gain > 0) || !std::isfinite(o.cost)) continue;
                const double missing = o.cost - gold;
                double wait = 0;
                if (missing > 0) wait = income > 0 ? missing / income : std::numeric_limits<double>::infinity();
                // Seconds until the purchase has paid for itself.
                const double score = wait + o.delay + o.cost / o.gain;
                if (score < bestScore) {
                    bestScore = score;
                    best = &o;
                    bestFactory = f;
                }
            }
        // Nothing to buy, or the best buy needs saving for: keep the gold.
        if (!best || best->cost > gold) return;
        const double gain = best->gain;
        Buy(*best);
        // Close enough until the next look; a reset may even lower it.
        income = std::max(0.0, income + gain);
        options_[bestFactory].clear();
        AddOptions(*factories[bestFactory], income, options_[bestFactory]);
    }
}

void GreedyPlayer::Buy(const Option& option) {
    PlayerManager& wallet = PlayerManager::Instance();
    switch (option.kind) {
        case Option::Kind::LevelUp:
            option.workShop->LevelUp();
            ++counters_.levelUps;
            break;
        case Option::Kind::Unlock:
            option.workShop->UnlockWorkShop();
            ++counters_.unlocks;
            break;
        case Option::Kind::UnlockFactory:
            option.factory->UnlockFactory();
            ++counters_.factoryUnlocks;
            break;
        case Option::Kind::Research: {
            // The research screen raises the level first, then takes the price.
            option.research->UpGrade();
            wallet.SetGold(wallet.Gold() - option.cost);
            ++counters_.research;
            // What the price research took off: the price is (1 - d) of the full one.
            const double d = Addition(UpgradeType::UpgradeCost, 0);
            if (d > 0 && d < 1 && lastIncome_ > 0)
                diamondUses_.cheapResearch.minutes += option.cost * d / (1.0 - d) / lastIncome_ / 60.0;
            break;
        }
        case Option::Kind::Reset:
            option.factory->ReSetFactory();
            ++counters_.resets;
            break;
    }
}

}  // namespace balance
