/*
 * Lays children out in one line, with mainAxis() picking the axis so the same code serves both
 * directions. PreferredSize sums the children along the line and takes the largest across it.
 * SetLayout first measures them to find the free room and the weights, then walks them again to
 * size and place each.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// A missing or disabled LayoutElement gives -1, the same as an unset field, so callers test only
// for a value above 0.
float Flexible(RectTransform& child, int axis) {
    auto* le = child.gameObject()->GetComponent<LayoutElement>();
    if (!le || !le->enabled()) return -1.f;
    return axis == 0 ? le->flexibleWidth : le->flexibleHeight;
}

}  // namespace

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, const Rect& selfRect, int axis) {
    return Controls(axis) ? LayoutRebuilder::PreferredSize(child, axis) : CurrentSize(child, selfRect, axis);
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(RectTransform& self) {
    const int main = mainAxis(), cross = 1 - main;
    float along = 0, across = 0;
    auto& kids = Children(self);
    const Rect selfRect = self.rect();
    for (size_t i = 0; i < kids.size(); ++i) {
        along += ChildSize(*kids[i], selfRect, main);
        across = std::max(across, ChildSize(*kids[i], selfRect, cross));
    }
    // size() is unsigned, so without this check an empty group would wrap to a huge gap count.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    along += Padding(main);
    across += Padding(cross);
    return main == 0 ? Vec2{along, across} : Vec2{across, along};
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& self, const Rect& rect) {
    const int main = mainAxis(), cross = 1 - main;
    const float roomMain = (main == 0 ? rect.width : rect.height) - Padding(main);
    const float roomCross = (cross == 0 ? rect.width : rect.height) - Padding(cross);
    // Measuring a child that is a group itself uses that group's storage, never this list.
    auto& kids = Children(self);
    const size_t n = kids.size();
    if (n == 0) return;

    float total = spacing * static_cast<float>(n - 1);
    float weights = 0;
    for (RectTransform* k : kids) {
        total += ChildSize(*k, rect, main);
        float flex = Flexible(*k, main);
        // A flexible size of 0 falls back to the force-expand weight, so it does not opt a child
        // out.
        weights += flex > 0 ? flex : (Expands(main) ? 1.f : 0.f);
    }
    // Children that overflow the room are not shrunk: the extra stops at 0.
    const float extra = Controls(main) && weights > 0 ? std::max(0.f, roomMain - total) : 0.f;
    // The shares use up all the free room, so the alignment offset below becomes 0.
    if (extra > 0) total = roomMain;

    float pos = PaddingStart(main) + (roomMain - total) * AlignFraction(main);
    for (RectTransform* k : kids) {
        float size = ChildSize(*k, rect, main);
        if (extra > 0) {
            float flex = Flexible(*k, main);
            // Must match the weight summed above, or the shares would not add up to `extra`. With
            // 150 extra and weights 1 and 2, the children grow by 50 and 100.
            float w = flex > 0 ? flex : (Expands(main) ? 1.f : 0.f);
            size += extra * w / weights;
        }
        float across = Controls(cross) && Expands(cross) ? roomCross : ChildSize(*k, rect, cross);
        float offset = PaddingStart(cross) + (roomCross - across) * AlignFraction(cross);
        k->SyncPosition(rect);
        Place(*k, rect, main, pos, size);
        Place(*k, rect, cross, offset, across);
        pos += size + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace engine
