#include "game/announcements.h"

#include "game/speech.h"

namespace board {
namespace {

std::string place_of(std::size_t index)
{
    const auto at = static_cast<int>(index);
    return place_text(column_left(at % side), row_top(at / side));
}

} // namespace

bool in_order(const Cells& cells)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] != static_cast<int>(i)) return false;
    return true;
}

// Both texts grow by appending one piece after another: a piece prepended to
// a temporary string (" " + std::to_string(n)) makes GCC 12 warn of an
// overlap that cannot happen (-Wrestrict).
std::string move_text(std::string_view clock, const Cells& cells, int tile, bool with_place)
{
    std::string text(clock);
    text += ". ";
    if (in_order(cells)) {
        text += solved_text;
        return text;
    }
    for (std::size_t i = 0; i < cells.size() && with_place; ++i) {
        if (cells[i] != tile) continue;
        text += std::to_string(tile);
        text += ": ";
        text += place_of(i);
        text += '.';
        return text;
    }
    text.pop_back();
    return text;
}

std::string deal_text(const Cells& cells)
{
    std::string text = new_game_text;
    text += ".";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i % side == 0) {
            text += i == 0 ? " ряд " : "; ряд ";
            text += std::to_string(i / side + 1);
            text += ':';
        } else {
            text += ',';
        }
        const int c = cells[i];
        if (c == 0) {
            text += " пусто";
        } else if (c < 0) {
            text += " ?";
        } else {
            text += ' ';
            text += std::to_string(c);
        }
    }
    text += '.';
    return text;
}

} // namespace board
