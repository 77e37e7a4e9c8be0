#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/FactoryConfig.h"
#include "core/LocalSaveConfig.h"
#include "economy/WorkShop.h"
#include "engine/Math.h"

// One factory: up to ten workshops with its own unlock state, waiting timer
// and reset count. It ticks its workshops, collects their gold, and sells its
// unlock and its reset (every workshop back to level 1 in exchange for prices
// and rates 10^(10 x factories) times higher).
class FactoryInfo : public LocalSaveConfig {
public:
    // Takes ownership of `list` (the factory's workshops in table order).
    // `info` may be null when the factory table has no row for `id`.
    FactoryInfo(int id, std::vector<std::unique_ptr<WorkShop>> list, const FactoryConfigInfo* info);

    // "FactoryInfo_<id>_{0}".
    static std::string GetSaveKey(int id);

    int FactoryID() const { return factoryID; }
    // In table order; element 0 is the first workshop of the factory.
    const std::vector<std::unique_ptr<WorkShop>>& WorkShops() const { return workShops; }
    // The workshop with this id, or nullptr.
    WorkShop* GetWorkShop(int workShopID) const;
    // The factory-table row; nullopt when the table has none for this id.
    const std::optional<FactoryConfigInfo>& ConfigInfo() const { return configInfo; }

    bool IsUnlock() const { return isUnlock; }
    void SetIsUnlock(bool value);
    bool WaitUnlock() const { return waitUnlock; }
    void SetWaitUnlock(bool value);
    int64_t EndUnlockTime() const { return endUnlockTime; }
    void SetEndUnlockTime(int64_t value);
    int ResetCount() const { return resetCount; }
    // Resets every workshop, even when the count does not change.
    void SetResetCount(int value);

    void OnUpdate();
    double GetUnlockCost() const;
    void UnlockFactory();
    void UnlockFactoryNoTime();
    int GetWaitUnlockTimeSec() const;
    double GetResetCost() const;
    void ReSetFactory();
    int GetNextUnlockID() const;
    double GetAllWorkSpeed() const;
    double GetAllWorkGold() const;
    int GetWorkShopCount() const;
    // True when the factory is open and every workshop is unlocked (the view
    // then offers the reset).
    bool IsAllLock() const;
    void CollectFactoryGold();
    // Settles the offline time of every workshop.
    double GetOfficeGold();
    // The whole product route from workshop `id` down to the first workshop.
    std::vector<engine::Vec3> GetPathList(int id) const;
    // Where the factory's world view gets built.
    void LoadFactory();
    void SetMax();
    void OnDateReset() {}

    nlohmann::json DumpState() const;

    // Product paths per workshop id, registered by the workshop views.
    std::map<int, std::vector<engine::Vec3>> finishPathDict;
    std::map<int, std::vector<engine::Vec3>> finishPath3Dict;

private:
    int factoryID = 0;
    std::vector<std::unique_ptr<WorkShop>> workShops;
    // The workshops by id; walked in insertion (table) order.
    std::vector<WorkShop*> dict;
    bool isUnlock = false;
    int64_t endUnlockTime = 0;
    bool waitUnlock = false;
    int resetCount = 0;
    std::optional<FactoryConfigInfo> configInfo;
};
