#include "economy/PlayerManager.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/EnumNames.h"
#include "core/EventManager.h"
#include "economy/BigNumber.h"
#include "engine/Format.h"
#include "core/FormGate.h"

namespace {

// A diamond amount from a double, truncated toward zero. Out-of-range counts
// saturate instead of wrapping: an int conversion of such a value would be
// undefined, and a wrap would turn a huge prize into a huge debt.
int TruncateDiamonds(double count) {
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (count >= kMax) return std::numeric_limits<int>::max();
    if (count <= kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(count);
}

int SaturatingAdd(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

void PlayerManager::Init() {
    Log("PlayerManager init");
    saveKey = "Player_{0}";
    gold = GetDouble(GoldKey, 0);
    diamond = GetInt(DiamondKey, 0);
}

void PlayerManager::SetGold(double value) {
    // A NaN balance could never afford anything again, so the balance stays
    // what it was.
    if (std::isnan(value)) {
        ErrLog("gold change gives no number, balance kept: " + engine::fmt::General(gold));
        return;
    }
    // Money ends at the largest amount the store keeps: a balance beyond it is
    // held there, so that it stays a number every later price can be compared
    // with and paid from, and reads back the same after a restart (the
    // screens show "max").
    constexpr double kMaxGold = MathSelf::BigNumber::MaxAmount;
    if (value > kMaxGold) value = kMaxGold;
    if (value < -kMaxGold) value = -kMaxGold;
    const double old = gold;
    gold = value;
    SetDouble(GoldKey, gold);
    auto& bus = EventManager::Instance();
    bus.EmitEvent(EventEnum::GoldChange);
    bus.EmitEvent<double>(EventEnum::GetGold, gold - old);
}

void PlayerManager::SetDiamond(int value) {
    diamond = value;
    SetInt(DiamondKey, diamond);
    EventManager::Instance().EmitEvent(EventEnum::DiamondChange);
}

void PlayerManager::AddGold(double addGold, GoldChangeType /*getType*/) { SetGold(gold + addGold); }

void PlayerManager::AddDiamond(int addDiamond) { SetDiamond(SaturatingAdd(diamond, addDiamond)); }

void PlayerManager::AddCurrency(PrizeType prizeType, double count, GoldChangeType getType) {
    if (prizeType == PrizeType::Gold) {
        AddGold(count, getType);
        return;
    }
    if (std::isnan(count)) {
        ErrLog("diamond count is not a number, nothing added");
        return;
    }
    AddDiamond(TruncateDiamonds(count));
}

bool PlayerManager::CheckEnoughCount(PrizeType prizeType, double count, bool isShowMessage) {
    switch (prizeType) {
        case PrizeType::Gold:
            if (gold >= count) return true;
            if (isShowMessage) FormGate::ShowMessage("Not much cash");
            return false;
        case PrizeType::Diamond:
            if (static_cast<double>(diamond) >= count) return true;
            if (isShowMessage) FormGate::ShowMessage("Not much diamonds");
            return false;
        default:
            ErrLog("没有找到货币类型 prizeType:" + EnumName(prizeType));
            return false;
    }
}

nlohmann::json PlayerManager::DumpState() const {
    // Non-finite amounts would dump as null; the text keeps them readable.
    return {{"gold", gold}, {"goldText", engine::fmt::Zero(gold)}, {"diamond", diamond}};
}
