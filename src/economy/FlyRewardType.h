/*
 * Names the kinds of flying reward and pairs each with the text that EnumName writes into the
 * state dump.
 */
#pragma once
#include <array>

#include "core/EnumNames.h"

// What the flying reward offers.
enum class FlyRewardType { None = 0, Coin = 1, AutoCollect = 2, Boost = 3 };

template <>
struct EnumTraits<FlyRewardType> {
    using E = FlyRewardType;
    static constexpr std::array<EnumEntry<E>, 4> entries{{
        {E::None, "None"}, {E::Coin, "Coin"}, {E::AutoCollect, "AutoCollect"}, {E::Boost, "Boost"}}};
};
