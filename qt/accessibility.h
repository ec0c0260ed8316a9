#pragma once
// How the form's windows and controls present themselves to assistive
// technologies beyond what Qt's widgets tell by themselves.
#include <QWidget>

#include "forms/control.h"

namespace forms::qt {

// Presents every form window as a frame (a window of its own, named by its
// title) and every announcer as a notification. Once per application; later
// calls do nothing.
void install_accessibility();

// Gives `widget` the accessible name and description of `control`; an empty
// name leaves the widget's own (its caption).
void apply_accessible_text(QWidget& widget, const Control& control);

} // namespace forms::qt
