/*
 * Picks a text colour that can be read on a given back and puts it in a widget's palette:
 * write_legibly takes its ink from legible_on, which judges by contrast ratios of relative
 * luminance.
 */
#include "qt/legible_text.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace forms::qt {

namespace {

constexpr double least_contrast = 4.5;

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relative_luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrast_ratio(const QColor& a, const QColor& b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    // The 0.05 keeps the divisor above zero: black on black gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legible_on(const QColor& text, const QColor& back)
{
    if (contrast_ratio(text, back) >= least_contrast) return text;
    const QColor black(Qt::black), white(Qt::white);
    // One of the two reaches 4.5 on any back: on grey 128, black gives about 5.3 and white 3.9, so
    // black is taken.
    return contrast_ratio(black, back) >= contrast_ratio(white, back) ? black : white;
}

void write_legibly(QWidget& widget, const QColor& system, const QColor& back)
{
    const QColor ink = legible_on(system, back);
    QPalette palette = widget.palette();
    // A matching colour not explicitly set in the palette does not count as the same.
    bool same = true;
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
        same = same && palette.isBrushSet(QPalette::Active, role) && palette.color(QPalette::Active, role) == ink;
    if (same) return; // setting it again would raise another PaletteChange for nothing
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::WindowText, ink);
    widget.setPalette(palette);
}

} // namespace forms::qt
