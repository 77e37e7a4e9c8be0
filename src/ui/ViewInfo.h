#pragma once
#include <functional>

#include "ui/ListViewDir.h"

// Layout settings and callbacks handed to a list view of data T shown in rows K.
template <class T, class K>
struct ViewInfo {
    ListViewDir dir = ListViewDir::Vertical;
    // Columns of a vertical grid (rows of a horizontal one); 1 for a simple list.
    int col_row = 1;
    float gap_x = 0, gap_y = 0;
    float left = 0, top = 0, right = 0, bottom = 0;

    // Fills a row; when unset the row's own RefreshInfo(data) does it.
    std::function<void(const T& data, K* row, int index)> item_setterAction;
    // Called before a row goes back to the pool.
    std::function<void(K* row)> recycleAction;
    // Shows a row's selection state.
    std::function<void(K* row, bool selected, int index)> select_setterAction;
    // Reports a selection; needed when selection is used.
    std::function<void(const T& data, int index)> select_cbAction;

    ViewInfo() = default;
    explicit ViewInfo(ListViewDir d) : dir(d) {}
    ViewInfo(ListViewDir d, int colRow) : dir(d), col_row(colRow) {}
};
