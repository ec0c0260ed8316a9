#pragma once
// The accessible objects of a form's window and its controls: Qt's widgets
// presented as they are, but for where they stand. Qt gives assistive
// technologies a widget's place in its own device-independent pixels; these
// give it in the screen's, where it is drawn, whatever Qt's scale (Xft.dpi,
// QT_SCALE_FACTOR), so that a magnifier following the focus or a click by
// an object's extents lands on it.
#include <QAccessibleWidget>
#include <QRect>

class QLabel;

namespace forms::qt {

class ButtonWidget;

// Where a widget is drawn on its screen, in the screen's pixels. On Wayland,
// where a window has no place on the screen to tell, in Qt's own.
QRect drawn_rect(const QWidget& widget);

// A widget as QAccessibleWidget presents it, in the role given, at the place
// where it is drawn: the window, the announcer.
class PlacedAccessible : public QAccessibleWidget {
public:
    PlacedAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QRect rect() const override { return drawn_rect(*widget()); }
};

// A command button: a push button named by its caption (unless it has an
// accessible name of its own) that can be pressed while it is enabled.
class ButtonAccessible final : public PlacedAccessible {
public:
    explicit ButtonAccessible(ButtonWidget* button);
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
};

// A label: static text named by what it shows.
class LabelAccessible final : public PlacedAccessible {
public:
    explicit LabelAccessible(QLabel* label);
    QString text(QAccessible::Text t) const override;
};

} // namespace forms::qt
