#pragma once
#include <array>
#include <string>

#include "engine/Component.h"

namespace engine {

// A UI picture: a sprite by name, tinted, optionally filled only in part.
//
// A fill amount below 1 shows that fraction of the picture (clamped to 0..1):
// Horizontal from the left (origin 0) or right (1); Vertical from the bottom (0)
// or top (1); Radial90 around a corner (0 lower-left, 1 upper-left, 2
// upper-right, 3 lower-right); Radial180 around the middle of an edge and
// Radial360 around the centre (0 bottom, 1 left, 2 top, 3 right), turning
// clockwise or not.
class Image : public Component {
    GW_COMPONENT(Image)
public:
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::string sprite;  // empty: a plain coloured rectangle
    Color color{1, 1, 1, 1};
    float fillAmount = 1.f;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;

    void SetSprite(const std::string& name) { sprite = name; }
    // Resizes the element to the sprite's own pixel size.
    void SetNativeSize();

    void Fields(FieldVisitor& v) override;
};

// Templates write a fill method by name ("Radial360") or by number.
template <>
struct TemplateEnumNames<Image::FillMethod> {
    static std::span<const EnumValueName> Get() {
        static constexpr std::array<EnumValueName, 5> names{
            {{0, "Horizontal"}, {1, "Vertical"}, {2, "Radial90"}, {3, "Radial180"}, {4, "Radial360"}}};
        return names;
    }
};

}  // namespace engine
