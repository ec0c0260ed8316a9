#pragma once
// The clock label's text: "Сек.:" and the whole seconds since the clock
// started, with a sign position (a blank before zero or a positive count).
#include <cstdint>
#include <string>

namespace play {

// Whole seconds from `start` to `now`, both read as seconds since midnight.
// A reading before the start means the clock passed midnight in between, so a
// day is added. The difference is taken in single precision, then rounded to
// the nearest, halves to the even second.
std::int64_t elapsed_seconds(float now, float start);

std::string clock_text(std::int64_t count);

} // namespace play
