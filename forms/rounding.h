#pragma once
// Conversion of fractional values to integers: to the nearest, a value exactly
// halfway going to the even one (2.5 -> 2, 3.5 -> 4). A result outside the
// target type is an overflow failure, and so is a NaN.
#include <cmath>
#include <concepts>
#include <limits>

#include "forms/errors.h"

namespace forms {

template <std::signed_integral Int>
Int round_half_even(double value)
{
    // nearbyint honours the current rounding mode; the default, and the only
    // one this program uses, is round-to-nearest-even.
    const double r = std::nearbyint(value);
    // Checked against -2^(n-1), included, and 2^(n-1), excluded: a double
    // holds both exactly at every width up to 64 bits. It need not hold the
    // largest value itself: 2^63 - 1 becomes 2^63 as a double.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    if (!(r >= lowest && r < -lowest)) {
        throw Overflow(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
    }
    return static_cast<Int>(r);
}

} // namespace forms
