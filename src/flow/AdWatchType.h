#pragma once
#include <array>

#include "core/EnumNames.h"

// Why the player watches a rewarded video. The name is the placement the ad
// service is asked for.
enum class AdWatchType {
    NoReward = 0,
    Offline = 1,
    TurnTable = 2,
    UpStage = 3,
    UpGrade = 4,
    Gift = 5,
    GoldProduct = 6,
    FlyCoin = 7,
    FlyBoost = 8,
    FlyAutoCollect = 9,
    UnLockWorkShop = 10,
    UnLockFactoryShop = 11,
};

template <>
struct EnumTraits<AdWatchType> {
    using E = AdWatchType;
    static constexpr std::array<EnumEntry<E>, 12> entries{{
        {E::NoReward, "NoReward"},
        {E::Offline, "Offline"},
        {E::TurnTable, "TurnTable"},
        {E::UpStage, "UpStage"},
        {E::UpGrade, "UpGrade"},
        {E::Gift, "Gift"},
        {E::GoldProduct, "GoldProduct"},
        {E::FlyCoin, "FlyCoin"},
        {E::FlyBoost, "FlyBoost"},
        {E::FlyAutoCollect, "FlyAutoCollect"},
        {E::UnLockWorkShop, "UnLockWorkShop"},
        {E::UnLockFactoryShop, "UnLockFactoryShop"},
    }};
};
