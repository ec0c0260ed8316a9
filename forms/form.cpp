#include "forms/form.h"

#include <algorithm>
#include <cstdio>

namespace forms {

Control& ControlCollection::item(std::string_view name) const
{
    if (const auto& h = form_.access_hook()) h(Access{AccessKind::Lookup, name, {}});
    for (const auto& c : items_)
        if (c->current_name() == name) return *c;
    throw MissingControl(std::string(name));
}

Form::Form(Clock& clock, Random& random) : clock_(clock), random_(random), controls_(*this) {}

template <class T> T& Form::add(std::string name)
{
    auto control = std::make_unique<T>(*this, std::move(name));
    T& ref = *control;
    controls_.items_.push_back(std::move(control));
    return ref;
}

CommandButton& Form::add_button(std::string name) { return add<CommandButton>(std::move(name)); }
Label& Form::add_label(std::string name) { return add<Label>(std::move(name)); }

Control* Form::active_control() const
{
    if (hook_) hook_(Access{AccessKind::Read, active_ ? std::string_view(active_->current_name()) : "", "ActiveControl"});
    return active_;
}

bool Form::set_focus(Control& control)
{
    if (!control.can_focus()) return false;
    if (active_ != &control) {
        active_ = &control;
        if (observer_) observer_->focus_changed(active_);
    }
    return true;
}

std::vector<Control*> Form::tab_order() const
{
    std::vector<Control*> order;
    for (auto& c : controls_)
        if (c.can_focus() && c.tab_stop()) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tab_index() < b->tab_index(); });
    return order;
}

void Form::focus_next(bool forward)
{
    const auto order = tab_order();
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), active_);
    std::size_t i;
    if (at == order.end())
        i = forward ? 0 : order.size() - 1;
    else {
        const auto here = static_cast<std::size_t>(at - order.begin());
        i = forward ? (here + 1) % order.size() : (here + order.size() - 1) % order.size();
    }
    set_focus(*order[i]);
}

void Form::focus_arrow(Arrow arrow)
{
    if (active_ == nullptr) return;
    if (Control* next = arrow_neighbour(controls_, *active_, arrow))
        set_focus(*next);
    else
        on_arrow_held(*active_);
}

void Form::click(Control& control)
{
    auto* button = dynamic_cast<CommandButton*>(&control);
    if (button == nullptr || !button->enabled()) return;
    if (button->take_focus_on_click()) set_focus(*button);
    const std::uint64_t moves_before = moves_;
    std::exception_ptr failure;
    try {
        if (button->on_click) button->on_click();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        on_click_handled(*button, ClickOutcome{!failure, moves_ != moves_before});
    } catch (...) {
        // The handler's failure, if it had one, is the cause of this one.
        if (!failure) failure = std::current_exception();
    }
    if (failure) report(failure);
}

void Form::raise_initialize() { dispatch([this] { on_initialize(); }); }
void Form::raise_deactivate() { dispatch([this] { on_deactivate(); }); }

void Form::dispatch(const std::function<void()>& handler)
{
    if (!handler) return;
    try {
        handler();
    } catch (...) {
        report(std::current_exception());
    }
}

FailureReport Form::word_failure(const Failure& failure) const { return {title_, std::string(failure.detail)}; }

const char* Form::unreported_failure_text() const noexcept { return "A failure could not be reported."; }

void Form::report(const std::exception_ptr& failure) noexcept
{
    try {
        FailureReport report;
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            report = word_failure(failure_of(e));
        } catch (...) {
            report = word_failure(Failure{FailureKind::Other, {}});
        }
        if (reporter_)
            reporter_(report);
        else
            std::fprintf(stderr, "%s\n", report.text.c_str());
    } catch (...) {
        std::fprintf(stderr, "%s\n", unreported_failure_text());
    }
}

} // namespace forms
