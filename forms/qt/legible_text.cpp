#include "forms/qt/legible_text.h"

#include <QEvent>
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

// Sets the WindowText of the widget it watches from its ButtonText, which
// the widget itself never sets and so inherits from its parent and the
// application: the system's colour, as it is now.
class TextColourKeeper final : public QObject {
public:
    TextColourKeeper(QWidget* widget, const QColor& back) : QObject(widget), back_(back)
    {
        apply(widget);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            apply(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void apply(QWidget* widget) const
    {
        QPalette palette = widget->palette();
        const QColor ink = legible_on(palette.color(QPalette::Active, QPalette::ButtonText), back_);
        if (palette.isBrushSet(QPalette::Active, QPalette::WindowText) && palette.color(QPalette::WindowText) == ink)
            return; // already so: setting it again would raise another PaletteChange for nothing
        palette.setColor(QPalette::WindowText, ink);
        widget->setPalette(palette);
    }

    QColor back_;
};

} // namespace

double contrast_ratio(const QColor& a, const QColor& b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legible_on(const QColor& text, const QColor& back)
{
    if (contrast_ratio(text, back) >= least_contrast) return text;
    const QColor black(Qt::black), white(Qt::white);
    return contrast_ratio(black, back) >= contrast_ratio(white, back) ? black : white;
}

void keep_text_legible(QWidget* widget, const QColor& back) { new TextColourKeeper(widget, back); }

} // namespace forms::qt
