#pragma once
// Brikato, the board window: 15 numbered tiles, the empty cell and the
// backdrop under them, the clock label and the shuffle button. The places of
// B1..B16 are the whole game; every rule is worked out from the controls'
// names and coordinates, read afresh at each use.
//
// The window's designed names (MOVE_IF_ALLOW, Init_Vars, Move_Col, cy, cName,
// StartTime, B1_Click, ...) are kept as designed, on purpose, so that the code
// reads against the design; new code uses snake_case.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/layout.h"

class Brikato : public board::BoardLayout {
public:
    Brikato(forms::Clock& clock, forms::Random& random);

    // The controls, named as on the window.
    forms::CommandButton &B1, &B3, &B2, &B5, &B8, &B9, &B11, &B10, &B4, &B7, &B6, &B12, &B13, &B15, &B14, &B16;
    forms::Label& TIM;
    forms::CommandButton &shuf, &B0;

    // What the move request captured of the clicked tile, in whole points.
    std::int16_t cy = 0; // Top
    std::int16_t dy = 0; // Height
    std::int16_t cx = 0; // Left
    std::int16_t dx = 0; // Width
    std::string cName;
    bool ColAction = false; // the empty cell shares the clicked tile's column
    bool RowAction = false; // the empty cell shares the clicked tile's row
    // Clock reading (seconds since midnight) when timing last started.
    std::optional<float> StartTime;

    // Play: move_request.cpp, slide.cpp and shuffle.cpp.
    void MOVE_IF_ALLOW();
    void shuffle();
    void Move_Col(const std::string& where);
    void Move_Row(const std::string& where);
    void Init_Vars();
    void Check_Row_or_Col_Action();
    void none();

    // Event handlers: one-line forwarders.
    void B1_Click() { MOVE_IF_ALLOW(); }
    void B2_Click() { MOVE_IF_ALLOW(); }
    void B3_Click() { MOVE_IF_ALLOW(); }
    void B4_Click() { MOVE_IF_ALLOW(); }
    void B5_Click() { MOVE_IF_ALLOW(); }
    void B6_Click() { MOVE_IF_ALLOW(); }
    void B7_Click() { MOVE_IF_ALLOW(); }
    void B8_Click() { MOVE_IF_ALLOW(); }
    void B9_Click() { MOVE_IF_ALLOW(); }
    void B10_Click() { MOVE_IF_ALLOW(); }
    void B11_Click() { MOVE_IF_ALLOW(); }
    void B12_Click() { MOVE_IF_ALLOW(); }
    void B13_Click() { MOVE_IF_ALLOW(); }
    void B14_Click() { MOVE_IF_ALLOW(); }
    void B15_Click() { MOVE_IF_ALLOW(); }
    void shuf_Click() { shuffle(); }
    // Kept from the design, never run: B0 is disabled and lies under the tiles.
    void B0_Click() { none(); }
    void UserForm_Initialize();
    // Kept from the design, empty here: losing the activation changes nothing.
    void UserForm_Deactivate();

    // Read-only views of the name lists, for tests and tools.
    const std::vector<std::string>& row_names() const { return RowNames; }
    const std::vector<std::string>& col_names() const { return ColNames; }
    // The board as it stands, read afresh from the places of B1..B16 without
    // the access hook.
    board::Cells current_cells() const;

protected:
    void on_initialize() override { UserForm_Initialize(); }
    void on_deactivate() override { UserForm_Deactivate(); }
    // What a screen reader hears once a click is handled (game/speech.cpp).
    void on_click_handled(const forms::CommandButton& clicked, forms::ClickOutcome outcome) override;
    // In Russian (game/failure_words.h).
    forms::FailureReport word_failure(const forms::Failure& failure) const override;
    const char* unreported_failure_text() const noexcept override;
    // An arrow key that left the focus where it was (game/speech.cpp).
    void on_arrow_held(const forms::Control& focused) override;

private:
    // Names of the controls on the clicked tile's row (column), at 1..n in
    // enumeration order; element 0 stays empty.
    std::vector<std::string> RowNames;
    std::vector<std::string> ColNames;

    forms::CommandButton& button(const char* name);
    void slide(float (forms::Control::*read)() const, void (forms::Control::*write)(float),
               std::int16_t end, std::int16_t pitch, const std::vector<std::string>& names, int step);
    void write_clock_text();

    // Assistive technologies (game/speech.cpp): each grid control named with
    // its place, as the window opens.
    void give_voice();
    void name_places();
    // B1..B15, then the empty cell B16.
    std::array<forms::CommandButton*, board::cell_count> grid_controls() const;
    // The words for a click that finished (game/announcements.h).
    void say_after(const forms::CommandButton& clicked, bool moved);
};
