#pragma once
// A draw script for the shuffle: sixteen values that hit every cell once, so
// a deal always finishes and, the script starting again at each reseed, is the
// same every time.
#include <vector>

inline std::vector<float> every_cell_once()
{
    return {8 / 16.f, 0 / 16.f, 4 / 16.f, 12 / 16.f, 2 / 16.f, 14 / 16.f, 6 / 16.f, 10 / 16.f,
            1 / 16.f, 15 / 16.f, 5 / 16.f, 11 / 16.f, 3 / 16.f, 13 / 16.f, 7 / 16.f, 9 / 16.f};
}
