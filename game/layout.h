#pragma once
// The board window as designed: its 19 controls in their fixed order, places,
// sizes, colours, fonts and tab indices, and the window's own looks.
#include "game/grid.h"
#include "forms/form.h"

namespace board {

// Colours of the design.
inline constexpr forms::Color backdrop_blue{146, 169, 197}; // the window and the clock label
inline constexpr forms::Color tile_pink{255, 192, 192};
inline constexpr forms::Color cell_grey{128, 128, 128};     // the backdrop and the empty cell
inline constexpr forms::Color button_orange{255, 192, 128};

// A form holding the designed controls. Building it adds them in the order
// the window enumerates (and stacks) them; nothing is added or removed later.
class BoardLayout : public forms::Form {
protected:
    BoardLayout(forms::Clock& clock, forms::Random& random);
};

} // namespace board
