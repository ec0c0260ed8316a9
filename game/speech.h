#pragma once
// What the board tells a screen reader: where each grid control stands, the
// empty cell's name, and what a move or a new game changed.
#include <string>

namespace board {

inline constexpr const char* empty_cell_name = "пустая клетка";
inline constexpr const char* new_game_text = "Новая игра";

// The cell at (left, top) in points as a player hears it, row first, both
// counted from 1: "ряд 2, столбец 3". Empty for a place that is no cell of
// the grid.
std::string place_text(float left, float top);

} // namespace board
