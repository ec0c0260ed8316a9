// The shuffle: a new game. The clock restarts, the label empties, and the 15
// tiles and the empty cell are dealt onto the 16 cells at random, one each.
#include <array>
#include <cmath>

#include "board/brikato.h"
#include "forms/errors.h"
#include "forms/rounding.h"
#include "play/names.h"
#include "play/solvable.h"

namespace {

constexpr int columns = 4, rows = 4, cells = columns * rows;

bool eligible(const std::string& name)
{
    using play::upper_equals;
    return !upper_equals(name, "B0") && !upper_equals(name, "TIM") && !upper_equals(name, "SHUF") &&
           !upper_equals(name, "ASSEMBLE");
}

class TooManyToDeal : public forms::Error {
public:
    explicit TooManyToDeal(std::size_t count)
        : Error("Смешать нельзя: на доске " + std::to_string(count) + " подвижных элементов, а клеток только 16.") {}
};

// A cell number from 1 to 16 for u in [0, 1). u * 16 is exact in single
// precision (a power of two), so the floor never reaches 16; adding the 1
// before the floor, in single precision, would round the largest u to 17.
int draw(forms::Random& random)
{
    const float u = random.next();
    return static_cast<int>(std::floor(u * static_cast<float>(cells))) + 1;
}

// The tile number of "B1".."B16" (16 is the empty cell), else 0.
int tile_number(const std::string& name)
{
    if (name.size() < 2 || name.size() > 3 || name[0] != 'B' || name[1] == '0') return 0;
    int n = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n <= cells ? n : 0;
}

// Cells are numbered column by column from 1; the board reads row by row.
std::size_t reading_index(int cell)
{
    const int column = (cell - 1) / rows, row = (cell - 1) % rows;
    return static_cast<std::size_t>(row * columns + column);
}

} // namespace

void Brikato::shuffle()
{
    // Refuse before changing anything: with more controls than cells the
    // deal could never finish.
    std::size_t movable = 0;
    for (const forms::Control& c : controls())
        if (eligible(c.name())) ++movable;
    if (movable > cells) throw TooManyToDeal(movable);

    StartTime = clock().seconds_since_midnight();
    TIM.set_caption("");

    // Cell n = 4(i - 1) + j lies in column i and row j: numbered column by
    // column, from the backdrop's corner and the first tile's size.
    struct Cell { std::int32_t left = 0, top = 0; };
    std::array<Cell, cells + 1> CellList{};
    std::array<std::int32_t, columns + 1> ColLeft{};
    std::array<std::int32_t, rows + 1> RowTop{};
    for (int i = 1; i <= columns; ++i) {
        ColLeft[i] = forms::round_half_even<std::int32_t>(B0.left() + B1.width() * static_cast<float>(i - 1));
        for (int j = 1; j <= rows; ++j) {
            RowTop[j] = forms::round_half_even<std::int32_t>(B0.top() + B1.height() * static_cast<float>(j - 1));
            CellList[static_cast<std::size_t>(4 * (i - 1) + j)] = {ColLeft[i], RowTop[j]};
        }
    }

    random().reseed();

    // Each control in turn gets a cell drawn uniformly among those not yet
    // given out: a number already given is drawn again. DrawnList holds the
    // numbers given out so far in this call, bit n for cell n.
    std::uint32_t DrawnList = 0;
    // Which tile went to which cell, in reading order, for the check below;
    // stays incomplete (and unused) if the deal met names other than B1..B16.
    std::array<int, cells> tile_at{};
    std::array<forms::Control*, cells + 1> placed{};
    bool numbered = true;
    for (forms::Control& control : controls()) {
        const std::string& name = control.name();
        if (!eligible(name)) continue;
        int r;
        do
            r = draw(random());
        while ((DrawnList >> r) & 1u);
        DrawnList |= 1u << r;
        const Cell& at = CellList[static_cast<std::size_t>(r)];
        control.set_left(static_cast<float>(at.left));
        control.set_top(static_cast<float>(at.top));
        const int tile = tile_number(name);
        if (tile < 1 || placed[static_cast<std::size_t>(tile)] != nullptr) {
            numbered = false;
            continue;
        }
        placed[static_cast<std::size_t>(tile)] = &control;
        tile_at[reading_index(r)] = tile == cells ? 0 : tile;
    }

    // Half of all deals cannot be brought back to order by slides. Swapping
    // the cells of two numbered tiles turns such a deal into a solvable one;
    // it maps the unsolvable deals one to one onto the solvable ones, so each
    // solvable arrangement stays equally likely.
    if (numbered && movable == cells && !play::solvable(tile_at)) {
        forms::Control& a = *placed[1];
        forms::Control& b = *placed[2];
        const float left = a.left(), top = a.top();
        a.set_left(b.left());
        a.set_top(b.top());
        b.set_left(left);
        b.set_top(top);
    }
}
