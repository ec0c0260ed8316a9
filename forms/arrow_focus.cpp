#include "forms/arrow_focus.h"

#include "forms/form.h"

namespace forms {

Control* arrow_neighbour(const ControlCollection& controls, const Control& from, Arrow arrow)
{
    const bool across = arrow == Arrow::Left || arrow == Arrow::Right;
    const bool forward = arrow == Arrow::Right || arrow == Arrow::Down;
    // Along the arrow: the coordinate that grows in its direction.
    auto along = [&](const Control& c) {
        const float v = across ? c.current_left() : c.current_top();
        return forward ? v : -v;
    };
    auto line = [&](const Control& c) { return across ? c.current_top() : c.current_left(); };

    Control* nearest = nullptr;
    for (Control& c : controls) {
        if (&c == &from || !c.can_focus()) continue;
        if (c.current_width() != from.current_width() || c.current_height() != from.current_height()) continue;
        if (line(c) != line(from) || !(along(c) > along(from))) continue;
        if (nearest == nullptr || along(c) < along(*nearest)) nearest = &c;
    }
    return nearest;
}

} // namespace forms
