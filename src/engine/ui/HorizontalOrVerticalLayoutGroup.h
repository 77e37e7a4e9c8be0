#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in one line along the group's axis, `spacing` apart.
//
// A child's size on an axis is its own unless the group controls that axis;
// then it is the child's preferred size (LayoutElement, a nested group, a
// label's text, a picture's native size, else 0). With force-expand on a controlled
// axis the children share the room left over (weighted by their flexible
// sizes when set); across the line force-expand makes each child as wide as the
// padded rectangle. childAlignment places the line, and each child across it.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout(RectTransform& self, const Rect& rect) override;
    Vec2 PreferredSize(RectTransform& self) override;
    void Fields(FieldVisitor& v) override;

protected:
    // 0: children side by side, 1: stacked from the top.
    virtual int mainAxis() const = 0;

private:
    float ChildSize(RectTransform& child, const Rect& selfRect, int axis);
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float PaddingStart(int axis) const { return axis == 0 ? paddingLeft : paddingTop; }
    float Padding(int axis) const { return axis == 0 ? paddingLeft + paddingRight : paddingTop + paddingBottom; }
    // Fraction of the free room before the content on `axis` (from the left or the top).
    float AlignFraction(int axis) const {
        return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    }
};

}  // namespace engine
