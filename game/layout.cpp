#include "game/layout.h"

#include <string>

namespace board {
namespace {

struct Design {
    const char* name;
    int row, column; // the cell it stands on, counted from 0
    int tab_index;
};

// Enumeration order after the backdrop B0, which lies first, at the bottom of
// the stack, under the whole grid. Tiles stand in reading order from the
// empty cell in the top-left corner; their order here (and so in the tab
// chain) is the window's, not the board's.
constexpr Design grid_buttons[] = {
    {"B1", 0, 1, 0},   {"B3", 0, 3, 1},   {"B2", 0, 2, 2},   {"B5", 1, 1, 3},   {"B8", 2, 0, 4},
    {"B9", 2, 1, 5},   {"B11", 2, 3, 6},  {"B10", 2, 2, 7},  {"B4", 1, 0, 8},   {"B7", 1, 3, 9},
    {"B6", 1, 2, 10},  {"B12", 3, 0, 11}, {"B13", 3, 1, 12}, {"B15", 3, 3, 13}, {"B14", 3, 2, 14},
    {"B16", 0, 0, 15},
};

const forms::Font button_font{"Tahoma", 8.25f, true};
const forms::Font label_font{"Tahoma", 8.25f, false};

} // namespace

BoardLayout::BoardLayout(forms::Clock& clock, forms::Random& random) : Form(clock, random)
{
    set_title("Пятнашки");
    set_client_size(242.4f, 180.6f);
    set_back_color(backdrop_blue);
    set_font({"Tahoma", 8.4f, false});

    // The backdrop and the empty cell are grey, and neither takes a click.
    auto blank = [](forms::CommandButton& b) {
        b.set_back_color(cell_grey);
        b.set_enabled(false);
        b.set_locked(true);
    };
    forms::CommandButton& backdrop = add_button("B0");
    backdrop.set_geometry(grid_left, grid_top, cell * side, cell * side);
    backdrop.set_tab_index(18);
    backdrop.set_font(button_font);
    blank(backdrop);
    for (const Design& d : grid_buttons) {
        forms::CommandButton& b = add_button(d.name);
        b.set_geometry(column_left(d.column), row_top(d.row), cell, cell);
        b.set_tab_index(d.tab_index);
        b.set_font(button_font);
        const std::string name = d.name;
        if (name == "B16") {
            blank(b);
        } else {
            b.set_back_color(tile_pink);
            b.set_caption(name.substr(1));
        }
    }

    forms::Label& tim = add_label("TIM");
    tim.set_geometry(102, 150, 60, 18);
    tim.set_tab_index(16);
    tim.set_back_color(backdrop_blue);
    tim.set_font(label_font);
    tim.set_word_wrap(true);
    tim.set_text_align(forms::TextAlign::Left);

    forms::CommandButton& shuf = add_button("shuf");
    shuf.set_geometry(90, 6, 48, 18);
    shuf.set_tab_index(17);
    shuf.set_back_color(button_orange);
    shuf.set_font(button_font);
    shuf.set_caption("Смешать");
}

} // namespace board
