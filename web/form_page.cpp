/*
 * Ties a Form to its browser page in both directions. The constructor gives the page a number, has
 * the script make an element for each control and then registers as the form's observer; later
 * changes in the form leave through the forms_web_ calls. Input comes back through the extern "C"
 * functions at the end, which find the page by number and pass the event to the form. Both
 * directions name a control by its index in controls_, so that order must not change while the
 * page lives.
 */
#include "web/form_page.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "web/page_calls.h"

namespace forms::web {

namespace {

// The pages shown, by number: the script's input names its page by it.
std::vector<FormPage*>& pages()
{
    // Slots are never erased, so a page's number stays its index; a destroyed page leaves a null.
    // Being local, the vector exists before the first FormPage registers, whatever the order of
    // static construction.
    static std::vector<FormPage*> all;
    return all;
}

FormPage* page(int id)
{
    // Null for a negative number, one past the end, or a page already destroyed, so callers need a
    // single test.
    const auto& all = pages();
    return id >= 0 && static_cast<std::size_t>(id) < all.size() ? all[static_cast<std::size_t>(id)] : nullptr;
}

// Packs as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Each part must lie in 0 to 255 or it spills into
// its neighbour.
int rgb(Color c) { return c.r << 16 | c.g << 8 | c.b; }

int align_code(TextAlign align)
{
    switch (align) {
    case TextAlign::Center: return 1;
    case TextAlign::Right: return 2;
    case TextAlign::Left: break;
    }
    return 0;
}

} // namespace

// The number is the registry's size before this page is added, so the first page gets 0.
FormPage::FormPage(Form& form) : form_(form), id_(static_cast<int>(pages().size()))
{
    pages().push_back(this);
    const Font& font = form.font();
    forms_web_open(id_, form.title().c_str(), form.client_width(), form.client_height(), rgb(form.back_color()),
                   font.family.c_str(), font.point_size, font.bold);
    for (Control& control : form.controls()) {
        // Taken before the push, so n is the index the control is about to get. The push must come
        // before control_moved and tell_accessible below, which look the number up again with
        // number_of.
        const int n = static_cast<int>(controls_.size());
        controls_.push_back(&control);
        const Font& f = control.font();
        switch (control.kind()) {
        case ControlKind::CommandButton:
            forms_web_add_button(id_, n, control.current_name().c_str(), control.current_caption().c_str(),
                                 rgb(control.back_color()), f.family.c_str(), f.point_size, f.bold,
                                 control.enabled());
            break;
        case ControlKind::Label: {
            const auto& label = static_cast<const Label&>(control);
            forms_web_add_label(id_, n, label.current_name().c_str(), label.current_caption().c_str(),
                                rgb(label.back_color()), f.family.c_str(), f.point_size, f.bold,
                                align_code(label.text_align()), label.word_wrap());
            break;
        }
        }
        control_moved(control);
        tell_accessible(control);
    }
    // Observing starts only when every control is listed; before that, number_of would answer -1
    // for a control still to come.
    form.set_observer(this);
    form.set_failure_reporter(
        [this](const FailureReport& report) { forms_web_report(id_, report.title.c_str(), report.text.c_str()); });
    // An observer hears of later changes only, so the focus the form already has is sent once
    // here.
    refocus();
    forms_web_shown(id_);
}

// The form must outlive the page, since it is used here. Its observer and reporter both lead to
// this object and have to be cleared; the slot is nulled rather than erased, which would renumber
// later pages.
FormPage::~FormPage()
{
    form_.set_observer(nullptr);
    form_.set_failure_reporter(nullptr);
    pages()[static_cast<std::size_t>(id_)] = nullptr;
}

// Searches by address. Null or a control of another form gives -1, which forms_web_focus takes as
// no focus.
int FormPage::number_of(const Control* control) const
{
    const auto at = std::find(controls_.begin(), controls_.end(), control);
    return at == controls_.end() ? -1 : static_cast<int>(at - controls_.begin());
}

// The number comes from the script, so one out of range is ignored instead of indexing past the
// list.
void FormPage::clicked(int control)
{
    if (control >= 0 && static_cast<std::size_t>(control) < controls_.size())
        form_.click(*controls_[static_cast<std::size_t>(control)]);
}

void FormPage::focused(int control)
{
    // Whoever moved the browser's focus there (a press, a tap), the form's
    // active control follows.
    if (control >= 0 && static_cast<std::size_t>(control) < controls_.size())
        form_.set_focus(*controls_[static_cast<std::size_t>(control)]);
}

void FormPage::tab(bool forward) { form_.focus_next(forward); }

void FormPage::arrow(Arrow arrow) { form_.focus_arrow(arrow); }

void FormPage::deactivated() { form_.raise_deactivate(); }

void FormPage::refocus() { focus_changed(form_.current_active_control()); }

void FormPage::control_moved(const Control& control)
{
    forms_web_place(id_, number_of(&control), control.current_left(), control.current_top(),
                    control.current_width(), control.current_height());
}

void FormPage::caption_changed(const Control& control)
{
    // The accessible data follows the caption because the caption helps decide whether a disabled
    // button is hidden: one that gains a text must return to the tree.
    forms_web_set_caption(id_, number_of(&control), control.current_caption().c_str());
    tell_accessible(control);
}

void FormPage::focus_changed(const Control* now) { forms_web_focus(id_, number_of(now)); }

void FormPage::accessible_text_changed(const Control& control) { tell_accessible(control); }

// A button that can do nothing and has nothing to tell (disabled, with no
// caption and no accessible name: a backdrop) is part of the picture only,
// and left out of the accessibility tree.
void FormPage::tell_accessible(const Control& control)
{
    const bool silent = control.kind() == ControlKind::CommandButton && !control.enabled() &&
                        control.current_caption().empty() && control.accessible_name().empty();
    forms_web_set_accessible(id_, number_of(&control), control.accessible_name().c_str(),
                             control.accessible_description().c_str(), silent);
}

void FormPage::announce(const std::string& text) { forms_web_announce(id_, text.c_str()); }

} // namespace forms::web

// The page's input, called by its script (page.js).
extern "C" {

// C linkage keeps the plain name the script calls, and EMSCRIPTEN_KEEPALIVE stops the linker
// dropping a function no C++ code uses.
EMSCRIPTEN_KEEPALIVE void forms_web_clicked(int page, int control)
{
    if (auto* p = forms::web::page(page)) p->clicked(control);
}

EMSCRIPTEN_KEEPALIVE void forms_web_focused(int page, int control)
{
    if (auto* p = forms::web::page(page)) p->focused(control);
}

EMSCRIPTEN_KEEPALIVE void forms_web_tab(int page, int forward)
{
    if (auto* p = forms::web::page(page)) p->tab(forward != 0);
}

// 0 left, 1 right, 2 up, 3 down.
EMSCRIPTEN_KEEPALIVE void forms_web_arrow(int page, int arrow)
{
    // The table's order is the script's code: 2 picks Up. Any code outside 0 to 3 is ignored.
    constexpr forms::Arrow arrows[] = {forms::Arrow::Left, forms::Arrow::Right, forms::Arrow::Up, forms::Arrow::Down};
    if (auto* p = forms::web::page(page); p && arrow >= 0 && arrow < 4) p->arrow(arrows[arrow]);
}

EMSCRIPTEN_KEEPALIVE void forms_web_deactivated(int page)
{
    if (auto* p = forms::web::page(page)) p->deactivated();
}

EMSCRIPTEN_KEEPALIVE void forms_web_refocus(int page)
{
    if (auto* p = forms::web::page(page)) p->refocus();
}

} // extern "C"
