#pragma once
// What a front end hears from a form. Every change of a control's place,
// caption or of the focus is told as it happens, so the front end never has to
// keep state of its own.
#include <string>

namespace forms {

class Control;

class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void control_moved(const Control& control) = 0;
    virtual void caption_changed(const Control& control) = 0;
    // `now` is the new active control, or null when no control has the focus.
    virtual void focus_changed(const Control* now) = 0;
    // A control's accessible name or description changed.
    virtual void accessible_text_changed(const Control&) {}
    // Text for assistive technologies to speak now, without the user asking.
    virtual void announce(const std::string&) {}
};

} // namespace forms
