/*
 * Lists the close effects that a form can play and pairs each value with its name through
 * EnumTraits.
 */
#pragma once
#include <array>

#include "core/EnumNames.h"

// How a form goes away when it is closed.
enum class CloseEffectEnum {
    None = 0,
    ToTop = 1,
    ToBottom = 2,
    ToLeft = 3,
    ToRight = 4,
    ToCenter = 5,
    ToCenterAndFadeOut = 6,
    FadeOut = 7,
};

template <>
struct EnumTraits<CloseEffectEnum> {
    // The array size is written out, so a new effect needs both an entry here and a larger count;
    // an extra entry alone does not compile.
    static constexpr std::array<EnumEntry<CloseEffectEnum>, 8> entries{{
        {CloseEffectEnum::None, "None"},
        {CloseEffectEnum::ToTop, "ToTop"},
        {CloseEffectEnum::ToBottom, "ToBottom"},
        {CloseEffectEnum::ToLeft, "ToLeft"},
        {CloseEffectEnum::ToRight, "ToRight"},
        {CloseEffectEnum::ToCenter, "ToCenter"},
        {CloseEffectEnum::ToCenterAndFadeOut, "ToCenterAndFadeOut"},
        {CloseEffectEnum::FadeOut, "FadeOut"},
    }};
};
