// The slide: the empty cell walks towards the clicked tile, swapping places
// with one tile per pass, until it stands where the clicked tile stood. The
// clock label is written first, at every call.
#include <string>

#include "game/brikato.h"
#include "forms/errors.h"
#include "game/clock_text.h"
#include "game/names.h"

namespace {

class SlideStuck : public forms::Error {
public:
    SlideStuck()
        : Error("Ход прерван: рядом с пустой клеткой не нашлось плитки для сдвига. "
                "Доска осталась целой.") {}
};

class ClockNotStarted : public forms::Error {
public:
    ClockNotStarted()
        : Error("Ход прерван: часы не были запущены, секунды хода не сосчитать. "
                "Кнопка «Смешать» запустит их заново.") {}
};

} // namespace

void Brikato::write_clock_text()
{
    // The window sets StartTime as it opens; only a clock that failed then
    // leaves it unset, and counting from midnight instead would be wrong.
    if (!StartTime) throw ClockNotStarted();
    const float now = clock().seconds_since_midnight();
    TIM.set_caption(play::clock_text(play::elapsed_seconds(now, *StartTime)));
}

void Brikato::slide(float (forms::Control::*read)() const, void (forms::Control::*write)(float), std::int16_t end,
                    std::int16_t pitch, const std::vector<std::string>& names, int step)
{
    for (;;) {
        const float b = (controls().item("B16").*read)();
        if (b == end) return;
        const float t = b + static_cast<float>(pitch) * static_cast<float>(step);
        // A target on the empty cell's own place (a zero pitch, or a position
        // so large that one pitch is lost in its rounding) could never move
        // the empty cell on. Otherwise it moves strictly one way, and each
        // tile can be found at most once, so the slide always ends.
        if (t == b) throw SlideStuck();
        forms::Control* neighbour = nullptr;
        for (const std::string& name : names) {
            if (play::blank(name) || name == "B16") continue;
            forms::Control& candidate = controls().item(name);
            if ((candidate.*read)() == t) {
                neighbour = &candidate;
                break;
            }
        }
        // No tile next to the empty cell on the clicked tile's side: the
        // request was inconsistent with the board. Stop rather than spin; every
        // pass so far swapped two cells whole, so the board is still complete.
        if (neighbour == nullptr) throw SlideStuck();
        (neighbour->*write)(b);
        (controls().item("B16").*write)(t);
    }
}

void Brikato::Move_Col(const std::string& where)
{
    const int step = where == "UP" ? 1 : -1;
    write_clock_text();
    slide(&forms::Control::top, &forms::Control::set_top, cy, dy, ColNames, step);
}

void Brikato::Move_Row(const std::string& where)
{
    const int step = where == "LEFT" ? 1 : -1;
    write_clock_text();
    slide(&forms::Control::left, &forms::Control::set_left, cx, dx, RowNames, step);
}
