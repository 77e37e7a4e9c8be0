/*
 * Splits an index into a line and a slot by division and remainder, then turns them into a
 * position with x growing to the right and y going down as negative values.
 */
#include "ui/LayoutUtil.h"

#include <algorithm>

engine::Vec2 LayoutUtil::Vertical_Layout(int index, float space_x, float space_y, int column, float offset_x,
                                         float offset_y, float contentOffset_x, float contentOffset_y, float left,
                                         float top) {
    // A count below 1 would divide by zero.
    column = std::max(column, 1);
    int line = index / column;
    int slot = index % column;
    return {static_cast<float>(slot) * space_x + offset_x - contentOffset_x + left,
            -static_cast<float>(line) * space_y - offset_y + contentOffset_y - top};
}

engine::Vec2 LayoutUtil::Horizontal_Layout(int index, float space_x, float space_y, int row, float offset_x,
                                           float offset_y, float contentOffset_x, float contentOffset_y, float left,
                                           float top) {
    row = std::max(row, 1);
    int line = index / row;
    int slot = index % row;
    // The same index 5 with row 3 gives (110, -120), as the line now runs along x.
    return {static_cast<float>(line) * space_x + offset_x - contentOffset_x + left,
            -static_cast<float>(slot) * space_y - offset_y + contentOffset_y - top};
}
