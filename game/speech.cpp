#include "game/speech.h"

#include <algorithm>
#include <array>
#include <span>

#include "game/announcements.h"
#include "game/brikato.h"

namespace board {
namespace {

// The words for every cell, made once: a click then copies only the places
// that changed.
const std::string& place_words(float left, float top)
{
    static const auto words = [] {
        std::array<std::string, cell_count + 1> all; // the last: no cell
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
                all[static_cast<std::size_t>(row * side + column)] =
                    "ряд " + std::to_string(row + 1) + ", столбец " + std::to_string(column + 1);
        return all;
    }();
    const int at = cell_at(left, top);
    return at < 0 ? words.back() : words[static_cast<std::size_t>(at)];
}

} // namespace

std::string place_text(float left, float top) { return place_words(left, top); }

std::string grid_name(std::string_view shown, float left, float top)
{
    std::string name(shown);
    name += ", ";
    name += place_words(left, top);
    return name;
}

} // namespace board

// Places are read without the access hook, after the handler is done: what
// is said never changes what the rules read, or when a failure strikes.
void Brikato::name_places()
{
    for (forms::Control* c : grid_controls()) {
        const std::string& shown = c == &B16 ? std::string(board::empty_cell_name) : c->current_caption();
        std::string name = board::grid_name(shown, c->current_left(), c->current_top());
        if (c->accessible_name() != name) c->set_accessible_name(std::move(name));
    }
}

void Brikato::give_voice() { name_places(); }

// Every click, finished or failed, has the places named afresh, and first:
// a screen reader that speaks the focused tile again as its name changes
// (Orca 48) cuts off words told before it. Then a finished click is put into
// words, leaving out the place where the new name already tells it.
void Brikato::on_click_handled(const forms::CommandButton& clicked, forms::ClickOutcome outcome)
{
    name_places();
    if (outcome.finished) say_after(clicked, outcome.moved);
}

void Brikato::say_after(const forms::CommandButton& clicked, bool moved)
{
    const auto grid = grid_controls();
    if (&clicked == &shuf) {
        announce(board::deal_text(current_cells()));
        return;
    }
    const auto tiles = std::span(grid).first(board::cell_count - 1); // B1..B15
    const auto tile = std::find(tiles.begin(), tiles.end(), &clicked);
    if (tile == tiles.end()) return;
    const bool place_told = focus_name_told() && current_active_control() == &clicked;
    if (moved)
        announce(board::move_text(TIM.current_caption(), current_cells(), static_cast<int>(tile - tiles.begin()) + 1,
                                  !place_told));
    else
        announce(board::refused_text);
}

// An arrow that leaves the focus where it is: on a tile, the edge of the board
// (or the empty cell against it) is that way.
void Brikato::on_arrow_held(const forms::Control& focused)
{
    const auto grid = grid_controls();
    if (std::find(grid.begin(), grid.end(), &focused) != grid.end()) announce(board::edge_text);
}
