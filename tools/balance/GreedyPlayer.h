#pragma once
#include <vector>

class FactoryInfo;
class UpgradeInfo;
class WorkShop;

namespace balance {

// A simple attentive player: collects every few seconds, claims tasks and
// achievements, takes the gifts and the flying bonus, and spends its gold on
// whatever pays back soonest (counting the time it must still save for it).
// It acts through the same calls the screens make, with the same payments.
class GreedyPlayer {
public:
    struct Habits {
        double collectSeconds = 3;  // between two taps on the collect controls
        double thinkSeconds = 1;    // between two looks at the shop
        double reactSeconds = 3;    // before tapping a flying bonus
        bool ads = true;            // watches rewarded ads
    };

    // What the player has done so far.
    struct Counters {
        long collects = 0;
        long levelUps = 0;
        long unlocks = 0;
        long factoryUnlocks = 0;
        long research = 0;
        long epicResearch = 0;
        long stageUps = 0;
        long resets = 0;
        long storePacks = 0;
        long adsWatched = 0;
        long giftsOpened = 0;
        long flyingTaken = 0;
        long tasksClaimed = 0;
        long achievementsClaimed = 0;
        double giftGold = 0;     // gold from gifts and the flying coin
        double offlineGold = 0;  // gold from the offline screen
    };

    // What the diamonds bought, in minutes of the production of all
    // factories at the moment each effect paid out.
    struct DiamondUse {
        long diamonds = 0;   // spent on it
        long bought = 0;     // purchases (levels or packs)
        double minutes = 0;  // production it brought (or saved)
    };
    struct DiamondUses {
        DiamondUse cheapResearch;  // UpgradeCost: gold not paid for common research
        DiamondUse longBoost;      // SpeedTime: the longer flying speed-ups
        DiamondUse richFlights;    // FreeGold: the larger flying coin
        DiamondUse goldPacks;      // store, GetTimeMoney
        DiamondUse speedPacks;     // store, TimeSpeedUp
    };

    explicit GreedyPlayer(Habits habits);

    // One frame has passed; `playSeconds` is the play time so far. The player
    // acts when its habits say so.
    void OnFrame(double playSeconds);
    // The offline screen opened with `amount`: take it (with the ad when
    // the player watches ads).
    void OnOfflineOffered(double amount);

    const Counters& counters() const { return counters_; }
    const DiamondUses& diamondUses() const { return diamondUses_; }

private:
    // One thing gold can buy now or later.
    struct Option {
        enum class Kind { LevelUp, Unlock, UnlockFactory, Research, Reset } kind;
        double cost = 0;
        double gain = 0;       // gold per second it adds
        double delay = 0;      // seconds before the gain starts (unlock waits)
        WorkShop* workShop = nullptr;
        FactoryInfo* factory = nullptr;
        UpgradeInfo* research = nullptr;
    };

    void Collect();
    void ClaimRewards();
    void OpenGifts();
    void TakeFlyingBonus(double playSeconds);
    void ChooseNewestFactory();
    void SpendDiamonds();
    // `income`: gold per second of all factories at this look.
    void StageUpWhereCheap(double income);
    void SpendGold(double income);

    // What `factory` offers; `income` is the gold per second of all factories.
    void AddOptions(FactoryInfo& factory, double income, std::vector<Option>& options) const;
    void Buy(const Option& option);
    // Gold per second of a workshop once unlocked at level 1 (with its
    // factory's reset count raised by `extraResets`).
    static double FirstLevelRate(const WorkShop& workShop, int extraResets = 0);
    // Rate at the next level over the rate now.
    static double NextLevelFactor(const WorkShop& workShop);
    static double Income();
    // Gold per second the next level of a research item without a rate
    // effect brings through what it does change in the game.
    double GoldOilGain(const FactoryInfo& factory, const UpgradeInfo& oil, double factoryRate) const;
    static double PipelineGain(const FactoryInfo& factory, const UpgradeInfo& pipes, double factoryRate);

    Habits habits_;
    Counters counters_;
    DiamondUses diamondUses_;
    double lastIncome_ = 0;
    double nextCollect_ = 0;
    double nextThink_ = 0;
    double flyingSeen_ = -1;  // play time the current flying bonus was noticed
    std::vector<std::vector<Option>> options_;  // what each factory offers
};

}  // namespace balance
