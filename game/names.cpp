#include "game/names.h"

#include <algorithm>

namespace play {

bool upper_equals(std::string_view name, std::string_view word)
{
    if (name.size() != word.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
        if (c != word[i]) return false;
    }
    return true;
}

std::string tile_name(int n)
{
    std::string name(1, 'B');
    name += std::to_string(n);
    return name;
}

bool blank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

} // namespace play
