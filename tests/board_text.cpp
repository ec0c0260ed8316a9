#include "board_text.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "board/brikato.h"
#include "play/names.h"

namespace testing_support {
namespace {

using Cells = std::array<std::string, 16>;

std::vector<std::string> tokens(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

std::string draw(const Cells& cells)
{
    std::string out;
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            const std::string& t = cells[r * 4 + c];
            if (c > 0) out += ' ';
            if (t.size() < 2) out.append(2 - t.size(), ' ');
            out += t;
        }
        if (r < 3) out += '\n';
    }
    return out;
}

// The tile number of a grid control's name ("." for B16), or "" for a
// control off the grid's set (B0, TIM, shuf).
std::string mark(const std::string& name)
{
    for (int n = 1; n <= 16; ++n)
        if (name == play::tile_name(n)) return n == 16 ? "." : std::to_string(n);
    return {};
}

// The reading index of the cell a control stands on, or -1 off the cells.
int cell_of(const forms::Control& c)
{
    const float col = (c.current_left() - board::grid_left) / board::cell;
    const float row = (c.current_top() - board::grid_top) / board::cell;
    if (!(col >= 0 && col <= 3 && row >= 0 && row <= 3) || col != std::floor(col) || row != std::floor(row))
        return -1;
    return static_cast<int>(row) * 4 + static_cast<int>(col);
}

// What stands on each cell: the marks of B1..B16, joined by "+" in the
// form's order.
Cells occupants(const Brikato& board)
{
    Cells cells;
    for (const forms::Control& c : board.controls()) {
        const std::string m = mark(c.current_name());
        const int at = cell_of(c);
        if (m.empty() || at < 0) continue;
        std::string& cell = cells[static_cast<std::size_t>(at)];
        if (!cell.empty()) cell += '+';
        cell += m;
    }
    return cells;
}

} // namespace

std::string grid(std::string_view text)
{
    const auto t = tokens(text);
    if (t.size() != 16) throw std::invalid_argument("a board needs 16 cells");
    Cells cells;
    for (std::size_t i = 0; i < 16; ++i) cells[i] = t[i];
    return draw(cells);
}

std::string drawn(const Brikato& board)
{
    Cells cells = occupants(board);
    for (std::string& cell : cells)
        if (cell.empty()) cell.assign(1, '-');
    return draw(cells);
}

bool complete(const Brikato& board)
{
    // B1..B16 are sixteen distinct names: one on each cell means all of them.
    for (const std::string& cell : occupants(board))
        if (cell.empty() || cell.find('+') != std::string::npos) return false;
    return true;
}

std::array<int, 16> tiles(const Brikato& board)
{
    const Cells cells = occupants(board);
    std::array<int, 16> at{};
    for (std::size_t i = 0; i < 16; ++i) {
        if (cells[i].empty() || cells[i].find('+') != std::string::npos)
            throw std::logic_error("not one tile on each cell:\n" + drawn(board));
        at[i] = cells[i] == "." ? 0 : std::stoi(cells[i]);
    }
    return at;
}

const forms::Control* next_to_empty_cell(const Brikato& board)
{
    const forms::Control& empty = board.B16;
    for (const forms::Control& c : board.controls()) {
        if (&c == &empty || mark(c.current_name()).empty()) continue;
        const float across = std::abs(c.current_left() - empty.current_left());
        const float down = std::abs(c.current_top() - empty.current_top());
        if ((across == board::cell && down == 0) || (across == 0 && down == board::cell)) return &c;
    }
    return nullptr;
}

void arrange(Brikato& board, std::string_view text)
{
    const auto t = tokens(text);
    if (t.size() != 16) throw std::invalid_argument("a board needs 16 cells");
    for (std::size_t i = 0; i < 16; ++i) {
        forms::Control& c = board.controls().item(t[i] == "." ? play::tile_name(16) : play::tile_name(std::stoi(t[i])));
        c.set_left(board::grid_left + board::cell * static_cast<float>(i % 4));
        c.set_top(board::grid_top + board::cell * static_cast<float>(i / 4));
    }
}

} // namespace testing_support
