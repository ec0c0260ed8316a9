#include "play/solvable.h"

namespace play {

bool solvable(const std::array<int, 16>& board)
{
    int inversions = 0;
    int empty_row = 0;
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (board[i] == 0) {
            empty_row = static_cast<int>(i / 4);
            continue;
        }
        for (std::size_t j = i + 1; j < board.size(); ++j)
            if (board[j] != 0 && board[j] < board[i]) ++inversions;
    }
    return (inversions + empty_row) % 2 == 0;
}

} // namespace play
