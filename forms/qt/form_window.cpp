#include "forms/qt/form_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>
#include <chrono>
#include <optional>

#include "forms/qt/accessibility.h"
#include "forms/qt/announcer.h"
#include "forms/qt/button_widget.h"
#include "forms/qt/convert.h"
#include "forms/qt/frame_extents.h"
#include "forms/qt/legible_text.h"

namespace forms::qt {

namespace {

Qt::Alignment to_alignment(TextAlign align)
{
    switch (align) {
    case TextAlign::Center: return Qt::AlignHCenter | Qt::AlignTop;
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignTop;
    case TextAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

QLabel* make_label(const Label& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(to_qstring(control.current_name()));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(control.word_wrap());
    label->setAlignment(to_alignment(control.text_align()));
    label->setFont(to_qfont(control.font()));
    label->setEnabled(control.enabled());
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, to_qcolor(control.back_color()));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setText(to_qstring(control.current_caption()));
    return label;
}

} // namespace

FormWindow::FormWindow(Form& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      form_(form)
{
    install_accessibility();
    setWindowTitle(to_qstring(form.title()));
    setFont(to_qfont(form.font()));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, to_qcolor(form.back_color()));
    setPalette(palette);
    setAutoFillBackground(true);

    // Created in the form's order: each new child stacks above the ones before.
    for (Control& control : form.controls()) {
        QWidget* widget = nullptr;
        switch (control.kind()) {
        case ControlKind::CommandButton:
            widget = new ButtonWidget(form, static_cast<CommandButton&>(control), this);
            widget->installEventFilter(this);
            break;
        case ControlKind::Label:
            widget = make_label(static_cast<const Label&>(control), this);
            break;
        }
        widgets_.emplace(&control, widget);
        apply_accessible_text(*widget, control);
    }
    write_texts_legibly();
    announcer_ = new Announcer(this);
    lay_out();
    watch_screen();

    form.set_observer(this);
    form.set_failure_reporter([this](const FailureReport& report) { report_failure(report); });
    // The widget to hold the focus once the window is active.
    if (const Control* active = form.current_active_control()) focus_changed(active);
}

FormWindow::~FormWindow()
{
    form_.set_observer(nullptr);
    form_.set_failure_reporter(nullptr);
}

QWidget* FormWindow::widget_of(const Control& control) const
{
    const auto it = widgets_.find(&control);
    return it == widgets_.end() ? nullptr : it->second;
}

PointScale FormWindow::scale() const
{
    const QScreen* s = screen();
    return PointScale(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
}

void FormWindow::lay_out()
{
    const PointScale points = scale();
    for (const auto& [control, widget] : widgets_) widget->setGeometry(points.rect(*control));
    setFixedSize(points.size(form_.client_width(), form_.client_height()));
}

void FormWindow::watch_screen()
{
    disconnect(dpi_watch_);
    dpi_watch_ = connect(screen(), &QScreen::logicalDotsPerInchChanged, this, &FormWindow::lay_out);
}

bool FormWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        form_.raise_deactivate();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The native window exists from the first show on (and anew after it is
    // recreated); from then on it tells when it moves to another screen.
    connect(windowHandle(), &QWindow::screenChanged, this, &FormWindow::screen_changed, Qt::UniqueConnection);
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        screen_changed();
        centre_on_screen();
    }
    // Qt's own title bar exists once the window is exposed.
    windowHandle()->installEventFilter(this);
}

void FormWindow::shield_maximise_button()
{
    // The window cannot grow, but the title bar that Qt draws itself on
    // Wayland offers maximise whatever the window's flags and size limits
    // say, and a fixed-size window that takes a maximised state breaks the
    // protocol (weston disconnects it at its next frame). That button's place
    // is left out of the window's input region, so a click there never
    // reaches it; minimise and close work as before.
    QWindow* window = windowHandle();
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("wayland")) return;
    const QMargins frame = window->frameMargins();
    if (frame.top() <= 0) return; // no title bar of Qt's own
    const QSize surface = window->frameGeometry().size();
    // Where Qt's own (bradient) title bar puts the button: the second of
    // three 18-pixel buttons, 5 apart, 8 from the right, centred in the bar.
    constexpr int button = 18, spacing = 5, right_margin = 8;
    const QRect maximise(surface.width() - 2 * button - spacing - right_margin, (frame.top() - button) / 2, button,
                         button);
    window->setMask(QRegion(QRect(QPoint(0, 0), surface)) - QRegion(maximise));
}

void FormWindow::screen_changed()
{
    watch_screen();
    lay_out();
}

void FormWindow::centre_on_screen()
{
    // Centred frame and all, before it is mapped: placed once, where it stays.
    const QRect area = screen()->availableGeometry();
    if (const auto extents = frame_extents_before_mapping(*windowHandle(), std::chrono::milliseconds(150))) {
        // The extents come in the platform's pixels, the geometry in Qt's.
        const qreal ratio = windowHandle()->devicePixelRatio();
        const QMarginsF frame(extents->left() / ratio, extents->top() / ratio, extents->right() / ratio,
                              extents->bottom() / ratio);
        const QSizeF outer = QSizeF(size()).grownBy(frame);
        const QPointF corner = QRectF(area).center() - QPointF(outer.width() / 2, outer.height() / 2);
        setGeometry(QRect((corner + QPointF(frame.left(), frame.top())).toPoint(), size()));
        return;
    }
    // No word of the frame: centred by what Qt knows of it (nothing, before
    // the window is first mapped; a compositor may place it as it likes).
    const QRect frame = frameGeometry();
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frame.size(), area).topLeft());
}

bool FormWindow::focusNextPrevChild(bool next)
{
    form_.focus_next(next);
    return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle()) {
        if (event->type() == QEvent::Expose) shield_maximise_button();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        std::optional<Arrow> arrow;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left: arrow = Arrow::Left; break;
        case Qt::Key_Right: arrow = Arrow::Right; break;
        case Qt::Key_Up: arrow = Arrow::Up; break;
        case Qt::Key_Down: arrow = Arrow::Down; break;
        default: break;
        }
        if (arrow) {
            form_.focus_arrow(*arrow);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormWindow::control_moved(const Control& control)
{
    if (QWidget* widget = widget_of(control)) widget->setGeometry(scale().rect(control));
}

void FormWindow::caption_changed(const Control& control)
{
    QWidget* widget = widget_of(control);
    if (auto* button = qobject_cast<ButtonWidget*>(widget))
        button->set_caption(control.current_caption());
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(to_qstring(control.current_caption()));
}

void FormWindow::focus_changed(const Control* now)
{
    if (now == nullptr) {
        if (QWidget* focused = focusWidget()) focused->clearFocus();
        return;
    }
    if (QWidget* widget = widget_of(*now)) widget->setFocus(Qt::OtherFocusReason);
}

void FormWindow::accessible_text_changed(const Control& control)
{
    if (QWidget* widget = widget_of(control)) apply_accessible_text(*widget, control);
}

void FormWindow::announce(const std::string& text) { announcer_->say(to_qstring(text)); }

void FormWindow::changeEvent(QEvent* event)
{
    // The window's palette is the desktop theme's, but for its own colour.
    if (event->type() == QEvent::PaletteChange) write_texts_legibly();
    QWidget::changeEvent(event);
}

void FormWindow::write_texts_legibly()
{
    const QColor system = palette().color(QPalette::Active, QPalette::ButtonText);
    for (const auto& [control, widget] : widgets_) write_legibly(*widget, system, to_qcolor(control->back_color()));
}

void FormWindow::report_failure(const FailureReport& report)
{
    // Window-modal and opened, not exec()'d: the event loop that was running
    // goes on running, and the box deletes itself once closed.
    auto* box = new QMessageBox(QMessageBox::Warning, to_qstring(report.title), to_qstring(report.text),
                                QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace forms::qt
