#pragma once
// Shows any form as a top-level window: one real widget per control, created
// in the form's order so that they stack as the form stacks them, placed and
// sized from the form's points at the screen's logical DPI. The window keeps
// no state of its own: a widget moves, changes its text or takes the focus
// only because the form says its control did.
#include <QMargins>
#include <QMetaObject>
#include <QWidget>
#include <string>
#include <unordered_map>

#include "forms/form.h"
#include "qt/convert.h"

namespace forms::qt {

class Announcer;

class FormWindow final : public QWidget, private FormObserver {
    Q_OBJECT
public:
    explicit FormWindow(Form& form, QWidget* parent = nullptr);
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    ~FormWindow() override;

protected:
    bool event(QEvent* event) override;
    // Every control's text stays legible on the control's colour in the
    // desktop's theme, a theme switched while the window is open included.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Tab and Shift+Tab move the focus through the form, in its tab order.
    bool focusNextPrevChild(bool next) override;
    // The arrow keys on a button move the focus on the form's grid
    // (forms/arrow_focus.h), not along the tab order.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Wherever the window is bigger than the form, the form stays centred in it.
    void resizeEvent(QResizeEvent* event) override;
    // Under X11, what the window manager says of the window's frame once it
    // has framed it.
    bool nativeEvent(const QByteArray& type, void* message, qintptr* result) override;

private:
    void control_moved(const Control& control) override;
    void caption_changed(const Control& control) override;
    void focus_changed(const Control* now) override;
    void accessible_text_changed(const Control& control) override;
    void announce(const std::string& text) override;
    bool tells_focus_name() const override;

    QWidget* widget_of(const Control& control) const;
    PointScale scale() const;
    // Places every widget and sizes the window for the current screen.
    void lay_out();
    void place_widgets();
    // The size limits for the window's state: under X11 the form's size,
    // unless maximised or fullscreen; on Wayland none (see resizeEvent).
    void size_for_state();
    // Maximised or fullscreen: the window manager's or compositor's size.
    bool forced_size() const;
    // Whether the window is at least the form's size.
    bool holds_form() const;
    // Follows the logical DPI of the screen the window is on.
    void watch_screen();
    void screen_changed();
    void centre_on_screen();
    // Places the window so that in a frame of these extents (in the
    // platform's pixels) it is centred.
    void centre_in(const QMargins& extents);
    // Once the window manager has framed a window that was placed without
    // knowing its frame: the frame centred.
    void centre_once_framed();
    void report_failure(const FailureReport& report);
    void write_texts_legibly();

    Form& form_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    Announcer* announcer_ = nullptr;
    QMetaObject::Connection dpi_watch_;
    bool placed_ = false;
    // Under X11, back from maximised or fullscreen before the window manager
    // has restored the window's size.
    bool fix_size_when_restored_ = false;
    // Under X11, until the window manager has framed the window.
    bool centre_when_framed_ = false;
    // The form's size on this screen, and where its top left is in the window.
    QSize form_size_;
    QPoint origin_;
    // On Wayland, the last size in the normal state that was taken.
    QSize taken_;
};

} // namespace forms::qt
