#include "game/brikato.h"

#include "game/failure_words.h"

Brikato::Brikato(forms::Clock& clock, forms::Random& random)
    : BoardLayout(clock, random),
      B1(button("B1")), B3(button("B3")), B2(button("B2")), B5(button("B5")), B8(button("B8")),
      B9(button("B9")), B11(button("B11")), B10(button("B10")), B4(button("B4")), B7(button("B7")),
      B6(button("B6")), B12(button("B12")), B13(button("B13")), B15(button("B15")), B14(button("B14")),
      B16(button("B16")), TIM(static_cast<forms::Label&>(controls().item("TIM"))), shuf(button("shuf")),
      B0(button("B0"))
{
    B1.on_click = [this] { B1_Click(); };
    B2.on_click = [this] { B2_Click(); };
    B3.on_click = [this] { B3_Click(); };
    B4.on_click = [this] { B4_Click(); };
    B5.on_click = [this] { B5_Click(); };
    B6.on_click = [this] { B6_Click(); };
    B7.on_click = [this] { B7_Click(); };
    B8.on_click = [this] { B8_Click(); };
    B9.on_click = [this] { B9_Click(); };
    B10.on_click = [this] { B10_Click(); };
    B11.on_click = [this] { B11_Click(); };
    B12.on_click = [this] { B12_Click(); };
    B13.on_click = [this] { B13_Click(); };
    B14.on_click = [this] { B14_Click(); };
    B15.on_click = [this] { B15_Click(); };
    shuf.on_click = [this] { shuf_Click(); };
    B0.on_click = [this] { B0_Click(); };

    give_voice();

    raise_initialize();
    // The window opens with the focus on the first tile in tab order.
    focus_next();
}

forms::CommandButton& Brikato::button(const char* name)
{
    return static_cast<forms::CommandButton&>(controls().item(name));
}

forms::FailureReport Brikato::word_failure(const forms::Failure& failure) const
{
    return board::failure_report(title(), failure);
}

const char* Brikato::unreported_failure_text() const noexcept { return board::unreported_failure_text; }

void Brikato::UserForm_Initialize() { StartTime = clock().seconds_since_midnight(); }

// Losing the window's activation changes nothing: the game neither quits nor
// hides when the user turns to another window.
void Brikato::UserForm_Deactivate() {}

void Brikato::none() {}

std::array<forms::CommandButton*, board::cell_count> Brikato::grid_controls() const
{
    return {&B1, &B2, &B3, &B4, &B5, &B6, &B7, &B8, &B9, &B10, &B11, &B12, &B13, &B14, &B15, &B16};
}

board::Cells Brikato::current_cells() const
{
    const auto grid = grid_controls();
    return board::read_cells([&grid](int n) {
        const forms::Control& c = *grid[static_cast<std::size_t>(n - 1)];
        return board::cell_at(c.current_left(), c.current_top());
    });
}
