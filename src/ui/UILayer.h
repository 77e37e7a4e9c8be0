#pragma once
#include <array>

#include "core/EnumNames.h"

// The canvases a form can live on, bottom to top. NONE and SHADE have no canvas.
enum class UILayer {
    NONE = 0,
    BACKGROUND = 1,
    NORMAL = 2,
    NORMALPLUS = 3,
    ADDITION = 4,
    TOP = 5,
    NOTICE = 6,
    SHADE = 7,
    DEBUG = 8,
};

template <>
struct EnumTraits<UILayer> {
    static constexpr std::array<EnumEntry<UILayer>, 9> entries{{
        {UILayer::NONE, "NONE"},
        {UILayer::BACKGROUND, "BACKGROUND"},
        {UILayer::NORMAL, "NORMAL"},
        {UILayer::NORMALPLUS, "NORMALPLUS"},
        {UILayer::ADDITION, "ADDITION"},
        {UILayer::TOP, "TOP"},
        {UILayer::NOTICE, "NOTICE"},
        {UILayer::SHADE, "SHADE"},
        {UILayer::DEBUG, "DEBUG"},
    }};
};
