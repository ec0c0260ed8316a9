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

std::array<forms::CommandButton*, board::cell_count> Brikato::grid_controls() const
{
    return {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12, &B13, &B14, &B15, &B16};
}

board::Cells Brikato::current_cells() const
{
    const auto grid = grid_controls();
    return board::read_cells([&grid](int n) {
        const forms::Control& c = *grid[static_cast<std::size_t>(n - 1)];
        return board::cell_at(c.current_left(), c.current_top());
    });
}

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

// Every click, finished or failed, has the places named afresh; then a click
// that finished is put into words: a tile's that moved the board, the clock
// label's new text and where the tile now stands (or that the board is in
// order); a tile's that moved nothing, that it did not; the shuffle's, the new
// deal. Where the front end tells the focused control's new name by itself, a
// screen reader speaks the focused tile again as its name changes, and the
// words leave its place out: it is said once. The names go first: Orca 48
// stops what it is saying to speak the focus again, and would cut off words
// told before; words told after wait their turn.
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
