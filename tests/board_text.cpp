#include "board_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "board/brikato.h"

namespace testing_support {
namespace {

std::vector<std::string> tokens(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

std::string draw(const std::array<std::string, 16>& cells)
{
    std::string out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::string& t = cells[static_cast<std::size_t>(r * 4 + c)];
            if (c > 0) out += ' ';
            if (t.size() < 2) out.append(2 - t.size(), ' ');
            out += t;
        }
        if (r < 3) out += '\n';
    }
    return out;
}

} // namespace

std::string grid(std::string_view text)
{
    const auto t = tokens(text);
    if (t.size() != 16) throw std::invalid_argument("a board needs 16 cells");
    std::array<std::string, 16> cells;
    for (std::size_t i = 0; i < 16; ++i) cells[i] = t[i];
    return draw(cells);
}

std::string drawn(const Brikato& board)
{
    std::array<std::string, 16> cells;
    for (const forms::Control& c : board.controls()) {
        const std::string& name = c.current_name();
        if (name.size() < 2 || name[0] != 'B' || name == "B0") continue;
        const float col = (c.current_left() - board::grid_left) / board::cell;
        const float row = (c.current_top() - board::grid_top) / board::cell;
        if (col < 0 || col > 3 || row < 0 || row > 3 || col != std::floor(col) || row != std::floor(row)) continue;
        auto& cell = cells[static_cast<std::size_t>(row * 4 + col)];
        if (!cell.empty())
            cell.assign(1, '?');
        else if (name == "B16")
            cell.assign(1, '.');
        else
            cell.assign(name, 1);
    }
    for (auto& cell : cells)
        if (cell.empty()) cell = "?";
    return draw(cells);
}

void arrange(Brikato& board, std::string_view text)
{
    const auto t = tokens(text);
    if (t.size() != 16) throw std::invalid_argument("a board needs 16 cells");
    for (std::size_t i = 0; i < 16; ++i) {
        const std::string name = t[i] == "." ? "B16" : "B" + t[i];
        forms::Control& c = board.controls().item(name);
        c.set_left(board::grid_left + board::cell * static_cast<float>(i % 4));
        c.set_top(board::grid_top + board::cell * static_cast<float>(i / 4));
    }
}

bool complete(const Brikato& board)
{
    const std::string d = drawn(board);
    if (d.find('?') != std::string::npos) return false;
    // Every one of the 16 names appears once: 16 cells, each drawn with one name.
    const auto t = tokens(d);
    for (int n = 1; n <= 15; ++n)
        if (std::count(t.begin(), t.end(), std::to_string(n)) != 1) return false;
    return std::count(t.begin(), t.end(), ".") == 1;
}

} // namespace testing_support
