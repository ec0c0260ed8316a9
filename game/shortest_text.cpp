#include "game/shortest_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#include <charconv>
#define BRIKATO_HAVE_FLOAT_TO_CHARS 1
#endif

// The texts grow by appending: a piece prepended to a temporary string makes
// GCC 12 warn of an overlap that cannot happen (-Wrestrict).
namespace play {
namespace {

// A decimal number: its significant digits, the first before the point, and
// the power of ten of that first digit.
struct Decimal {
    std::string digits;
    int exponent;
};

// printf's digits of `value` to `decimals` places, scientific or fixed; not
// string streams, which bring all of iostreams and locales into the page.
// Only the digits, the "e" and the exponent's sign are kept: the decimal
// point is the user's locale's (Qt sets the user's as the program starts),
// and each caller knows where it stands.
std::string printed(bool scientific, double value, int decimals)
{
    char text[64];
    const int n = scientific ? std::snprintf(text, sizeof text, "%.*e", decimals, value)
                             : std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string kept;
    for (int i = 0; i < n && static_cast<std::size_t>(i) < sizeof text; ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == 'e' || c == '-' || c == '+') kept += c;
    }
    return kept;
}

// As scientific notation writes it: "1.5e+00", "5.9604645e-08".
std::string scientific(const Decimal& d)
{
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        text += '.';
        text.append(d.digits, 1);
    }
    text += d.exponent < 0 ? "e-" : "e+";
    if (std::abs(d.exponent) < 10) text += '0';
    text += std::to_string(std::abs(d.exponent));
    return text;
}

// `value` (positive) to `count` significant digits, rounded to the nearest.
Decimal rounded(float value, int count)
{
    const std::string text = printed(true, value, count - 1);
    const std::size_t e = text.find('e');
    return {text.substr(0, e), std::stoi(text.substr(e + 1))};
}

// The neighbour one unit away in the last digit, up or down.
Decimal neighbour(const Decimal& d, int step)
{
    std::string digits = std::to_string(std::stoull(d.digits) + static_cast<unsigned long long>(step));
    const int exponent = d.exponent + static_cast<int>(digits.size()) - static_cast<int>(d.digits.size());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return {digits, exponent};
}

// Read back as the digits with the exponent of the last one ("15e-1"): no
// decimal point, so no locale's.
bool reads_back_as(const Decimal& d, float value)
{
    const int last = d.exponent - static_cast<int>(d.digits.size()) + 1;
    const std::string text = d.digits + "e" + std::to_string(last);
    return std::strtof(text.c_str(), nullptr) == value;
}

// The fewest digits that read back as `value` (positive, finite): the nearest
// such number of each length, tried from one digit on. Beside a power of two
// the floats below lie closer together than those above, so the nearest
// number of a length may miss while its neighbour above reads back.
Decimal shortest(float value)
{
    for (int count = 1;; ++count) {
        const Decimal nearest = rounded(value, count);
        if (count == 9 || reads_back_as(nearest, value)) return nearest;
        for (const int step : {1, -1})
            if (const Decimal d = neighbour(nearest, step); reads_back_as(d, value)) return d;
    }
}

} // namespace

std::string shortest_text(float value)
{
#ifdef BRIKATO_HAVE_FLOAT_TO_CHARS
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
    return shortest_text_by_hand(value);
#endif
}

std::string shortest_text_by_hand(float value)
{
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const float size = std::fabs(value);
    const Decimal d = shortest(size);

    std::string fixed;
    if (d.exponent >= static_cast<int>(d.digits.size()) - 1) {
        fixed = printed(false, size, 0);
    } else if (d.exponent >= 0) {
        const auto point = static_cast<std::size_t>(d.exponent + 1);
        fixed = d.digits.substr(0, point);
        fixed += '.';
        fixed.append(d.digits, point);
    } else {
        fixed = "0.";
        fixed.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        fixed += d.digits;
    }
    const std::string sci = scientific(d);
    std::string text = sign;
    text += fixed.size() <= sci.size() ? fixed : sci;
    return text;
}

} // namespace play
