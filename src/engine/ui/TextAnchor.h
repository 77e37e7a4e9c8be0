#pragma once
#include <array>

#include "engine/FieldVisitor.h"

namespace engine {

// Nine positions inside a rectangle: where text lines and layout children sit.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0 (left), 0.5 (centre) or 1 (right).
constexpr float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 (upper), 0.5 (middle) or 1 (lower): the fraction of free height above the content.
constexpr float VerticalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

// Templates write an anchor by name ("MiddleCenter") or by number.
template <>
struct TemplateEnumNames<TextAnchor> {
    static std::span<const EnumValueName> Get() {
        static constexpr std::array<EnumValueName, 9> names{{{0, "UpperLeft"},
                                                             {1, "UpperCenter"},
                                                             {2, "UpperRight"},
                                                             {3, "MiddleLeft"},
                                                             {4, "MiddleCenter"},
                                                             {5, "MiddleRight"},
                                                             {6, "LowerLeft"},
                                                             {7, "LowerCenter"},
                                                             {8, "LowerRight"}}};
        return names;
    }
};

}  // namespace engine
