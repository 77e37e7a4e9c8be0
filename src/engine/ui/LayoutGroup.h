#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

// Base of the layout groups: arranges the active children of its element
// (those without LayoutElement.ignoreLayout) inside its rectangle less the
// padding. The UI layout pass calls SetLayout every frame; children placed by
// a group are anchored to its upper-left corner.
class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout(RectTransform& self, const Rect& rect) = 0;
    // The size the group needs for its children (content size fitters use it).
    virtual Vec2 PreferredSize(RectTransform& self) = 0;

    // "padding": [left, right, top, bottom], or one value for all four.
    void Fields(FieldVisitor& v) override;

protected:
    // The children that take part, into reused storage.
    std::vector<RectTransform*>& Children(RectTransform& self);
    // Puts `child` `inset` from the group's left or top edge, `size` long;
    // `groupRect` is the group's own rectangle (the child's parent's).
    static void Place(RectTransform& child, const Rect& groupRect, int axis, float inset, float size);
    // The child's current rectangle size on `axis`, given the group's own rectangle.
    static float CurrentSize(RectTransform& child, const Rect& groupRect, int axis);

private:
    Transient<std::vector<RectTransform*>> children_;
};

}  // namespace engine
