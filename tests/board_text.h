#pragma once
// Boards drawn as text, so a test reads like the case it checks:
//
//      .  1  2  3
//      4  5  6  7
//      8  9 10 11
//     12 13 14 15
//
// "." is the empty cell B16; a number n is the tile Bn. Reading a board back
// (drawn, complete, tiles, next_to_empty_cell) goes round the access hook, so
// it neither counts as an access nor fails with one.
#include <string>
#include <string_view>

#include "game/grid.h"

class Brikato;
namespace forms { class Control; }

namespace testing_support {

// The board as it stands, drawn as above. Controls sharing a cell are joined
// by "+" in the form's order ("8+."), a cell that none of B1..B16 stands on is
// "-", and one off the 16 cells does not appear.
std::string drawn(const Brikato& board);

// Whether each of the 16 cells holds exactly one of B1..B16.
bool complete(const Brikato& board);

// The tile on each cell, row by row, 0 for the empty cell; for a complete board.
board::Cells tiles(const Brikato& board);

// The first tile in the form's order one cell from the empty cell along a row
// or a column; null if there is none.
const forms::Control* next_to_empty_cell(const Brikato& board);

// Puts B1..B16 where `grid` draws them.
void arrange(Brikato& board, std::string_view grid);

// The designed arrangement.
inline constexpr std::string_view designed = R"(
 .  1  2  3
 4  5  6  7
 8  9 10 11
12 13 14 15)";

// Normalises a drawn grid: 16 cells, whatever the spacing and blank lines.
std::string grid(std::string_view text);

} // namespace testing_support
