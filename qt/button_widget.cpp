#include "qt/button_widget.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <qdrawutil.h>

#include "qt/convert.h"

namespace forms::qt {

namespace {
// The focus mark: a dotted rectangle this far inside the button's edge.
constexpr int focus_inset = 3;
} // namespace

ButtonWidget::ButtonWidget(Form& form, CommandButton& control, QWidget* parent)
    : QPushButton(parent), form_(form), control_(control)
{
    setObjectName(to_qstring(control.current_name()));
    setFont(to_qfont(control.font()));
    setEnabled(control.enabled());
    // A button that can never hold the focus (a disabled one) says so to
    // assistive technologies too, not only to the Tab chain.
    setFocusPolicy(!control.can_focus() ? Qt::NoFocus
                   : control.take_focus_on_click() ? Qt::StrongFocus
                                                   : Qt::TabFocus);
    // Enter and Return click the focused button, as Space does; outside a
    // dialog QPushButton does that only when it is an auto-default button.
    setAutoDefault(true);
    set_caption(control.current_caption());
    // clicked() comes on release over the button, after a press on it, or
    // from the keyboard: the normal semantics of a click.
    connect(this, &QAbstractButton::clicked, this, [this] { form_.click(control_); });
}

void ButtonWidget::set_caption(const std::string& caption)
{
    setText(to_qstring(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

bool ButtonWidget::event(QEvent* event)
{
    const bool handled = QPushButton::event(event);
    // The style asks for hover events to light the button up under the
    // pointer; the form's buttons do not light up, so each would be a repaint
    // of the same picture.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) setAttribute(Qt::WA_Hover, false);
    return handled;
}

void ButtonWidget::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    // Whoever moved Qt's focus here (a mouse press, the window coming back),
    // the form's active control follows.
    form_.set_focus(control_);
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    const QColor back = to_qcolor(control_.back_color());
    // Drawn in the same colours whether enabled or not: a disabled button is
    // part of the form's picture, as the form colours it, not a dimmed control.
    QPalette bevel = palette();
    bevel.setCurrentColorGroup(QPalette::Active);
    const QBrush fill(back);
    qDrawWinButton(&painter, area, bevel, isDown(), &fill);

    // Its window keeps the text colour legible on the button's own colour.
    const QColor ink = bevel.color(QPalette::ButtonText);
    painter.setPen(ink);
    painter.setFont(font());
    const QRect text_area = isDown() ? area.translated(1, 1) : area;
    painter.drawText(text_area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextHideMnemonic, text());

    if (hasFocus()) {
        painter.setPen(QPen(ink, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // drawRect's outline covers right and bottom one pixel past the rect.
        painter.drawRect(area.adjusted(focus_inset, focus_inset, -focus_inset - 1, -focus_inset - 1));
    }
}

} // namespace forms::qt
