#include "game/clock_text.h"

#include "forms/rounding.h"

namespace play {

std::int64_t elapsed_seconds(float now, float start)
{
    // In single precision, as the readings are: a difference that lands on a
    // half there rounds to even, though the exact one may lie beside the half.
    const float difference = now - start;
    // The day is added in double, where the sum is exact.
    constexpr double day = 24 * 60 * 60;
    double since = difference;
    if (since < 0) since += day;
    return forms::round_half_even<std::int64_t>(since);
}

std::string clock_text(std::int64_t count)
{
    std::string text = "Сек.:";
    text += count < 0 ? '-' : ' ';
    // Digits of the magnitude; taken on the unsigned value so the lowest count
    // has a magnitude too.
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    text += std::to_string(magnitude);
    return text;
}

} // namespace play
