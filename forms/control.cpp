#include "forms/control.h"

#include "forms/form.h"

namespace forms {

Control::Control(Form& form, ControlKind kind, std::string name)
    : form_(form), kind_(kind), name_(std::move(name))
{
}

void Control::hook(AccessKind kind, std::string_view property) const
{
    if (const auto& h = form_.access_hook()) h(Access{kind, name_, property});
}

const std::string& Control::name() const { hook(AccessKind::Read, "Name"); return name_; }
float Control::left() const { hook(AccessKind::Read, "Left"); return left_; }
float Control::top() const { hook(AccessKind::Read, "Top"); return top_; }
float Control::width() const { hook(AccessKind::Read, "Width"); return width_; }
float Control::height() const { hook(AccessKind::Read, "Height"); return height_; }
const std::string& Control::caption() const { hook(AccessKind::Read, "Caption"); return caption_; }

void Control::set_left(float value)
{
    hook(AccessKind::Write, "Left");
    if (value != left_) form_.count_move();
    left_ = value;
    if (auto* o = form_.observer()) o->control_moved(*this);
}

void Control::set_top(float value)
{
    hook(AccessKind::Write, "Top");
    if (value != top_) form_.count_move();
    top_ = value;
    if (auto* o = form_.observer()) o->control_moved(*this);
}

void Control::set_caption(std::string text)
{
    hook(AccessKind::Write, "Caption");
    caption_ = std::move(text);
    if (auto* o = form_.observer()) o->caption_changed(*this);
}

void Control::set_accessible_name(std::string text)
{
    if (text == accessible_name_) return;
    accessible_name_ = std::move(text);
    if (auto* o = form_.observer()) o->accessible_text_changed(*this);
}

void Control::set_accessible_description(std::string text)
{
    if (text == accessible_description_) return;
    accessible_description_ = std::move(text);
    if (auto* o = form_.observer()) o->accessible_text_changed(*this);
}

void Control::set_geometry(float left, float top, float width, float height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

} // namespace forms
