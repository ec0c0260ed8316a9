#pragma once
// What the board says unasked, through the screen reader, after a key: the
// words are worked out from a reading of the board and nothing else.
#include <string>
#include <string_view>

#include "game/grid.h"

namespace board {

// A press on a tile that shares neither a row nor a column with the empty cell.
inline constexpr const char* refused_text = "Не двигается";
// An arrow key with no tile further that way: the focus stays.
inline constexpr const char* edge_text = "Край доски";
// The board is back in the opening order.
inline constexpr const char* solved_text = "Собрано!";

// The opening order: the empty cell top left, then 1 to 15 in reading order.
bool in_order(const Cells& cells);

// After a move of `tile`: the clock text, then where the tile now stands,
// "Сек.: 16. 8: ряд 3, столбец 4."; or, when the move put the board in order,
// "Сек.: 53. Собрано!". Without `with_place`, where the screen reader tells
// the tile's new place by itself, the clock alone: "Сек.: 16.".
std::string move_text(std::string_view clock, const Cells& cells, int tile, bool with_place = true);

// After a new deal: "Новая игра", then the tiles row by row,
// "Новая игра. ряд 1: 4, 6, 1, 2; ряд 2: 14, 9, 5, пусто; …".
std::string deal_text(const Cells& cells);

} // namespace board
