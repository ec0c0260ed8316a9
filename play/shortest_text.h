#pragma once
// A float in the fewest characters that read back as it, as std::to_chars
// writes it; some standard libraries (libc++ before 14) lack that for float.
#include <string>

namespace play {

// The fewest significant digits that give `value` again, in fixed or in
// scientific notation, whichever is shorter, fixed on a tie ("1.5", "1e+05",
// "-5.9604645e-08"); a whole number longer than those digits is written
// exactly ("123456792"). Written the same in every locale.
std::string shortest_text(float value);

} // namespace play
