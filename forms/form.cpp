#include "forms/form.h"

#include <algorithm>
#include <cstdio>

#include "forms/errors.h"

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
    dispatch(button->on_click);
}

void Form::raise_initialize() { dispatch([this] { on_initialize(); }); }
void Form::raise_deactivate() { dispatch([this] { on_deactivate(); }); }

void Form::dispatch(const std::function<void()>& handler)
{
    if (!handler) return;
    auto report = [this](const std::string& message) {
        if (reporter_)
            reporter_(message);
        else
            std::fprintf(stderr, "%s\n", message.c_str());
    };
    try {
        try {
            handler();
            return;
        } catch (const std::exception& e) {
            report(failure_text(e));
        } catch (...) {
            report("Неизвестная ошибка.");
        }
    } catch (...) {
        // Out of memory again while telling of a failure, or a reporter that
        // failed itself: say so where it needs no memory, and go on.
        std::fputs("Действие не выполнено, и сообщить об этом не удалось.\n", stderr);
    }
}

} // namespace forms
