/*
 * Names the kinds of queued gift and pairs each with the text used in logs and state dumps.
 */
#pragma once
#include <array>

#include "core/EnumNames.h"

// Kind of a queued gift.
enum class GiftType { None = 0, Tip = 1, New = 2, GoldProduct = 3, Gift = 4 };

template <>
struct EnumTraits<GiftType> {
    using E = GiftType;
    static constexpr std::array<EnumEntry<E>, 5> entries{{
        {E::None, "None"}, {E::Tip, "Tip"}, {E::New, "New"}, {E::GoldProduct, "GoldProduct"}, {E::Gift, "Gift"}}};
};
