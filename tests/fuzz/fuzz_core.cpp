// Fuzzes the board window without a toolkit. The input is a script of user
// events (clicks on any control, focus moves, shuffles, clock readings) and of
// direct calls of the slide with any request. After every user event the
// board must still be a whole, solvable game with its fixed parts in place,
// and no handler may have failed; a direct call may fail, but must return.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/brikato.h"
#include "forms/clock.h"
#include "forms/errors.h"
#include "forms/random.h"
#include "game/solvable.h"
#include "tests/manual_clock.h"

namespace {

// Reads the script front to back; past its end every value is 0.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}
    bool done() const { return at_ == end_; }
    std::uint8_t byte() { return at_ == end_ ? 0 : *at_++; }
    template <class Int> Int next()
    {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(Int); ++i) v = v << 8 | byte();
        return static_cast<Int>(v);
    }
    // One of the four directions, or (top bit set) up to 7 bytes of anything.
    std::string word()
    {
        static constexpr const char* directions[] = {"UP", "DOWN", "LEFT", "RIGHT"};
        const std::uint8_t w = byte();
        if (w < 0x80) return directions[w % 4];
        std::string text;
        for (int n = w % 8; n > 0; --n) text += static_cast<char>(byte());
        return text;
    }

private:
    const std::uint8_t* at_;
    const std::uint8_t* end_;
};

// splitmix64 from a seed the script gives before each shuffle. It walks a
// full 2^64 cycle, so a draw among the cells not yet dealt always finishes.
class SeededRandom final : public forms::Random {
public:
    void seed(std::uint64_t value) { state_ = value; }
    void reseed() override {}
    float next() override { return static_cast<float>(bits() >> 40) * 0x1p-24f; }

private:
    std::uint64_t bits()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::uint64_t state_ = 0;
};

[[noreturn]] void broken(const std::string& what)
{
    std::fprintf(stderr, "board broken: %s\n", what.c_str());
    std::abort();
}

constexpr std::array<std::string_view, 19> enumeration = {
    "B0", "B1", "B3", "B2", "B5", "B8", "B9", "B11", "B10", "B4",
    "B7", "B6", "B12", "B13", "B15", "B14", "B16", "TIM", "shuf"};
// The tile number of each, 0 for what is not on the grid.
constexpr std::array<int, 19> tile = {0, 1, 3, 2, 5, 8, 9, 11, 10, 4, 7, 6, 12, 13, 15, 14, 16, 0, 0};

bool whole(float v) { return std::isfinite(v) && std::floor(v) == v; }

bool clock_caption(const std::string& text)
{
    if (text.empty()) return true;
    const std::string_view head = "Сек.:";
    if (text.size() < head.size() + 2 || text.compare(0, head.size(), head) != 0) return false;
    const char sign = text[head.size()];
    if (sign != ' ' && sign != '-') return false;
    for (std::size_t i = head.size() + 1; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

void check(Brikato& board, const std::vector<std::string>& failures)
{
    if (!failures.empty()) broken("a handler failed: " + failures.front());

    // Tile n on the cell in reading order, 0 for the empty cell B16.
    std::array<int, 16> cells{};
    std::array<bool, 16> taken{};
    std::size_t i = 0;
    for (const forms::Control& c : board.controls()) {
        if (i >= enumeration.size() || c.name() != enumeration[i]) broken("enumeration order at " + std::to_string(i));
        if (const int n = tile[i]; n > 0) {
            const float x = (c.left() - 72) / 24, y = (c.top() - 42) / 24;
            if (!whole(c.left()) || !whole(c.top()) || !whole(x) || !whole(y) || x < 0 || x > 3 || y < 0 || y > 3)
                broken(c.name() + " off the grid at " + std::to_string(c.left()) + "," + std::to_string(c.top()));
            const auto at = static_cast<std::size_t>(y * 4 + x);
            if (taken[at]) broken(c.name() + " on a taken cell");
            taken[at] = true;
            cells[at] = n == 16 ? 0 : n;
        }
        ++i;
    }
    if (i != enumeration.size()) broken(std::to_string(i) + " controls");
    // Play only ever slides, and a deal is always solvable.
    if (!play::solvable(cells)) broken("unsolvable arrangement");

    if (board.B0.left() != 72 || board.B0.top() != 42 || board.B0.width() != 96 || board.B0.height() != 96)
        broken("B0 moved");
    if (board.TIM.left() != 102 || board.TIM.top() != 150) broken("TIM moved");
    if (board.shuf.left() != 90 || board.shuf.top() != 6) broken("shuf moved");
    if (!clock_caption(board.TIM.caption())) broken("TIM caption \"" + board.TIM.caption() + "\"");
}

forms::Control& control(Brikato& board, std::uint8_t index)
{
    std::size_t k = index % board.controls().count();
    auto it = board.controls().begin();
    while (k-- > 0) ++it;
    return *it;
}

void slide(Brikato& board, bool column, const std::string& where)
{
    if (column)
        board.Move_Col(where);
    else
        board.Move_Row(where);
}

struct Session {
    testing_support::ManualClock clock;
    SeededRandom random;
    std::vector<std::string> failures;
    std::optional<Brikato> board;

    void open()
    {
        board.reset();
        board.emplace(clock, random);
        board->set_failure_reporter([this](const forms::FailureReport& report) { failures.push_back(report.text); });
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Script script(data, size);
    Session s;
    s.open();
    while (!script.done()) {
        Brikato& board = *s.board;
        switch (script.byte() % 7) {
        case 0: board.click(control(board, script.byte())); break;
        case 1: board.focus_next(script.byte() & 1); break;
        case 2: board.set_focus(control(board, script.byte())); break;
        case 3:
            s.random.seed(script.next<std::uint64_t>());
            board.click(board.shuf);
            break;
        case 4: s.clock.set(static_cast<float>(script.next<std::uint32_t>() % 86'400'001u) / 1000.0f); break;
        case 5: {
            // A request captured from any control, then either slide in any
            // direction word.
            const std::uint8_t index = script.byte();
            const bool column = script.byte() & 1;
            const std::string where = script.word();
            try {
                board.set_focus(control(board, index));
                board.Init_Vars();
                board.Check_Row_or_Col_Action();
                slide(board, column, where);
            } catch (const forms::Error&) {
            }
            s.open();
            continue;
        }
        case 6: {
            // Any values in the captured fields, with the name lists of the
            // last request or of a scan at those values.
            board.cy = script.next<std::int16_t>();
            board.dy = script.next<std::int16_t>();
            board.cx = script.next<std::int16_t>();
            board.dx = script.next<std::int16_t>();
            const std::uint8_t flags = script.byte();
            const std::string where = script.word();
            try {
                if (flags & 2) board.Check_Row_or_Col_Action();
                slide(board, flags & 1, where);
            } catch (const forms::Error&) {
            }
            s.open();
            continue;
        }
        }
        check(board, s.failures);
    }
    return 0;
}
