#pragma once
// The controls of a form: command buttons and labels. Positions and sizes are
// single-precision points from the top-left corner of the form's client area.
#include <functional>
#include <string>

#include "forms/access.h"
#include "forms/style.h"

namespace forms {

class Form;

enum class ControlKind { CommandButton, Label };

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    ControlKind kind() const { return kind_; }

    // Properties a game reads and writes; each passes the form's access hook.
    const std::string& name() const;
    float left() const;
    float top() const;
    float width() const;
    float height() const;
    void set_left(float value);
    void set_top(float value);
    const std::string& caption() const;
    void set_caption(std::string text);

    // The same values as they stand now, read without the access hook: for a
    // front end showing the form, and for tests looking at it.
    const std::string& current_name() const { return name_; }
    float current_left() const { return left_; }
    float current_top() const { return top_; }
    float current_width() const { return width_; }
    float current_height() const { return height_; }
    const std::string& current_caption() const { return caption_; }
    void set_geometry(float left, float top, float width, float height);

    Color back_color() const { return back_color_; }
    void set_back_color(Color c) { back_color_ = c; }
    const Font& font() const { return font_; }
    void set_font(Font f) { font_ = std::move(f); }
    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    // What assistive technologies tell of the control besides its caption: a
    // name (for a control without one) and a description. Neither is drawn;
    // a change is told to the form's observer.
    const std::string& accessible_name() const { return accessible_name_; }
    void set_accessible_name(std::string text);
    const std::string& accessible_description() const { return accessible_description_; }
    void set_accessible_description(std::string text);
    int tab_index() const { return tab_index_; }
    void set_tab_index(int index) { tab_index_ = index; }
    bool tab_stop() const { return tab_stop_; }
    void set_tab_stop(bool on) { tab_stop_ = on; }

    // Whether the control can hold the keyboard focus at all.
    virtual bool can_focus() const = 0;

protected:
    Control(Form& form, ControlKind kind, std::string name);
    Form& form_;

private:
    void hook(AccessKind kind, std::string_view property) const;

    ControlKind kind_;
    std::string name_;
    std::string caption_;
    std::string accessible_name_;
    std::string accessible_description_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Color back_color_{};
    Font font_{};
    bool enabled_ = true;
    bool tab_stop_ = true;
    int tab_index_ = 0;
};

class CommandButton final : public Control {
public:
    CommandButton(Form& form, std::string name) : Control(form, ControlKind::CommandButton, std::move(name)) {}

    // Kept from the design, read by nothing: whether a button takes clicks
    // and the focus is its enabled state's alone.
    bool locked() const { return locked_; }
    void set_locked(bool on) { locked_ = on; }
    bool take_focus_on_click() const { return take_focus_on_click_; }
    void set_take_focus_on_click(bool on) { take_focus_on_click_ = on; }
    bool can_focus() const override { return enabled(); }

    // The Click event's handler; raised by Form::click.
    std::function<void()> on_click;

private:
    bool locked_ = false;
    bool take_focus_on_click_ = true;
};

enum class TextAlign { Left, Center, Right };

class Label final : public Control {
public:
    Label(Form& form, std::string name) : Control(form, ControlKind::Label, std::move(name)) { set_tab_stop(false); }

    bool word_wrap() const { return word_wrap_; }
    void set_word_wrap(bool on) { word_wrap_ = on; }
    TextAlign text_align() const { return text_align_; }
    void set_text_align(TextAlign a) { text_align_ = a; }
    bool can_focus() const override { return false; }

private:
    bool word_wrap_ = true;
    TextAlign text_align_ = TextAlign::Left;
};

} // namespace forms
