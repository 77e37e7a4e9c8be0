/*
 * Gives the concrete groups their shared steps: Children() collects the elements that take part,
 * CurrentSize() measures one and Place() sets one axis of it. The four paddings pass through the
 * visitor as one list.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

void LayoutGroup::Fields(FieldVisitor& v) {
    std::vector<float> padding{paddingLeft, paddingRight, paddingTop, paddingBottom};
    v("padding", padding);
    if (padding.size() == 1) padding.assign(4, padding[0]);
    // Any other length leaves the paddings as they were.
    if (padding.size() == 4) {
        paddingLeft = padding[0];
        paddingRight = padding[1];
        paddingTop = padding[2];
        paddingBottom = padding[3];
    }
    v("childAlignment", childAlignment);
}

std::vector<RectTransform*>& LayoutGroup::Children(RectTransform& self) {
    auto& out = *children_;
    // Every call refills the same list, so a returned reference keeps its contents only until the
    // next call on this group.
    out.clear();
    for (const auto& child : self.gameObject()->children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        auto* rt = child->transform()->As<RectTransform>();
        if (!rt) continue;
        // A disabled LayoutElement does not take its child out of the layout.
        if (auto* le = child->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, const Rect& groupRect, int axis, float inset, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, inset, size,
                                        groupRect);
}

float LayoutGroup::CurrentSize(RectTransform& child, const Rect& groupRect, int axis) {
    Vec2 s = child.RectInParent(groupRect).size();
    return axis == 0 ? s.x : s.y;
}

}  // namespace engine
