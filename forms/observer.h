#pragma once
// What a front end hears from a form. Every change of a control's place,
// caption or of the focus is told as it happens, so the front end never has to
// keep state of its own. An observer overrides what it listens to; the rest
// does nothing.
#include <string>

namespace forms {

class Control;

class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void control_moved(const Control& /*control*/) {}
    virtual void caption_changed(const Control& /*control*/) {}
    // `now` is the new active control, or null when no control has the focus.
    virtual void focus_changed(const Control* /*now*/) {}
    // A control's accessible name or description changed.
    virtual void accessible_text_changed(const Control& /*control*/) {}
    // Text for assistive technologies to speak now, without the user asking.
    virtual void announce(const std::string& /*text*/) {}
    // Whether a change of the focused control's accessible name reaches
    // assistive technologies with its new text, for a screen reader to speak
    // it unasked (as Orca does): then it needs no announcing as well.
    virtual bool tells_focus_name() const { return false; }
};

} // namespace forms
