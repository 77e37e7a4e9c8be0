/*
 * Numbers the ways a form can enter and pairs each value with its text name through an EnumTraits
 * specialisation.
 */
#pragma once
#include <array>

#include "core/EnumNames.h"

// How a form comes in when it is shown.
enum class ShowEffectEnum {
    None = 0,
    FromTop = 1,
    FromBottom = 2,
    FromLeft = 3,
    FromRight = 4,
    FromCenter = 5,
    FormCenterAndFadeIn = 6,
    FadeIn = 7,
};

template <>
struct EnumTraits<ShowEffectEnum> {
    // The size is written by hand: a ninth row fails to compile until the 8 is raised to match.
    static constexpr std::array<EnumEntry<ShowEffectEnum>, 8> entries{{
        {ShowEffectEnum::None, "None"},
        {ShowEffectEnum::FromTop, "FromTop"},
        {ShowEffectEnum::FromBottom, "FromBottom"},
        {ShowEffectEnum::FromLeft, "FromLeft"},
        {ShowEffectEnum::FromRight, "FromRight"},
        {ShowEffectEnum::FromCenter, "FromCenter"},
        {ShowEffectEnum::FormCenterAndFadeIn, "FormCenterAndFadeIn"},
        {ShowEffectEnum::FadeIn, "FadeIn"},
    }};
};
