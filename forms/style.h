#pragma once
// Small value types for how a control looks.
#include <cstdint>
#include <string>

namespace forms {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// A family left empty is the front end's default face.
struct Font {
    std::string family;
    float point_size = 8.25f;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace forms
