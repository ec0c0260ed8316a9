#pragma once
// Name tests: control names compared upper-cased where the rules say so.
#include <string>
#include <string_view>

namespace play {

std::string upper(std::string_view text);

// Whether `text` is empty or spaces only.
bool blank(std::string_view text);

} // namespace play
