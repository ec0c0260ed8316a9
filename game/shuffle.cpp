// The shuffle: a new game. The clock restarts, the label empties, and the 15
// tiles and the empty cell are dealt onto the 16 cells at random, one each.
#include <array>
#include <cmath>
#include <string>

#include "game/brikato.h"
#include "forms/errors.h"
#include "forms/rounding.h"
#include "game/names.h"
#include "game/shortest_text.h"
#include "game/solvable.h"

namespace {

constexpr int columns = board::side, rows = board::side, cells = board::cell_count;

// "ASSEMBLE" is kept from the design: no control has that name, so it
// excludes nothing.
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

class DrawOutOfRange : public forms::Error {
public:
    explicit DrawOutOfRange(float u)
        : Error("Смешать не удалось: генератор случайных чисел выдал " + play::shortest_text(u) +
                " вместо числа от 0 до 1 (без 1).") {}
};

class OffTheGrid : public forms::Error {
public:
    explicit OffTheGrid(const std::string& name) : Error("Смешать не удалось: «" + name + "» стоит не на клетке доски.") {}
};

// A cell number from 1 to 16 for u in [0, 1). u * 16 is exact, so the floor
// never reaches 16 (adding the 1 before it would round the largest u to 17).
// Any other u (1, a negative value, a NaN) ends the shuffle.
int draw(forms::Random& random)
{
    const float u = random.next();
    if (!(u >= 0.0f && u < 1.0f)) throw DrawOutOfRange(u);
    return static_cast<int>(std::floor(u * static_cast<float>(cells))) + 1;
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
            CellList[static_cast<std::size_t>(rows * (i - 1) + j)] = {ColLeft[i], RowTop[j]};
        }
    }

    random().reseed();

    // Each control in turn gets a cell drawn uniformly among those not yet
    // given out: a number already given is drawn again. DrawnList holds the
    // numbers given out so far in this call, bit n for cell n.
    std::uint32_t DrawnList = 0;
    for (forms::Control& control : controls()) {
        if (!eligible(control.name())) continue;
        int r;
        do
            r = draw(random());
        while ((DrawnList >> r) & 1u);
        DrawnList |= 1u << r;
        const Cell& at = CellList[static_cast<std::size_t>(r)];
        control.set_left(static_cast<float>(at.left));
        control.set_top(static_cast<float>(at.top));
    }

    // Half of all deals cannot be brought back to order by slides. Swapping
    // the cells of B1 and B2 turns such a deal into a solvable one; it maps
    // the unsolvable deals one to one onto the solvable ones, so each
    // solvable arrangement stays equally likely. With at most 16 movable
    // controls, the ones just dealt are B1..B16.
    const board::Cells dealt = board::read_cells([&](int n) {
        const std::string name = play::tile_name(n);
        const forms::Control& tile = controls().item(name);
        const float left = tile.left(), top = tile.top();
        for (int cell = 1; cell <= cells; ++cell) {
            const Cell& at = CellList[static_cast<std::size_t>(cell)];
            if (static_cast<float>(at.left) == left && static_cast<float>(at.top) == top)
                return static_cast<int>(reading_index(cell));
        }
        throw OffTheGrid(name);
    });
    if (!play::solvable(dealt)) {
        forms::Control& a = controls().item("B1");
        forms::Control& b = controls().item("B2");
        const float left = a.left(), top = a.top();
        a.set_left(b.left());
        a.set_top(b.top());
        b.set_left(left);
        b.set_top(top);
    }
}
