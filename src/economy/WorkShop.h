#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/LocalSaveConfig.h"
#include "core/WorkLevelSpeed.h"
#include "core/WorkShopConfig.h"

// One production line of a factory. Once unlocked it runs production cycles
// on frame time, keeps the gold of each cycle until its factory collects it,
// and earns offline gold from the wall-clock time since its last cycle.
//
// Factory F owns the workshop ids 10F - 9 to 10F; the position of a workshop
// in its factory is id - 10(F - 1).
class WorkShop : public LocalSaveConfig {
public:
    static constexpr int maxLevel = 25;
    static constexpr double BaseCostMul1 = 2.0;
    static constexpr double BaseCost = 10.0;
    static constexpr double BaseLevelMul = 4.0;
    static constexpr double NEW_BALANCE_MUL = 3.0;
    static constexpr double BASE_LEVEL_GAIN = 7.0;

    // Loads every persisted value of the workshop of this row.
    explicit WorkShop(const WorkShopConfigInfo& info);
    ~WorkShop() override;
    WorkShop(const WorkShop&) = delete;
    WorkShop& operator=(const WorkShop&) = delete;

    // Moves whenever any workshop's level, lock state or unlock wait changes
    // (and when one is made or goes away): a view that shows those of many
    // workshops checks this once instead of reading each of them every frame.
    static unsigned long ShownStateVersion() { return shownStateVersion_; }
    // Workshops waiting for their unlock to finish: while there are any, the
    // countdowns move with the clock alone.
    static int WaitingUnlockCount() { return waitingUnlockCount_; }

    // "WorkShop_<id>_{0}".
    static std::string GetSaveKey(int id);

    int ID() const { return id; }
    int FactoryID() const { return factoryID; }
    // id + 10 x (factories in the table) x (resets of the owning factory):
    // the exponent of every price and rate of this workshop.
    int ValueID() const;
    // 1 for the first workshop of its factory, up to 10.
    int Position() const { return id - 10 * (factoryID - 1); }

    int Stage() const { return stage; }
    void SetStage(int value);
    int Level() const { return level; }
    void SetLevel(int value);
    // Gold produced and not yet collected.
    double CurrentGold() const { return lastGetGold; }
    void SetCurrentGold(double value);
    int64_t EndTime() const { return endTime; }
    void SetEndTime(int64_t value);
    bool IsUnlock() const { return isUnlock; }
    void SetIsUnlock(bool value);
    int64_t EndUnlockTime() const { return endUnlockTime; }
    void SetEndUnlockTime(int64_t value);
    bool WaitUnlock() const { return waitUnlock; }
    void SetWaitUnlock(bool value);

    // Seconds per production cycle; 0 until computed (and while locked).
    float CreateIntervalTime() const { return createIntervalTime; }
    // Frame time accumulated in the running cycle.
    float LastRefreshTime() const { return lastRefreshTime; }
    const WorkShopConfigInfo& ConfigInfo() const { return configInfo; }

    // Gold per second now; 0 while locked.
    double GetGoldGetSpeed() const;
    double GetLevelCost() const;
    // 0 for the very first workshop of the game.
    double GetUnlockCost() const;
    double GetUnlockCost(int arg) const;
    // The workshop row with this key (nullptr, with the table's error line).
    static const WorkShopConfigInfo* GetConfigInfo(int chooseID);
    bool IsMaxLevel() const { return level > 24; }
    int GetWaitUnlockTimeSec() const { return configInfo.UnlockTime * 60; }
    void RefreshIntervalTime();

    // Per-frame step; the factory calls it while it is open.
    void OnUpdate();
    void CheckRefreshGold();
    // Credits one cycle of `seconds`; returns the unrounded amount.
    double RefreshGoldInfo(double seconds);
    // Empties the stored gold and returns it. Only the factory calls it.
    double CollectGold();
    // Settles the time since the last cycle; moves the offline start to now.
    double GetOfflineGold();

    void UnlockWorkShop();
    void UnlockWorkShopNoTime();
    void UnlockWorkShopWithoutGold();
    void LevelUp();
    void StageUp();
    void FactoryReset();
    void SetMax();

    nlohmann::json DumpState() const;

private:
    float ResearchAddition(UpgradeType type) const;
    // The level-speed row of the current level (nullptr, with the table's
    // error line, when the table lacks it).
    const WorkLevelSpeedInfo* LevelRow() const;
    void StartWaitingUnlock();
    static inline unsigned long shownStateVersion_ = 0;
    static inline int waitingUnlockCount_ = 0;

    int id = 0;
    int factoryID = 0;
    int stage = 0;
    int level = 1;
    double lastGetGold = 0;
    int64_t endTime = 0;
    bool isUnlock = false;
    float createIntervalTime = 0;
    int64_t endUnlockTime = 0;
    bool waitUnlock = false;
    WorkShopConfigInfo configInfo;
    float lastRefreshTime = 0;

    // The level-speed row last found, with the table it came from: a rate is
    // computed at every production cycle and need not search the table each
    // time while neither the level nor the table changed.
    mutable const WorkLevelSpeedInfo* levelRow_ = nullptr;
    mutable const void* levelRowTable_ = nullptr;
    mutable size_t levelRowTableSize_ = 0;
    // The CreateItem payload [id, amount], reused by every cycle.
    std::vector<double> createItemArgs_;
};
