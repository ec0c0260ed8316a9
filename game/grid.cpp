#include "game/grid.h"

#include <cmath>

namespace board {
namespace {

// The row or column, counted from 0, whose edge stands at `at`; -1 if none
// does.
int line_at(float at, float origin)
{
    const float index = (at - origin) / cell;
    if (index != std::floor(index) || index < 0 || index >= side) return -1;
    return static_cast<int>(index);
}

} // namespace

int cell_at(float left, float top)
{
    const int row = line_at(top, grid_top), column = line_at(left, grid_left);
    return row < 0 || column < 0 ? -1 : row * side + column;
}

} // namespace board
