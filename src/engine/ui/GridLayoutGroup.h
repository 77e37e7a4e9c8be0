#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in equal cells from the upper-left corner, filling rows first
// (startAxis Horizontal) or columns first (Vertical). The number of columns
// (or rows) is fixed by the constraint or, when flexible, as many as fit.
// childAlignment places the whole block inside the padded rectangle.
class GridLayoutGroup : public LayoutGroup {
    GW_COMPONENT(GridLayoutGroup)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100.f, 100.f};
    Vec2 spacing{};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout(RectTransform& self, const Rect& rect) override;
    Vec2 PreferredSize(RectTransform& self) override;
    void Fields(FieldVisitor& v) override;

private:
    // Columns and rows for `n` children in a rectangle `width` wide (and `height` high).
    void Grid(size_t n, float width, float height, int& columns, int& rows) const;
};

}  // namespace engine
