#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/ConfigEnums.h"
#include "core/LocalSaveSingleton.h"
#include "economy/GoldChangeType.h"

// The player's wallet: gold and diamonds, written through to the store at
// every change and announced on the bus. Every other part changes a balance
// only through here and asks CheckEnoughCount before it deducts.
class PlayerManager : public LocalSaveSingleton<PlayerManager> {
public:
    static constexpr std::string_view GoldKey = "Gold";
    static constexpr std::string_view DiamondKey = "Diamond";

    // Called once at start-up, before any other manager reads the balances.
    void Init() override;

    double Gold() const { return gold; }
    // Writes the key, then emits GoldChange and GetGold (new - old), also
    // when the value does not change.
    void SetGold(double value);
    int Diamond() const { return diamond; }
    // Writes the key, then emits DiamondChange.
    void SetDiamond(int value);

    // Spending passes a negative amount. The reason is not kept.
    void AddGold(double addGold, GoldChangeType getType);
    void AddDiamond(int addDiamond);
    // Gold for PrizeType::Gold; any other type adds diamonds, `count`
    // truncated toward zero.
    void AddCurrency(PrizeType prizeType, double count, GoldChangeType getType);

    // Never changes a balance. Shows the toast when short and asked to.
    bool CheckEnoughCount(PrizeType prizeType, double count, bool isShowMessage);

    // Gold and diamonds for the automation driver.
    nlohmann::json DumpState() const;

private:
    friend class Singleton<PlayerManager>;
    PlayerManager() = default;

    double gold = 0;
    int diamond = 0;
};
