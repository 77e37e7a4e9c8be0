/*
 * Arranges children in a grid of equal cells. Grid() turns the child count and the rectangle into
 * columns and rows; PreferredSize and SetLayout both start from it, the first to total cells, gaps
 * and padding, the second to align the block and place each child by its index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"

namespace engine {

void GridLayoutGroup::Grid(size_t n, float width, float height, int& columns, int& rows) const {
    const int count = static_cast<int>(n);
    // A constraint count of zero or less counts as 1, which keeps the divisions below from
    // dividing by zero.
    const int fixed = std::max(1, constraintCount);
    auto fitting = [](float room, float cell, float gap) {
        // n cells need n - 1 gaps, so one gap is added to the room before dividing: room 320, cell
        // 100, gap 10 gives 330 / 110 = 3. The small constant keeps rounding error from losing a
        // cell that just fits; a cell too big for the room still gets one.
        return cell + gap > 0.f ? std::max(1, static_cast<int>(std::floor((room + gap + 1e-3f) / (cell + gap)))) : 1;
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = (count + rows - 1) / rows;
    } else if (startAxis == Axis::Horizontal) {
        columns = std::min(std::max(count, 1), fitting(width - paddingLeft - paddingRight, cellSize.x, spacing.x));
        rows = (count + columns - 1) / columns;
    } else {
        rows = std::min(std::max(count, 1), fitting(height - paddingTop - paddingBottom, cellSize.y, spacing.y));
        columns = (count + rows - 1) / rows;
    }
    columns = std::max(columns, count > 0 ? 1 : 0);
    rows = std::max(rows, count > 0 ? 1 : 0);
}

Vec2 GridLayoutGroup::PreferredSize(RectTransform& self) {
    auto& kids = Children(self);
    Rect r = self.rect();
    int columns = 0, rows = 0;
    // A flexible grid wraps at the element's current size, so its preferred size depends on the
    // size it already has.
    Grid(kids.size(), r.width, r.height, columns, rows);
    auto extent = [](int cells, float cell, float gap) {
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.f;
    };
    return {paddingLeft + paddingRight + extent(columns, cellSize.x, spacing.x),
            paddingTop + paddingBottom + extent(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::SetLayout(RectTransform& self, const Rect& rect) {
    auto& kids = Children(self);
    if (kids.empty()) return;
    int columns = 0, rows = 0;
    Grid(kids.size(), rect.width, rect.height, columns, rows);
    // A row-first grid with fewer children than columns is only as wide as its children.
    int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, static_cast<int>(kids.size())) : columns;
    int usedRows = startAxis == Axis::Vertical ? std::min(rows, static_cast<int>(kids.size())) : rows;
    float blockW = static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x;
    float blockH = static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y;
    float roomW = rect.width - paddingLeft - paddingRight;
    float roomH = rect.height - paddingTop - paddingBottom;
    float left = paddingLeft + (roomW - blockW) * HorizontalFraction(childAlignment);
    float top = paddingTop + (roomH - blockH) * VerticalFraction(childAlignment);
    for (size_t i = 0; i < kids.size(); ++i) {
        int index = static_cast<int>(i);
        // With 3 columns, row-first index 5 lands in column 2, row 1; with 3 rows, column-first
        // index 5 lands in column 1, row 2.
        int col = startAxis == Axis::Horizontal ? index % columns : index / rows;
        int row = startAxis == Axis::Horizontal ? index / columns : index % rows;
        RectTransform& k = *kids[i];
        k.SyncPosition(rect);
        Place(k, rect, 0, left + static_cast<float>(col) * (cellSize.x + spacing.x), cellSize.x);
        Place(k, rect, 1, top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
}

}  // namespace engine
