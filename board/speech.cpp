#include "board/speech.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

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

// Every click, finished or failed, has the places told afresh. Then a tile's
// click that moved the board has the clock label's new text spoken (one that
// moved nothing says nothing), and the shuffle says that a new game began.
void Brikato::on_click_handled(const forms::CommandButton& clicked, forms::ClickOutcome outcome)
{
    describe_places();
    if (!outcome.finished) return;
    if (&clicked == &shuf) {
        announce(board::new_game_text);
        return;
    }
    const auto grid = grid_controls();
    const auto tiles = std::span(grid).first(15);
    if (outcome.moved && std::ranges::find(tiles, &clicked) != tiles.end()) announce(TIM.current_caption());
}
