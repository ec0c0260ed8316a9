#pragma once
// Whether an arrangement of the 4 × 4 board can be brought back to order
// (the empty cell top-left, the tiles 1 to 15 after it in reading order).
#include "game/grid.h"

namespace play {

// `cells[k]` is the tile on the k-th cell in reading order, 0 for the empty
// cell. Solvable exactly when the number of inversions among the 15 tiles
// (pairs read in the wrong order, the empty cell left out) plus the empty
// cell's row, counted from 0 at the top, is even: a slide along a row changes
// neither; a slide along a column moves one tile past three others, changing
// the inversions by an odd number, and the empty cell's row by one.
bool solvable(const board::Cells& cells);

} // namespace play
