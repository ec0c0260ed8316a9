#pragma once
// Name tests: control names compared upper-cased where the rules say so.
#include <string>
#include <string_view>

namespace play {

// Whether `name`, upper-cased, equals `word` (given in upper case).
bool upper_equals(std::string_view name, std::string_view word);

// "B1".."B15" for the tiles 1 to 15, "B16" for the empty cell.
std::string tile_name(int n);

// Whether `text` is empty or spaces only.
bool blank(std::string_view text);

} // namespace play
