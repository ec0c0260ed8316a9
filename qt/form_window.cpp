#include "qt/form_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "qt/accessibility.h"
#include "qt/announcer.h"
#include "qt/button_widget.h"
#include "qt/convert.h"
#include "qt/fonts.h"
#include "qt/frame_extents.h"
#include "qt/legible_text.h"
#include "qt/window_placement.h"

namespace forms::qt {

namespace {

// The most, in device-independent pixels along each side, that Qt's own
// rounding changes a window's size by on Wayland.
constexpr int rounding_step = 2;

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
    // Without a screen (a platform that found none) Qt's own default stands.
    const QScreen* s = screen();
    if (s == nullptr) return PointScale(logicalDpiX(), logicalDpiY());
    return PointScale(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
}

void FormWindow::lay_out()
{
    const QSize before = form_size_;
    form_size_ = scale().size(form_.client_width(), form_.client_height());
    size_for_state();
    // A window of its own size (or not yet shown) takes the form's new size;
    // one the user or the compositor made bigger keeps its size, if the form
    // still fits in it.
    if (!forced_size()) {
        taken_ = !placed_ || size() == before ? form_size_ : size().expandedTo(form_size_);
        resize(taken_);
    }
    place_widgets();
}

void FormWindow::size_for_state()
{
    if (forced_size()) {
        // Maximised or fullscreen, the size is the window manager's or the
        // compositor's, whatever it is: smaller than the form, the form shows
        // what fits, from its top-left corner.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!compositor_sizes_windows()) {
        setFixedSize(form_size_);
    } else {
        // No minimum either: Qt would hold the window to it even against the
        // size that a maximised or fullscreen state comes with, and answer a
        // compositor's size with another (a protocol error). The form's size
        // is enforced below, once a size is known not to be forced.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void FormWindow::place_widgets()
{
    origin_ = form_origin(size(), form_size_);
    const PointScale points = scale();
    for (const auto& [control, widget] : widgets_) widget->setGeometry(points.rect(*control).translated(origin_));
}

void FormWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fix_size_when_restored_ && !forced_size()) {
        fix_size_when_restored_ = false;
        size_for_state();
    }
    if (form_origin(size(), form_size_) != origin_) place_widgets();
    // Any size the compositor gives that holds the form is taken, the form
    // centred in it: tiled to a half or a quarter of the screen (a state Qt
    // does not report), or resized by the user. A smaller one that comes
    // with no maximised or fullscreen state grows back to hold the form,
    // once the events in hand are through (the state may come with them).
    // A step of a pixel or two from the size last taken is Qt's own: where
    // the compositor leaves the size to the window, this Qt gives it its
    // size again with its title bar's margins rounded (at a scale of 2, two
    // pixels more each time the window is activated); it is undone.
    if (!compositor_sizes_windows() || forced_size()) return;
    const QSize step = size() - taken_;
    if (!holds_form() || (taken_.isValid() && size() != taken_ && std::abs(step.width()) <= rounding_step &&
                          std::abs(step.height()) <= rounding_step)) {
        QTimer::singleShot(0, this, [this, now = size()] {
            if (forced_size() || size() != now) return;
            resize(holds_form() ? taken_ : size().expandedTo(form_size_));
        });
    } else {
        taken_ = size();
    }
}

bool FormWindow::forced_size() const
{
    return (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

bool FormWindow::holds_form() const
{
    return size().width() >= form_size_.width() && size().height() >= form_size_.height();
}

void FormWindow::watch_screen()
{
    disconnect(dpi_watch_);
    if (screen() != nullptr) dpi_watch_ = connect(screen(), &QScreen::logicalDotsPerInchChanged, this, &FormWindow::lay_out);
}

bool FormWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        form_.raise_deactivate();
        break;
    case QEvent::WindowStateChange: {
        const bool was_forced =
            (static_cast<QWindowStateChangeEvent*>(event)->oldState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        if (!was_forced || forced_size()) {
            size_for_state();
        } else if (compositor_sizes_windows()) {
            // Back from maximised or fullscreen: the form's own size again.
            size_for_state();
            taken_ = form_size_;
            resize(form_size_);
        } else if (size() == form_size_) {
            size_for_state();
        } else {
            // The window manager puts the window back where it was, and at
            // its size: the form's size is fixed again once it has (fixed
            // now, Qt would ask for it where the big window stood).
            fix_size_when_restored_ = true;
        }
        break;
    }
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
}

void FormWindow::screen_changed()
{
    watch_screen();
    lay_out();
}

void FormWindow::centre_on_screen()
{
    // Centred frame and all, before it is mapped: placed once, where it
    // stays. A frame bigger than the screen keeps its title bar on it.
    if (screen() == nullptr) return;
    // With no word of the frame that can be believed, the window itself
    // centred (a compositor may place it as it likes). Placed by its own
    // corner, not its frame's: Qt would take the frame from the same word it
    // would not believe either.
    centre_in(frame_extents_before_mapping(*windowHandle(), std::chrono::milliseconds(150)).value_or(QMargins()));
    // A window manager that tells of its frame only once it has framed the
    // window (twm), or then tells of another (icewm, fluxbox), has the frame
    // centred then, by one move.
    centre_when_framed_ = !compositor_sizes_windows();
}

void FormWindow::centre_in(const QMargins& extents)
{
    // The extents come in the platform's pixels, the geometry in Qt's.
    const qreal ratio = windowHandle()->devicePixelRatio();
    const QMarginsF frame(extents.left() / ratio, extents.top() / ratio, extents.right() / ratio,
                          extents.bottom() / ratio);
    const QPointF corner = frame_corner(QRectF(screen()->availableGeometry()), QSizeF(size()).grownBy(frame));
    setGeometry(QRect((corner + QPointF(frame.left(), frame.top())).toPoint(), size()));
}

bool FormWindow::nativeEvent(const QByteArray& type, void* message, qintptr* result)
{
    if (centre_when_framed_ && type == "xcb_generic_event_t" && tells_of_frame(message, *windowHandle()))
        // Once Qt has seen it too.
        QTimer::singleShot(0, this, &FormWindow::centre_once_framed);
    return QWidget::nativeEvent(type, message, result);
}

void FormWindow::centre_once_framed()
{
    if (!centre_when_framed_ || screen() == nullptr) return;
    const auto extents = frame_extents_once_framed(*windowHandle());
    if (!extents || extents->isNull()) return;
    centre_when_framed_ = false;
    // Where the frame stands now, against where it is to stand: moved by the
    // difference, whether the frame is not the one the window was placed in
    // or the window manager did not place the window where it was asked to.
    const qreal ratio = windowHandle()->devicePixelRatio();
    const QMarginsF frame(extents->left() / ratio, extents->top() / ratio, extents->right() / ratio,
                          extents->bottom() / ratio);
    const QRectF now = QRectF(geometry()).marginsAdded(frame);
    const QPointF wanted = frame_corner(QRectF(screen()->availableGeometry()), now.size());
    const QPoint by = (wanted - now.topLeft()).toPoint();
    // (A pixel is the rounding of a half.)
    if (std::abs(by.x()) > 1 || std::abs(by.y()) > 1) setGeometry(geometry().translated(by));
}

bool FormWindow::focusNextPrevChild(bool next)
{
    form_.focus_next(next);
    return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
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
    if (QWidget* widget = widget_of(control)) widget->setGeometry(scale().rect(control).translated(origin_));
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

bool FormWindow::tells_focus_name() const { return name_changes_told(); }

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
    // Its text may be in any script: every font, not only the form's.
    use_every_font();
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
