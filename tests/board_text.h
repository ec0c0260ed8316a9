#pragma once
// Boards drawn as text, so a test reads like the case it checks:
//
//      .  1  2  3
//      4  5  6  7
//      8  9 10 11
//     12 13 14 15
//
// "." is the empty cell B16; a number n is the tile Bn.
#include <string>
#include <string_view>

class Brikato;

namespace testing_support {

// The board as it stands, drawn as above; a cell that holds no grid control,
// or more than one, is drawn as "?".
std::string drawn(const Brikato& board);

// Puts B1..B16 where `grid` draws them.
void arrange(Brikato& board, std::string_view grid);

// Whether each of the 16 cells holds exactly one of B1..B16, on whole points.
bool complete(const Brikato& board);

// The designed arrangement.
inline constexpr std::string_view designed = R"(
 .  1  2  3
 4  5  6  7
 8  9 10 11
12 13 14 15)";

// Normalises a drawn grid (drops leading/trailing blank lines, folds spaces).
std::string grid(std::string_view text);

} // namespace testing_support
