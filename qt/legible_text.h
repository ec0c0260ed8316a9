#pragma once
// Text on a control's own back colour, which stays as the form sets it
// whatever the desktop's theme: written in the system's button-text colour
// wherever that reads on it, in black or white where it does not. The form's
// window sets it at first and after each change of its palette.
#include <QColor>

class QWidget;

namespace forms::qt {

// The contrast of two colours, from 1 (the same) to 21 (black on white), from
// their relative luminance (WCAG 2); alpha is not looked at.
double contrast_ratio(const QColor& a, const QColor& b);

// `text` when it reads on `back` (a contrast of at least 4.5 : 1); otherwise
// black or white, whichever reads better on `back`.
QColor legible_on(const QColor& text, const QColor& back);

// Writes `widget`'s text (a button's ButtonText, a label's WindowText) in the
// system's button-text colour `system` where it reads on `back`, else in black
// or white. Setting the same colour again changes nothing.
void write_legibly(QWidget& widget, const QColor& system, const QColor& back);

} // namespace forms::qt
