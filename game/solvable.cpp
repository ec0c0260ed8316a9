#include "game/solvable.h"

namespace play {

bool solvable(const board::Cells& cells)
{
    int inversions = 0;
    int empty_row = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == 0) {
            empty_row = static_cast<int>(i) / board::side;
            continue;
        }
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            if (cells[j] != 0 && cells[j] < cells[i]) ++inversions;
    }
    return (inversions + empty_row) % 2 == 0;
}

} // namespace play
