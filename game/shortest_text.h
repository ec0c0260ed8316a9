#pragma once
// A float in the fewest characters that read back as it: std::to_chars's
// text. Some standard libraries (emscripten's libc++) lack that for float;
// for them the same text is worked out by hand.
#include <string>

namespace play {

// The fewest significant digits that give `value` again, in fixed or in
// scientific notation, whichever is shorter, fixed on a tie ("1.5", "1e+05",
// "-5.9604645e-08"); a whole number longer than those digits is written
// exactly ("123456792"). Written the same in every locale.
std::string shortest_text(float value);

// The same text worked out by hand, without std::to_chars: what
// shortest_text gives where the library has no to_chars for float.
std::string shortest_text_by_hand(float value);

} // namespace play
