#pragma once
// Shows any form as a top-level Win32 window: one real child window per
// control (an owner-drawn BUTTON for a command button, a STATIC for a label),
// created in the form's order, placed and sized from the form's points at the
// window's DPI (per-monitor). The window keeps no state of its own: a child
// moves, changes its text or takes the focus only because the form says its
// control did.
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "forms/form.h"
#include "windows/accessible.h"

namespace forms::win32 {

class Announcer;

class FormWindow final : private FormObserver, private AccessibleHost {
public:
    // Creates the window, hidden, centred on the work area of the primary
    // monitor. Check created() before showing it.
    explicit FormWindow(Form& form);
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    ~FormWindow() override;

    bool created() const { return window_ != nullptr; }
    HWND window() const { return window_; }
    void show(int how);

private:
    struct Child {
        Control* control;
        HWND window;
        WNDPROC base_proc;
        Accessible* accessible;
    };

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK child_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle_child(Child& child, UINT message, WPARAM wparam, LPARAM lparam);
    // Keys the form decides on, from whichever window has the focus: Tab and
    // Shift+Tab in its tab order, the arrows on its grid, Enter clicking.
    bool handle_key(WPARAM key);

    void control_moved(const Control& control) override;
    void caption_changed(const Control& control) override;
    void focus_changed(const Control* now) override;
    void accessible_text_changed(const Control& control) override;
    void announce(const std::string& text) override;

    void click_later(const Control& control) override;
    void focus(const Control& control) override;

    Child* child_of(const Control& control);
    Child* child_of(HWND window);
    // Fonts, sizes and places for the window's DPI.
    void lay_out(UINT dpi);
    SIZE frame_size(UINT dpi) const;
    void centre_on_work_area();
    // The program's icon (its resource 1, if it has one) at the DPI's sizes.
    void set_icons();
    void draw_button(const DRAWITEMSTRUCT& item);
    HBRUSH brush(COLORREF colour);
    HFONT font(const Font& font);
    void report_failure(const FailureReport& report);

    Form& form_;
    HWND window_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    std::vector<Child> children_;
    std::unique_ptr<Announcer> announcer_;
    std::map<COLORREF, HBRUSH> brushes_;
    HICON big_icon_ = nullptr, small_icon_ = nullptr;
    // The fonts at the current DPI, by family, size and weight.
    std::map<std::tuple<std::string, float, bool>, HFONT> fonts_;
};

} // namespace forms::win32
