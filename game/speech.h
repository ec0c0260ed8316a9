#pragma once
// What the board tells a screen reader: each grid control's name with where it
// stands, and what a move or a new game changed.
#include <string>
#include <string_view>

namespace board {

inline constexpr const char* empty_cell_name = "пустая клетка";
inline constexpr const char* new_game_text = "Новая игра";

// The cell at (left, top) in points as a player hears it, row first, both
// counted from 1: "ряд 2, столбец 3". Empty for a place that is no cell of
// the grid.
std::string place_text(float left, float top);

// A grid control's accessible name: what it shows (or, for the empty cell,
// its name), then its place, "3, ряд 1, столбец 4". The place is in the name,
// not the description, because screen readers read a name afresh every time
// (Orca 48 keeps a description it read for up to 2 s, changed or not).
std::string grid_name(std::string_view shown, float left, float top);

} // namespace board
