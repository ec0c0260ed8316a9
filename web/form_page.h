#pragma once
// Shows any form as a web page: one real element per control (a <button> for
// a command button, a <label> for a label), made in the form's order so that
// they stack as the form stacks them, placed and sized in CSS points. The
// page keeps no state of its own: an element moves, changes its text or takes
// the focus only because the form says its control did. Clicks and taps, Tab
// and the arrow keys go to the form; what it announces goes to a live region,
// and a failure it reports to a dialog, after which play goes on.
#include <vector>

#include "forms/form.h"

namespace forms::web {

class FormPage final : private FormObserver {
public:
    explicit FormPage(Form& form);
    FormPage(const FormPage&) = delete;
    FormPage& operator=(const FormPage&) = delete;
    ~FormPage() override;

    // Input from the page, by control number in the form's order.
    void clicked(int control);
    void focused(int control);
    void tab(bool forward);
    void arrow(Arrow arrow);
    void deactivated();
    // The focus back where the form has it (a dialog closed, say).
    void refocus();

private:
    void control_moved(const Control& control) override;
    void caption_changed(const Control& control) override;
    void focus_changed(const Control* now) override;
    void accessible_text_changed(const Control& control) override;
    void announce(const std::string& text) override;

    int number_of(const Control* control) const;
    void tell_accessible(const Control& control);

    Form& form_;
    int id_;
    std::vector<Control*> controls_;
};

} // namespace forms::web
