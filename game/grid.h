#pragma once
// The grid the tiles stand on, 4 × 4 cells of one tile each from the
// backdrop's top-left corner, and the board read back from where the grid
// controls stand.
#include <array>
#include <cstddef>

namespace board {

inline constexpr int side = 4; // cells across and down
inline constexpr int cell_count = side * side;
inline constexpr float grid_left = 72, grid_top = 42; // the backdrop's top-left corner
inline constexpr float cell = 24;                     // a cell's width and height

// The left edge of a column, the top edge of a row, both counted from 0.
constexpr float column_left(int column) { return grid_left + cell * static_cast<float>(column); }
constexpr float row_top(int row) { return grid_top + cell * static_cast<float>(row); }

// The reading index (row × side + column) of the cell whose top-left corner
// stands at (left, top); -1 for a place that is no cell's corner.
int cell_at(float left, float top);

// The tile on each cell, row by row from the top left: 1..15, 0 for the empty
// cell, -1 for a cell that nothing stands on.
using Cells = std::array<int, cell_count>;

// The board read back from the places of B1..B16: `cell_of(n)` is asked for
// n from 1 to 16 in turn, and answers the reading index of the cell that Bn
// stands on, or -1 for none. The empty cell B16 is 0.
template <class CellOf> Cells read_cells(CellOf&& cell_of)
{
    Cells cells;
    cells.fill(-1);
    for (int n = 1; n <= cell_count; ++n) {
        const int at = cell_of(n);
        if (at >= 0) cells[static_cast<std::size_t>(at)] = n == cell_count ? 0 : n;
    }
    return cells;
}

} // namespace board
