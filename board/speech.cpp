#include "board/speech.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "board/announcements.h"
#include "board/brikato.h"

namespace board {
namespace {

constexpr int grid_cells = 4; // across and down

// The 1-based row or column whose edge stands at `at`, or 0 if none does.
int line_at(float at, float origin)
{
    const float index = (at - origin) / cell;
    if (index != std::floor(index) || index < 0 || index >= grid_cells) return 0;
    return static_cast<int>(index) + 1;
}

// The words for every cell, made once: a click then copies only the places
// that changed.
const std::string& place_words(float left, float top)
{
    static const auto words = [] {
        std::array<std::string, grid_cells * grid_cells + 1> all; // the last: no cell
        for (int row = 1; row <= grid_cells; ++row)
            for (int column = 1; column <= grid_cells; ++column)
                all[static_cast<std::size_t>((row - 1) * grid_cells + column - 1)] =
                    "ряд " + std::to_string(row) + ", столбец " + std::to_string(column);
        return all;
    }();
    const int row = line_at(top, grid_top), column = line_at(left, grid_left);
    if (row == 0 || column == 0) return words.back();
    return words[static_cast<std::size_t>((row - 1) * grid_cells + column - 1)];
}

} // namespace

std::string place_text(float left, float top) { return place_words(left, top); }

} // namespace board

namespace {

// The board as it stands, read without the access hook.
board::Cells cells_of(const std::array<forms::CommandButton*, 16>& grid)
{
    board::Cells cells;
    cells.fill(-1);
    for (std::size_t n = 0; n < grid.size(); ++n) {
        const int row = board::line_at(grid[n]->current_top(), board::grid_top);
        const int column = board::line_at(grid[n]->current_left(), board::grid_left);
        if (row == 0 || column == 0) continue;
        cells[static_cast<std::size_t>((row - 1) * board::grid_cells + column - 1)] =
            n + 1 == grid.size() ? 0 : static_cast<int>(n + 1);
    }
    return cells;
}

} // namespace

std::array<forms::CommandButton*, 16> Brikato::grid_controls()
{
    return {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12, &B13, &B14, &B15, &B16};
}

// Places are read without the access hook, after the handler is done: what
// is said never changes what the rules read, or when a failure strikes.
void Brikato::describe_places()
{
    for (forms::Control* c : grid_controls()) {
        const std::string& place = board::place_words(c->current_left(), c->current_top());
        if (c->accessible_description() != place) c->set_accessible_description(place);
    }
}

void Brikato::give_voice()
{
    B16.set_accessible_name(board::empty_cell_name);
    describe_places();
}

// Every click, finished or failed, has the places told afresh. A click that
// finished is first put into words: a tile's that moved the board, the clock
// label's new text and where the tile now stands (or that the board is in
// order); a tile's that moved nothing, that it did not; the shuffle's, the new
// deal. The words go before the places: a screen reader takes the events in
// order, and after a new deal there are sixteen places to tell. Where the
// front end tells the focused control's new description by itself, a screen
// reader speaks the place of a focused tile that moved as it changes, and the
// words leave it out: it is said once.
void Brikato::on_click_handled(const forms::CommandButton& clicked, forms::ClickOutcome outcome)
{
    try {
        if (outcome.finished) say_after(clicked, outcome.moved);
    } catch (...) {
        describe_places();
        throw;
    }
    describe_places();
}

void Brikato::say_after(const forms::CommandButton& clicked, bool moved)
{
    const auto grid = grid_controls();
    if (&clicked == &shuf) {
        announce(board::deal_text(cells_of(grid)));
        return;
    }
    const auto tiles = std::span(grid).first(15);
    const auto tile = std::ranges::find(tiles, &clicked);
    if (tile == tiles.end()) return;
    const bool place_told = focus_description_told() && current_active_control() == &clicked;
    if (moved)
        announce(board::move_text(TIM.current_caption(), cells_of(grid), static_cast<int>(tile - tiles.begin()) + 1,
                                  !place_told));
    else
        announce(board::refused_text);
}

// An arrow that leaves the focus where it is: on a tile, the edge of the board
// (or the empty cell against it) is that way.
void Brikato::on_arrow_held(const forms::Control& focused)
{
    const auto grid = grid_controls();
    if (std::ranges::find(grid, &focused) != grid.end()) announce(board::edge_text);
}
