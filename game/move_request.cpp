// A click on a tile asks to move it: the request captures the clicked tile,
// lists what shares its row and its column, and slides when the empty cell is
// among them.
#include "game/brikato.h"
#include "forms/errors.h"
#include "forms/rounding.h"
#include "game/names.h"

namespace {

std::int16_t captured(float value) { return forms::round_half_even<std::int16_t>(value); }

// Lists the names of the controls whose coordinate equals `at`, at 1..n in
// enumeration order, leaving element 0 as it is. The list is resized only on a
// match, so a scan that finds nothing keeps the previous request's names.
void scan(const forms::ControlCollection& controls, float (forms::Control::*coordinate)() const, std::int16_t at,
          std::vector<std::string>& names)
{
    std::size_t match = 1;
    for (const forms::Control& control : controls) {
        // The backdrop shares the first row's Top and the first column's Left.
        const std::string& name = control.name();
        if (play::upper_equals(name, "B0")) continue;
        if ((control.*coordinate)() != at) continue;
        names.resize(match + 1);
        names[match] = name;
        ++match;
    }
}

bool lists_empty_cell(const std::vector<std::string>& names)
{
    bool found = false;
    for (const std::string& name : names)
        if (play::upper_equals(name, "B16")) found = true;
    return found;
}

} // namespace

void Brikato::Init_Vars()
{
    const forms::Control* clicked = active_control();
    if (clicked == nullptr) throw forms::NoActiveControl();
    cy = captured(clicked->top());
    dy = captured(clicked->height());
    cx = captured(clicked->left());
    dx = captured(clicked->width());
    cName = clicked->name();
}

void Brikato::Check_Row_or_Col_Action()
{
    scan(controls(), &forms::Control::top, cy, RowNames);
    RowAction = lists_empty_cell(RowNames);
    scan(controls(), &forms::Control::left, cx, ColNames);
    ColAction = lists_empty_cell(ColNames);
}

void Brikato::MOVE_IF_ALLOW()
{
    Init_Vars();
    Check_Row_or_Col_Action();
    // The empty cell is looked up afresh at each test; the column goes first.
    auto empty = [this]() -> const forms::Control& { return controls().item("B16"); };
    if (ColAction && empty().top() < cy)
        Move_Col("UP");
    else if (ColAction && empty().top() > cy)
        Move_Col("DOWN");
    else if (RowAction && empty().left() < cx)
        Move_Row("LEFT");
    else if (RowAction && empty().left() > cx)
        Move_Row("RIGHT");
}
