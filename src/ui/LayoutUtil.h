#pragma once
#include "engine/Math.h"

// Where the n-th row of a list sits: the row pivot's position relative to the
// content pivot, filling lines of `column` (or `row`) slots.
class LayoutUtil {
public:
    LayoutUtil() = delete;

    // Rows fill a line left to right, then the next line below.
    static engine::Vec2 Vertical_Layout(int index, float space_x, float space_y, int column, float offset_x,
                                        float offset_y, float contentOffset_x, float contentOffset_y, float left,
                                        float top);
    // Rows fill a column top to bottom, then the next column to the right.
    static engine::Vec2 Horizontal_Layout(int index, float space_x, float space_y, int row, float offset_x,
                                          float offset_y, float contentOffset_x, float contentOffset_y, float left,
                                          float top);
};
