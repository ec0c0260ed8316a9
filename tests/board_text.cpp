#include "board_text.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "game/brikato.h"
#include "game/names.h"

namespace testing_support {
namespace {

using Cells = std::array<std::string, board::cell_count>;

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
    for (int r = 0; r < board::side; ++r) {
        for (int c = 0; c < board::side; ++c) {
            const std::string& t = cells[static_cast<std::size_t>(r * board::side + c)];
            if (c > 0) out += ' ';
            if (t.size() < 2) out.append(2 - t.size(), ' ');
            out += t;
        }
        if (r < board::side - 1) out += '\n';
    }
    return out;
}

// The tile number of a grid control's name ("." for B16), or "" for a
// control off the grid's set (B0, TIM, shuf).
std::string mark(const std::string& name)
{
    for (int n = 1; n <= board::cell_count; ++n)
        if (name == play::tile_name(n)) return n == board::cell_count ? "." : std::to_string(n);
    return {};
}

// What stands on each cell: the marks of B1..B16, joined by "+" in the
// form's order.
Cells occupants(const Brikato& board)
{
    Cells cells;
    for (const forms::Control& c : board.controls()) {
        const std::string m = mark(c.current_name());
        const int at = board::cell_at(c.current_left(), c.current_top());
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
    if (t.size() != board::cell_count) throw std::invalid_argument("a board needs 16 cells");
    Cells cells;
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = t[i];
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

board::Cells tiles(const Brikato& board)
{
    if (!complete(board)) throw std::logic_error("not one tile on each cell:\n" + drawn(board));
    return board.current_cells();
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
    if (t.size() != board::cell_count) throw std::invalid_argument("a board needs 16 cells");
    for (int i = 0; i < board::cell_count; ++i) {
        const std::string& mark = t[static_cast<std::size_t>(i)];
        forms::Control& c = board.controls().item(play::tile_name(mark == "." ? board::cell_count : std::stoi(mark)));
        c.set_left(board::column_left(i % board::side));
        c.set_top(board::row_top(i / board::side));
    }
}

} // namespace testing_support
