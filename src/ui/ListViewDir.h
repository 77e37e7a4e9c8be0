#pragma once

// The direction a list lays its rows out in.
enum class ListViewDir {
    Vertical = 1,
    Horizontal = 2,
};
