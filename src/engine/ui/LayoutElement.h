#pragma once
#include "engine/Component.h"

namespace engine {

// Overrides what layout groups and size fitters take for one element.
// Negative values mean "not set".
class LayoutElement : public Component {
    GW_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;  // layout groups leave the element where it is
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
    // Share of the extra room a group hands out on the axis it controls.
    float flexibleWidth = -1.f;
    float flexibleHeight = -1.f;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
