#include "board/announcements.h"

#include "board/layout.h"
#include "board/speech.h"

namespace board {
namespace {

constexpr int side = 4;

std::string place_of(std::size_t index)
{
    const auto column = static_cast<float>(index % side), row = static_cast<float>(index / side);
    return place_text(grid_left + cell * column, grid_top + cell * row);
}

} // namespace

bool in_order(const Cells& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != static_cast<int>(i)) return false;
    return true;
}

std::string move_text(std::string_view clock, const Cells& cells, int tile, bool with_place)
{
    std::string text(clock);
    text += ". ";
    if (in_order(cells)) return text + solved_text;
    for (std::size_t i = 0; i < cells.size() && with_place; ++i)
        if (cells[i] == tile) return text + std::to_string(tile) + ": " + place_of(i) + ".";
    text.pop_back();
    return text;
}

std::string deal_text(const Cells& cells)
{
    std::string text = new_game_text;
    text += ".";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i % side == 0)
            text += (i == 0 ? " ряд " : "; ряд ") + std::to_string(i / side + 1) + ":";
        else
            text += ",";
        const int c = cells[i];
        text += c == 0 ? " пусто" : c < 0 ? " ?" : " " + std::to_string(c);
    }
    return text + ".";
}

} // namespace board
