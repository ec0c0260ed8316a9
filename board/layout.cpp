#include "board/layout.h"

#include <string>

namespace board {
namespace {

struct Design {
    const char* name;
    float left, top, width, height;
    int tab_index;
};

// Enumeration order, first at the bottom of the stack. Tiles stand in reading
// order from the empty cell in the top-left corner; their order here (and so
// in the tab chain) is the window's, not the board's.
constexpr Design buttons_before_label[] = {
    {"B0", 72, 42, 96, 96, 18},
    {"B1", 96, 42, 24, 24, 0},    {"B3", 144, 42, 24, 24, 1},  {"B2", 120, 42, 24, 24, 2},
    {"B5", 96, 66, 24, 24, 3},    {"B8", 72, 90, 24, 24, 4},   {"B9", 96, 90, 24, 24, 5},
    {"B11", 144, 90, 24, 24, 6},  {"B10", 120, 90, 24, 24, 7}, {"B4", 72, 66, 24, 24, 8},
    {"B7", 144, 66, 24, 24, 9},   {"B6", 120, 66, 24, 24, 10}, {"B12", 72, 114, 24, 24, 11},
    {"B13", 96, 114, 24, 24, 12}, {"B15", 144, 114, 24, 24, 13}, {"B14", 120, 114, 24, 24, 14},
    {"B16", 72, 42, 24, 24, 15},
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

    for (const Design& d : buttons_before_label) {
        forms::CommandButton& b = add_button(d.name);
        b.set_geometry(d.left, d.top, d.width, d.height);
        b.set_tab_index(d.tab_index);
        b.set_font(button_font);
        const std::string name = d.name;
        const bool blank = name == "B0" || name == "B16";
        if (blank) {
            b.set_back_color(cell_grey);
            b.set_enabled(false);
            b.set_locked(true);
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
