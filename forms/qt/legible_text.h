#pragma once
// Text on a control's own back colour, which stays as the form sets it
// whatever the desktop's theme: written in the system's button-text colour
// wherever that reads on it, in black or white where it does not.
#include <QColor>

class QWidget;

namespace forms::qt {

// The contrast of two colours, from 1 (the same) to 21 (black on white), from
// their relative luminance (WCAG 2); alpha is not looked at.
double contrast_ratio(const QColor& a, const QColor& b);

// `text` when it reads on `back` (a contrast of at least 4.5 : 1); otherwise
// black or white, whichever reads better on `back`.
QColor legible_on(const QColor& text, const QColor& back);

// Keeps `widget`'s WindowText (its text, for a label) legible on `back`, from
// the system's button-text colour, now and after every palette change, a
// switch of the desktop's theme at run time included.
void keep_text_legible(QWidget* widget, const QColor& back);

} // namespace forms::qt
