// A float in its shortest text, as std::to_chars writes it, and the same
// worked out by hand for the libraries without it: the tests hold both to the
// same texts, and the hand's to std::to_chars wherever the library has it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#include <charconv>
#define BRIKATO_HAVE_FLOAT_TO_CHARS 1
#endif

#include "game/shortest_text.h"

namespace {

TEST(ShortestText, FewestDigitsInTheShorterNotation)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, "1"}, {1.5f, "1.5"}, {-1.0f, "-1"}, {0.1f, "0.1"}, {-0x1p-24f, "-5.9604645e-08"},
        // a tie goes to fixed notation; a whole number past its digits is exact
        {1e4f, "10000"}, {1e5f, "1e+05"}, {16777216.0f, "16777216"}, {123456789.0f, "123456792"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"}, {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {0.0f, "0"}, {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"}, {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"}, {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::shortest_text(c.value), c.text);
        EXPECT_EQ(play::shortest_text_by_hand(c.value), c.text);
    }
}

TEST(ShortestText, TheSameInEveryLocale)
{
    struct Restore {
        std::locale before = std::locale::global(std::locale::classic());
        ~Restore() { std::locale::global(before); }
    } restore;
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "C.UTF-8"}) {
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            continue; // not installed here
        }
        for (const auto text : {play::shortest_text, play::shortest_text_by_hand}) {
            EXPECT_EQ(text(1.5f), "1.5") << name;
            EXPECT_EQ(text(-0x1p-24f), "-5.9604645e-08") << name;
        }
    }
}

#ifdef BRIKATO_HAVE_FLOAT_TO_CHARS
float from_bits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Every power of two, the whole numbers around 2^24, and random bit patterns
// of every sign and size, subnormals included.
TEST(ShortestText, WritesWhatToCharsWrites)
{
    std::vector<float> values;
    for (int e = -149; e <= 127; ++e) values.push_back(std::ldexp(1.0f, e));
    for (std::uint32_t n = (1u << 24) - 20; n < (1u << 24) + 20; ++n) values.push_back(static_cast<float>(n));
    std::mt19937 bits(2026);
    for (int i = 0; i < 3000; ++i) {
        const float value = from_bits(static_cast<std::uint32_t>(bits()));
        if (std::isfinite(value)) values.push_back(value);
    }
    for (const float value : values) {
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        ASSERT_EQ(play::shortest_text_by_hand(value), std::string(text, end)) << std::hexfloat << value;
    }
}
#endif

} // namespace
