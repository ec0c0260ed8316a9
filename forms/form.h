#pragma once
// A form: a window's worth of named controls in one fixed order, the focus,
// the click path and the failure report. Plain C++, no toolkit; a front end
// shows a form and forwards the user's input to it.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/access.h"
#include "forms/arrow_focus.h"
#include "forms/clock.h"
#include "forms/control.h"
#include "forms/errors.h"
#include "forms/observer.h"
#include "forms/random.h"
#include "forms/style.h"

namespace forms {

// The form's controls, enumerated in the order they were added; that order is
// also the stacking order, first at the bottom.
class ControlCollection {
public:
    using Storage = std::vector<std::unique_ptr<Control>>;

    class iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = Control;
        iterator() = default;
        explicit iterator(Storage::const_iterator it) : it_(it) {}
        Control& operator*() const { return **it_; }
        Control* operator->() const { return it_->get(); }
        iterator& operator++() { ++it_; return *this; }
        iterator operator++(int) { auto old = *this; ++it_; return old; }
        friend bool operator==(const iterator&, const iterator&) = default;

    private:
        Storage::const_iterator it_{};
    };

    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }
    std::size_t count() const { return items_.size(); }

    // The control named `name` (exact, case-sensitive); MissingControl if none.
    Control& item(std::string_view name) const;

private:
    friend class Form;
    explicit ControlCollection(const Form& form) : form_(form) {}
    const Form& form_;
    Storage items_;
};

// What became of a click, told to the form once its handler has run.
struct ClickOutcome {
    bool finished; // false: the handler failed, and its failure is reported next
    bool moved;    // some control's Left or Top changed while the handler ran
};

// A failure that ended a handler, worded for the user.
struct FailureReport {
    std::string title;
    std::string text;
};

// How a failure that ends a handler reaches the user.
using FailureReporter = std::function<void(const FailureReport& report)>;

class Form {
public:
    Form(Clock& clock, Random& random);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form() = default;

    const ControlCollection& controls() const { return controls_; }

    // The control holding the focus, or null; passes the access hook.
    Control* active_control() const;
    // The same, read without the access hook: for a front end showing the
    // form, and for tests looking at it.
    Control* current_active_control() const { return active_; }
    // Gives `control` the focus if it can take it; returns whether it did.
    bool set_focus(Control& control);
    // Moves the focus to the next (or previous) control in tab order, among
    // those that can take the focus and are tab stops, wrapping round.
    void focus_next(bool forward = true);
    // The focusable tab stops in tab order.
    std::vector<Control*> tab_order() const;
    // Moves the focus as an arrow key does (forms/arrow_focus.h); the focus
    // stays where there is no control to go to.
    void focus_arrow(Arrow arrow);

    // The user's click on a control. A disabled control, or a label, does
    // nothing. A button that takes focus on click becomes the active control
    // first; then its Click is raised, and once the handler has finished or
    // failed the form's on_click_handled follows, before any failure is
    // reported.
    void click(Control& control);

    // The form's own events.
    void raise_initialize();
    void raise_deactivate();

    // Runs an event handler; a failure it throws ends it and goes, worded by
    // word_failure, to the failure reporter (without one, to standard error),
    // never further.
    void dispatch(const std::function<void()>& handler);

    // Has assistive technologies speak `text` without the user asking (what a
    // click changed beyond the control clicked, say); nothing is drawn.
    void announce(const std::string& text) const
    {
        if (observer_) observer_->announce(text);
    }
    // Whether the front end tells a change of the focused control's accessible
    // name by itself (FormObserver::tells_focus_name).
    bool focus_name_told() const { return observer_ && observer_->tells_focus_name(); }

    Clock& clock() const { return clock_; }
    Random& random() const { return random_; }

    // Window properties.
    const std::string& title() const { return title_; }
    void set_title(std::string t) { title_ = std::move(t); }
    float client_width() const { return client_width_; }
    float client_height() const { return client_height_; }
    void set_client_size(float width, float height) { client_width_ = width; client_height_ = height; }
    Color back_color() const { return back_color_; }
    void set_back_color(Color c) { back_color_ = c; }
    const Font& font() const { return font_; }
    void set_font(Font f) { font_ = std::move(f); }

    void set_observer(FormObserver* observer) { observer_ = observer; }
    FormObserver* observer() const { return observer_; }
    void set_failure_reporter(FailureReporter reporter) { reporter_ = std::move(reporter); }
    void set_access_hook(AccessHook hook) { hook_ = std::move(hook); }
    const AccessHook& access_hook() const { return hook_; }

protected:
    CommandButton& add_button(std::string name);
    Label& add_label(std::string name);

    virtual void on_initialize() {}
    virtual void on_deactivate() {}
    // After every click's handler, whether it finished or failed. A failure
    // this throws is reported too, unless the handler's own comes first.
    virtual void on_click_handled(const CommandButton& /*clicked*/, ClickOutcome /*outcome*/) {}
    // An arrow key found no control to move the focus to from `focused`.
    virtual void on_arrow_held(const Control& /*focused*/) {}
    // Words a failure for the user. A form that words none shows the form's
    // title and the failure's detail.
    virtual FailureReport word_failure(const Failure& failure) const;
    // Written to standard error when a failure could be neither worded nor
    // reported (out of memory again, or a reporter that failed): a text that
    // needs no memory.
    virtual const char* unreported_failure_text() const noexcept;

private:
    friend class Control;
    template <class T> T& add(std::string name);
    // Tells the failure reporter; never throws.
    void report(const std::exception_ptr& failure) noexcept;
    // Called by a control whose place changed.
    void count_move() { ++moves_; }

    Clock& clock_;
    Random& random_;
    ControlCollection controls_;
    Control* active_ = nullptr;
    std::string title_;
    float client_width_ = 0, client_height_ = 0;
    Color back_color_{};
    Font font_{};
    FormObserver* observer_ = nullptr;
    FailureReporter reporter_;
    AccessHook hook_;
    std::uint64_t moves_ = 0;
};

} // namespace forms
