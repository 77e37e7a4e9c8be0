#pragma once
#include <array>

#include "core/EnumNames.h"

// Why the gold balance changed. Passed along with every change so that a
// caller says what it is doing; the wallet itself neither stores nor reports it.
enum class GoldChangeType {
    None = 0,
    Debug = 1,
    WorkShopGet = 2,
    WorkLevel = 3,
    WorkUnLock = 4,
    FactoryUnlock = 5,
    FactoryReset = 6,
    WatchVideo = 7,
    Offline = 8,
    OfflineByVideo = 9,
    OfflineByDiamond = 10,
    StoreBuy = 11,
    Research = 12,
    SellGoldCan = 13,
    RandomGift = 14,
    RandomGiftAd = 15,
    TurnTable = 16,
    FlyGold = 17,
};

template <>
struct EnumTraits<GoldChangeType> {
    using E = GoldChangeType;
    static constexpr std::array<EnumEntry<E>, 18> entries{{
        {E::None, "None"},
        {E::Debug, "Debug"},
        {E::WorkShopGet, "WorkShopGet"},
        {E::WorkLevel, "WorkLevel"},
        {E::WorkUnLock, "WorkUnLock"},
        {E::FactoryUnlock, "FactoryUnlock"},
        {E::FactoryReset, "FactoryReset"},
        {E::WatchVideo, "WatchVideo"},
        {E::Offline, "Offline"},
        {E::OfflineByVideo, "OfflineByVideo"},
        {E::OfflineByDiamond, "OfflineByDiamond"},
        {E::StoreBuy, "StoreBuy"},
        {E::Research, "Research"},
        {E::SellGoldCan, "SellGoldCan"},
        {E::RandomGift, "RandomGift"},
        {E::RandomGiftAd, "RandomGiftAd"},
        {E::TurnTable, "TurnTable"},
        {E::FlyGold, "FlyGold"},
    }};
};
