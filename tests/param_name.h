#pragma once
// Numbers in the names of parameterised tests, which GoogleTest takes only of
// letters, digits and underscores: 72 is "72", 42.5 "42_5", -1 "Minus1".
#include <sstream>
#include <string>

namespace testing_support {

inline std::string name_part(double value)
{
    std::ostringstream printed;
    printed << value;
    std::string part;
    for (const char c : printed.str()) {
        if (c == '.')
            part += '_';
        else if (c == '-')
            part += "Minus";
        else if (c == '+')
            part += "Plus";
        else
            part += c;
    }
    return part;
}

} // namespace testing_support
