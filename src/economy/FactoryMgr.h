#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LocalSaveSingleton.h"
#include "core/PoolComponent.h"
#include "economy/FactoryInfo.h"
#include "engine/Object.h"

class UpgradeInfo;

// Owns every factory and workshop, ticks them while the game is played, runs
// the two timed boosts (auto-collect and speed-up), settles offline earnings
// and keeps the factory the player is looking at.
class FactoryMgr : public LocalSaveSingleton<FactoryMgr> {
public:
    // Seconds between two auto-collect checks.
    static constexpr float refreshTime = 1.0f;
    static constexpr std::string_view AutoCollectEndTimeKey = "autoCollectEndTime";
    static constexpr std::string_view SpeedUpEndTimeKey = "speedUpEndTime";

    // Builds the world view of one factory; installed by the world layer.
    using Builder = std::function<void(FactoryInfo&)>;

    // Called once at start-up, right after the wallet.
    void Init() override;
    // Called every frame while the game is in its playing state.
    void OnUpdate();
    // Builds the view of every factory, in order.
    void LoadFactory();
    void SetFactoryBuilder(Builder builder) { factoryBuilder_ = std::move(builder); }
    // The builder set on this manager, else the process-wide default.
    const Builder& FactoryBuilder() const { return factoryBuilder_ ? factoryBuilder_ : DefaultFactoryBuilder(); }
    // The builder every manager falls back on: the game installs the world's
    // builder here once, so a restarted game finds it again.
    static void SetDefaultFactoryBuilder(Builder builder) { DefaultFactoryBuilder() = std::move(builder); }

    // nullptr when there is no factory with that id.
    FactoryInfo* GetFactoryInfo(int factoryID) const;
    // In the order of the first appearance of each factory in the workshop table.
    const std::vector<std::unique_ptr<FactoryInfo>>& Factories() const { return factoryDict; }
    void ChangeChooseFactory(int factoryID);

    int GetShowFactoryCount() const;
    int GetFactoryCount() const;
    int GetWorkShopCount() const;
    double GetAllWorkSpeed() const;
    // Settles offline earnings: every unlocked workshop's offline start moves to now.
    double GetOfficeGold();
    // Settles offline earnings and opens the offline screen when there are any.
    void CheckOffline();

    float GetSpeedBuffValue() const;
    void AddAutoCollectTime(int sec);
    void AddSpeedUpEndTime(int sec);
    int64_t AutoCollectEndTime() const { return autoCollectEndTime; }
    void SetAutoCollectEndTime(int64_t value);
    int64_t SpeedUpEndTime() const { return speedUpEndTime; }
    // Emits SpeedUpChange when the speed-up runs after the change.
    void SetSpeedUpEndTime(int64_t value);
    bool IsAutoCollectRunning() const;
    bool IsSpeedUpRunning() const;

    // Debug grants.
    void AddWorkGold(int seconds);
    void SetMax();
    void SetCurrentMax();

    void OnDateReset();
    // Research that shortens the production cycles reaches every open
    // workshop of its factory at once, not only at its next level-up.
    void OnGradeLevelUp(UpgradeInfo* info);

    // Factories with their workshops, boosts, chosen factory, total rate and
    // the clock (the wallet reports itself).
    nlohmann::json DumpState() const;

    // The factory the camera shows; never null after Init().
    FactoryInfo* chooseFactoryInfo = nullptr;
    // The product-item pool of each workshop id, registered by the workshop views.
    std::map<int, engine::Ref<BufferPool::BasePoolComponent>> poolDict;

private:
    friend class Singleton<FactoryMgr>;
    FactoryMgr() = default;

    static Builder& DefaultFactoryBuilder() {
        static Builder builder;
        return builder;
    }
    void CheckAutoCollect();
    void CheckBoostTime();
    void LoadBoosts();
    void RegisterLevelPools();
    void LogEndTime(int64_t ticks) const;

    std::vector<std::unique_ptr<FactoryInfo>> factoryDict;
    int64_t autoCollectEndTime = 0;
    int64_t speedUpEndTime = 0;
    float currentTime = 0;
    bool isSpeed = false;
    Builder factoryBuilder_;
    bool levelPoolsRegistered_ = false;
};
