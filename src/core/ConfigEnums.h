#pragma once
#include <array>

#include "core/EnumNames.h"

// The enumerations that the configuration tables name. Values are fixed: they
// are stored and compared as integers by the game's logic, and tables, save
// keys and the driver use the names.

// Kind of a reward (tasks, achievements, spin wheel).
enum class RewardEnum { None = 0, Earnings = 1, Gold = 2, Diamond = 3 };

// What an achievement counts.
enum class AchievementType { None = 0, CollectionOil = 1 };

// Which feature a tip is about.
enum class GuideType { None = 0, UpLevel = 1, Research = 2, Achievement = 3, Mission = 4, Shop = 5, Spin = 6, GoldItem = 7 };

// Currency of a price.
enum class PrizeType { None = 0, Gold = 1, Diamond = 2 };

// The quantity a research item raises.
enum class UpgradeType {
    None = 0,
    ProductPrize = 1,
    AnimationSpeed = 2,
    PipelineSpeed = 3,
    EfficientProduction = 4,
    GoldOil = 5,
    AutoCollectTime = 6,
    SpeedTime = 7,
    FreeGold = 8,
    UpgradeCost = 9,
};

// Grade of a research item.
enum class UpGrades { None = 0, Common = 1, Epic = 2 };

// Kind of a task.
enum class TaskEnum { None = 0, PlayerGame = 1, CostGold = 2, WorkShopCount = 3, EarnGold = 4, FactoryCount = 5 };

// Row kind of the task table and of the task list.
enum class TaskType { None = 0, Loop = 1, Normal = 2 };

// Kind of a store offer.
enum class StoreType { None = 0, GetTimeMoney = 1, TimeSpeedUp = 2 };

// The typed object pools.
enum class PoolType {
    None = 0,
    TextAnimation = 1,
    GoldEffectCoin = 2,
    DiamondEffectCoin = 3,
    GoldCoin = 4,
    Diamond = 5,
    LuoXuanJiang1 = 6,
    LuoXuanJiang2 = 7,
    LuoXuanJiang3 = 8,
    LuoXuanJiang4 = 9,
    LuoXuanJiang5 = 10,
    LuoXuanJiang6 = 11,
};

template <>
struct EnumTraits<RewardEnum> {
    using E = RewardEnum;
    static constexpr std::array<EnumEntry<E>, 4> entries{{
        {E::None, "None"}, {E::Earnings, "Earnings"}, {E::Gold, "Gold"}, {E::Diamond, "Diamond"}}};
};

template <>
struct EnumTraits<AchievementType> {
    using E = AchievementType;
    static constexpr std::array<EnumEntry<E>, 2> entries{{{E::None, "None"}, {E::CollectionOil, "CollectionOil"}}};
};

template <>
struct EnumTraits<GuideType> {
    using E = GuideType;
    static constexpr std::array<EnumEntry<E>, 8> entries{{
        {E::None, "None"},
        {E::UpLevel, "UpLevel"},
        {E::Research, "Research"},
        {E::Achievement, "Achievement"},
        {E::Mission, "Mission"},
        {E::Shop, "Shop"},
        {E::Spin, "Spin"},
        {E::GoldItem, "GoldItem"},
    }};
};

template <>
struct EnumTraits<PrizeType> {
    using E = PrizeType;
    static constexpr std::array<EnumEntry<E>, 3> entries{{{E::None, "None"}, {E::Gold, "Gold"}, {E::Diamond, "Diamond"}}};
};

template <>
struct EnumTraits<UpgradeType> {
    using E = UpgradeType;
    static constexpr std::array<EnumEntry<E>, 10> entries{{
        {E::None, "None"},
        {E::ProductPrize, "ProductPrize"},
        {E::AnimationSpeed, "AnimationSpeed"},
        {E::PipelineSpeed, "PipelineSpeed"},
        {E::EfficientProduction, "EfficientProduction"},
        {E::GoldOil, "GoldOil"},
        {E::AutoCollectTime, "AutoCollectTime"},
        {E::SpeedTime, "SpeedTime"},
        {E::FreeGold, "FreeGold"},
        {E::UpgradeCost, "UpgradeCost"},
    }};
};

template <>
struct EnumTraits<UpGrades> {
    using E = UpGrades;
    static constexpr std::array<EnumEntry<E>, 3> entries{{{E::None, "None"}, {E::Common, "Common"}, {E::Epic, "Epic"}}};
};

template <>
struct EnumTraits<TaskEnum> {
    using E = TaskEnum;
    static constexpr std::array<EnumEntry<E>, 6> entries{{
        {E::None, "None"},
        {E::PlayerGame, "PlayerGame"},
        {E::CostGold, "CostGold"},
        {E::WorkShopCount, "WorkShopCount"},
        {E::EarnGold, "EarnGold"},
        {E::FactoryCount, "FactoryCount"},
    }};
};

template <>
struct EnumTraits<TaskType> {
    using E = TaskType;
    static constexpr std::array<EnumEntry<E>, 3> entries{{{E::None, "None"}, {E::Loop, "Loop"}, {E::Normal, "Normal"}}};
};

template <>
struct EnumTraits<StoreType> {
    using E = StoreType;
    static constexpr std::array<EnumEntry<E>, 3> entries{{
        {E::None, "None"}, {E::GetTimeMoney, "GetTimeMoney"}, {E::TimeSpeedUp, "TimeSpeedUp"}}};
};

template <>
struct EnumTraits<PoolType> {
    using E = PoolType;
    static constexpr std::array<EnumEntry<E>, 12> entries{{
        {E::None, "None"},
        {E::TextAnimation, "TextAnimation"},
        {E::GoldEffectCoin, "GoldEffectCoin"},
        {E::DiamondEffectCoin, "DiamondEffectCoin"},
        {E::GoldCoin, "GoldCoin"},
        {E::Diamond, "Diamond"},
        {E::LuoXuanJiang1, "LuoXuanJiang1"},
        {E::LuoXuanJiang2, "LuoXuanJiang2"},
        {E::LuoXuanJiang3, "LuoXuanJiang3"},
        {E::LuoXuanJiang4, "LuoXuanJiang4"},
        {E::LuoXuanJiang5, "LuoXuanJiang5"},
        {E::LuoXuanJiang6, "LuoXuanJiang6"},
    }};
};
