#include "qt/accessible_controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include "qt/button_widget.h"

namespace forms::qt {

QRect drawn_rect(const QWidget& widget)
{
    const QRect logical(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    const QWindow* window = widget.window()->windowHandle();
    const QScreen* screen = widget.screen();
    if (window == nullptr || screen == nullptr || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return logical;
    // Qt scales about each screen's top-left corner, which stays where it is.
    const qreal ratio = window->devicePixelRatio();
    const QPointF origin = screen->geometry().topLeft();
    const auto on_screen = [&](QPoint p) { return ((QPointF(p) - origin) * ratio + origin).toPoint(); };
    const QPoint top_left = on_screen(logical.topLeft());
    const QPoint past_bottom_right = on_screen(logical.topLeft() + QPoint(logical.width(), logical.height()));
    return {top_left, QSize(past_bottom_right.x() - top_left.x(), past_bottom_right.y() - top_left.y())};
}

ButtonAccessible::ButtonAccessible(ButtonWidget* button) : PlacedAccessible(button, QAccessible::Button) {}

QString ButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        // The caption as it is written (ButtonWidget doubles an '&' for Qt).
        return static_cast<const QAbstractButton*>(widget())->text().replace(QLatin1String("&&"), QLatin1String("&"));
    return PlacedAccessible::text(t);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = PlacedAccessible::state();
    if (static_cast<const QAbstractButton*>(widget())->isDown()) state.pressed = true;
    return state;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled()) names << pressAction();
    return names + PlacedAccessible::actionNames();
}

void ButtonAccessible::doAction(const QString& action)
{
    if (action != pressAction()) {
        PlacedAccessible::doAction(action);
        return;
    }
    // Pressed and released in sight, as a click by the mouse or by Space.
    if (widget()->isEnabled()) static_cast<QAbstractButton*>(widget())->animateClick();
}

LabelAccessible::LabelAccessible(QLabel* label) : PlacedAccessible(label, QAccessible::StaticText) {}

QString LabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const QLabel*>(widget())->text();
    return PlacedAccessible::text(t);
}

} // namespace forms::qt
