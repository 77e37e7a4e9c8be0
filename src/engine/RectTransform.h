#pragma once
#include "engine/Transform.h"

namespace engine {

// Layout of a UI element inside its parent's rectangle: anchors (fractions of
// the parent rectangle), pivot (fraction of its own size), size and the
// position of the pivot relative to the anchors.
class RectTransform : public Transform {
    GW_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.f, 100.f};
    Vec2 anchoredPosition{};

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
