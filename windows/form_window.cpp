/*
 * Shows a form as a top-level window with child windows for its controls, and keeps the two in
 * step. Messages reach window_proc or child_proc, which find the FormWindow in GWLP_USERDATA;
 * handle, handle_child and handle_key then turn them into calls on the form. Changes in the form
 * come back through methods such as control_moved and focus_changed, which update the child
 * windows and raise accessibility events. Both directions look controls up in children_, which is
 * filled once in the constructor. Pixel sizes and fonts follow dpi_, which lay_out sets.
 */
#include "windows/form_window.h"

#include <oleacc.h>

#include <algorithm>

#include "windows/announcer.h"
#include "windows/convert.h"

namespace forms::win32 {

namespace {

constexpr wchar_t class_name[] = L"BrikatoForm";
// Fixed in size: no sizing border, no maximise box.
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD window_ex_style = 0;
// A click asked for by an assistive technology, done once its call is back.
constexpr UINT click_message = WM_APP + 1;
// The focus mark: a dotted rectangle this far inside the button's edge, in
// pixels at 96 DPI.
constexpr int focus_inset = 3;

// Registers the class on the first call and keeps the result, a failure (0) included. The class
// starts with DefWindowProcW; the constructor puts window_proc in place once there is an object to
// hand messages to.
ATOM register_class()
{
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        wc.lpszClassName = class_name;
        return RegisterClassExW(&wc);
    }();
    return atom;
}

DWORD label_style(const Label& label)
{
    DWORD style = SS_NOPREFIX;
    switch (label.text_align()) {
    case TextAlign::Center: style |= SS_CENTER; break;
    case TextAlign::Right: style |= SS_RIGHT; break;
    // SS_CENTER and SS_RIGHT wrap long text by themselves, so word_wrap() makes a difference only
    // for left-aligned labels.
    case TextAlign::Left: style |= label.word_wrap() ? SS_LEFT : SS_LEFTNOWORDWRAP; break;
    }
    return style;
}

} // namespace

FormWindow::FormWindow(Form& form) : form_(form)
{
    if (register_class() == 0) return;
    const std::wstring title = widen(form.title());
    // Created without WS_VISIBLE and at a default size: lay_out and centre_on_work_area settle
    // size and place before show() makes it visible.
    window_ = CreateWindowExW(window_ex_style, class_name, title.c_str(), window_style, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    // The pointer is stored before the procedure is swapped, so window_proc finds its object from
    // the first message it gets.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::window_proc));
    dpi_ = GetDpiForWindow(window_);

    int id = 0;
    children_.reserve(form.controls().count());
    for (Control& control : form.controls()) {
        const std::wstring caption = widen(control.current_caption());
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        if (!control.enabled()) style |= WS_DISABLED;
        const wchar_t* kind = L"BUTTON";
        if (control.kind() == ControlKind::CommandButton) {
            style |= BS_OWNERDRAW;
            if (control.tab_stop()) style |= WS_TABSTOP;
        } else {
            // Every kind other than CommandButton is treated as a Label, so a new kind of control
            // needs its own branch before this cast.
            kind = L"STATIC";
            style |= label_style(static_cast<const Label&>(control));
        }
        // Created with no size; lay_out places it below. The ids count from 1, but handle() tells
        // buttons apart by window handle, not by id.
        HWND child = CreateWindowExW(0, kind, caption.c_str(), style, 0, 0, 0, 0, window_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(++id)), GetModuleHandleW(nullptr),
                                     nullptr);
        // A control whose window could not be made gets no record. child_of then returns null for
        // it, which is why its callers test the result.
        if (child == nullptr) continue;
        // Each new control stacks above the ones before, as in the form.
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The record holds one reference to the accessible object, which the destructor releases.
        children_.push_back({&control, child, nullptr, make_control_accessible(child, form, control, *this)});
    }
    // Subclassed once the vector holds them all: each keeps its record's place.
    for (Child& child : children_) {
        SetWindowLongPtrW(child.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        child.base_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(child.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::child_proc)));
    }
    announcer_ = std::make_unique<Announcer>(window_);
    lay_out(dpi_);
    centre_on_work_area();

    // Connected last, when the windows, records and announcer that the callbacks use are all in
    // place. Both connections refer to this object, so the destructor undoes them first.
    form.set_observer(this);
    form.set_failure_reporter([this](const FailureReport& report) { report_failure(report); });
}

// The order matters. The form is detached first so that it can't call into a half-destroyed
// object, and accessible objects are disconnected because clients may still hold references to
// them. Fonts, brushes and icons go last, after the windows that use them.
FormWindow::~FormWindow()
{
    form_.set_observer(nullptr);
    form_.set_failure_reporter(nullptr);
    for (Child& child : children_) {
        child.accessible->disconnect();
        child.accessible->Release();
    }
    announcer_.reset();
    // If the user has closed the window, it is already destroyed and IsWindow says so.
    if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
    for (const auto& [key, font] : fonts_) DeleteObject(font);
    for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
    if (big_icon_ != nullptr) DestroyIcon(big_icon_);
    if (small_icon_ != nullptr) DestroyIcon(small_icon_);
}

void FormWindow::show(int how)
{
    ShowWindow(window_, how);
    UpdateWindow(window_);
}

FormWindow::Child* FormWindow::child_of(const Control& control)
{
    for (Child& child : children_)
        if (child.control == &control) return &child;
    return nullptr;
}

FormWindow::Child* FormWindow::child_of(HWND window)
{
    for (Child& child : children_)
        if (child.window == window) return &child;
    return nullptr;
}

// Brushes are cached by colour and kept until the destructor, so callers must not delete what they
// get. WM_CTLCOLORSTATIC relies on this: the system goes on using the brush after the handler
// returns.
HBRUSH FormWindow::brush(COLORREF colour)
{
    auto [it, added] = brushes_.try_emplace(colour, nullptr);
    if (added) it->second = CreateSolidBrush(colour);
    return it->second;
}

// The key holds no DPI, so a cached font is right only for the current dpi_; lay_out empties the
// cache when it sets that.
HFONT FormWindow::font(const Font& f)
{
    auto [it, added] = fonts_.try_emplace(std::make_tuple(f.family, f.point_size, f.bold), nullptr);
    if (added) it->second = create_font(f, dpi_);
    return it->second;
}

// The outer size whose client area fits the form at this DPI. A client width of 300 points is 400
// pixels at 96 DPI and 600 at 144; the caption and borders for that DPI are then added around it.
SIZE FormWindow::frame_size(UINT dpi) const
{
    const PointScale scale(dpi);
    RECT r{0, 0, scale.px(form_.client_width()), scale.px(form_.client_height())};
    AdjustWindowRectExForDpi(&r, window_style, FALSE, window_ex_style, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

void FormWindow::lay_out(UINT dpi)
{
    // Set before anything else, as font() and set_icons() read it.
    dpi_ = dpi;
    // The old fonts are set aside, not deleted: a child goes on using the handle from its last
    // WM_SETFONT until the loop below has sent it a new one.
    auto old_fonts = std::move(fonts_);
    fonts_.clear();
    const PointScale scale(dpi);
    for (Child& child : children_) {
        const RECT r = scale.rect(*child.control);
        SetWindowPos(child.window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(child.window, WM_SETFONT, reinterpret_cast<WPARAM>(font(child.control->font())), FALSE);
    }
    for (const auto& [key, old] : old_fonts) DeleteObject(old);
    const SIZE size = frame_size(dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    set_icons();
    InvalidateRect(window_, nullptr, TRUE);
}

void FormWindow::set_icons()
{
    const auto load = [this](int width, int height) {
        return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetricsForDpi(width, dpi_), GetSystemMetricsForDpi(height, dpi_),
                                             LR_DEFAULTCOLOR));
    };
    HICON big = load(SM_CXICON, SM_CYICON), small = load(SM_CXSMICON, SM_CYSMICON);
    if (big == nullptr || small == nullptr) return;
    // The window must have the new icons before the old ones are destroyed, since it keeps using
    // the handles it was last given.
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (big_icon_ != nullptr) DestroyIcon(big_icon_);
    if (small_icon_ != nullptr) DestroyIcon(small_icon_);
    big_icon_ = big;
    small_icon_ = small;
}

// Centres the frame in the part of the monitor that taskbars leave free. With a work area 1920
// wide and a frame 1000 wide, the left edge lies 460 pixels in; with a frame 2000 wide the offset
// would be -40 and is held at 0.
void FormWindow::centre_on_work_area()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    const SIZE size = frame_size(dpi_);
    // A frame bigger than the work area keeps its title bar on it.
    const LONG left = work.left + std::max<LONG>(0, (work.right - work.left - size.cx) / 2);
    const LONG top = work.top + std::max<LONG>(0, (work.bottom - work.top - size.cy) / 2);
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK FormWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

LRESULT CALLBACK FormWindow::child_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    Child* child = self != nullptr ? self->child_of(window) : nullptr;
    // Without a record there is no base_proc to pass the message to, so the default procedure
    // takes it.
    if (child == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle_child(*child, message, wparam, lparam);
}

// Returns true when the key was used, and the caller then drops the message. It moves the form's
// active control, not the Win32 focus, which focus_changed sets.
bool FormWindow::handle_key(WPARAM key)
{
    // A key that moves the focus shows where it is, as the dialog manager
    // does: Windows hides focus marks until the keyboard is used.
    if (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)
        SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    switch (key) {
    // The high bit of GetKeyState is set while Shift is held, so Tab passes true and Shift+Tab
    // false.
    case VK_TAB: form_.focus_next((GetKeyState(VK_SHIFT) & 0x8000) == 0); return true;
    case VK_LEFT: form_.focus_arrow(Arrow::Left); return true;
    case VK_RIGHT: form_.focus_arrow(Arrow::Right); return true;
    case VK_UP: form_.focus_arrow(Arrow::Up); return true;
    case VK_DOWN: form_.focus_arrow(Arrow::Down); return true;
    case VK_RETURN:
        // Enter clicks the focused button, as Space does.
        if (Control* active = form_.current_active_control();
            active != nullptr && active->kind() == ControlKind::CommandButton) {
            form_.click(*active);
            return true;
        }
        return false;
    default: return false;
    }
}

// Handles what the form must know of and leaves the rest to the control's own procedure. Space is
// left to it as well: the button turns it into BN_CLICKED, which reaches the form through
// WM_COMMAND in handle().
LRESULT FormWindow::handle_child(Child& child, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_GETOBJECT:
        // OBJID_CLIENT is negative and lparam may arrive zero-extended in a 64-bit process, so
        // only the low 32 bits are compared.
        if (static_cast<LONG>(lparam) == OBJID_CLIENT) return child.accessible->answer(wparam);
        break;
    case WM_KEYDOWN:
        if (child.control->kind() == ControlKind::CommandButton && handle_key(wparam)) return 0;
        break;
    case WM_CHAR:
        // Their keys are handled above, and a button would beep at them.
        if (wparam == L'\t' || wparam == L'\r') return 0;
        break;
    case WM_SETFOCUS: {
        const LRESULT result = CallWindowProcW(child.base_proc, child.window, message, wparam, lparam);
        // Whoever moved the focus here (a mouse press, the window coming
        // back), the form's active control follows.
        form_.set_focus(*child.control);
        return result;
    }
    default:
        break;
    }
    return CallWindowProcW(child.base_proc, child.window, message, wparam, lparam);
}

LRESULT FormWindow::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED) {
            if (Child* child = child_of(reinterpret_cast<HWND>(lparam))) form_.click(*child->control);
            return 0;
        }
        break;
    case click_message:
        // The index comes from click_later and still names the same control, as children_ does not
        // change after construction.
        if (wparam < children_.size()) form_.click(*children_[wparam].control);
        return 0;
    case WM_DRAWITEM:
        draw_button(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        auto* dc = reinterpret_cast<HDC>(wparam);
        const Child* child = child_of(reinterpret_cast<HWND>(lparam));
        // The announcer's static text has no record in children_, so it takes the form's colour.
        const COLORREF back = to_colorref(child != nullptr ? child->control->back_color() : form_.back_color());
        SetTextColor(dc, legible_on(GetSysColor(COLOR_WINDOWTEXT), back));
        SetBkColor(dc, back);
        // The brush fills the control and SetBkColor the cells behind the letters, so both need
        // the same colour.
        return reinterpret_cast<LRESULT>(brush(back));
    }
    case WM_ERASEBKGND: {
        RECT r{};
        GetClientRect(window_, &r);
        FillRect(reinterpret_cast<HDC>(wparam), &r, brush(to_colorref(form_.back_color())));
        return TRUE;
    }
    // Keys arrive here when the window itself has the focus, as when no control is active.
    case WM_KEYDOWN:
        if (handle_key(wparam)) return 0;
        break;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            form_.raise_deactivate();
            break;
        }
        // The focus goes back to the form's active control.
        focus_changed(form_.current_active_control());
        // DefWindowProcW is skipped because on activation it would set the focus to the window
        // itself.
        return 0;
    case WM_SETFOCUS:
        if (const Control* active = form_.current_active_control()) focus_changed(active);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        lay_out(HIWORD(wparam));
        // Only the suggested corner is used. The size is lay_out's, worked out afresh from points,
        // so rounding does not build up as the window moves between monitors.
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
        InvalidateRect(window_, nullptr, TRUE);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

void FormWindow::draw_button(const DRAWITEMSTRUCT& item)
{
    const Child* child = child_of(item.hwndItem);
    if (child == nullptr) return;
    const Control& control = *child->control;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const COLORREF back = to_colorref(control.back_color());
    // Drawn in the same colours whether enabled or not: a disabled button is
    // part of the form's picture, as the form colours it.
    FillRect(dc, &area, brush(back));
    const bool down = (item.itemState & ODS_SELECTED) != 0;
    RECT edge = area;
    DrawEdge(dc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    RECT text = area;
    if (down) OffsetRect(&text, 1, 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, legible_on(GetSysColor(COLOR_BTNTEXT), back));
    // The previous font is selected back below: the DC is the system's, and a font must not be
    // selected in a DC when lay_out deletes it.
    HGDIOBJ old = SelectObject(dc, font(control.font()));
    const std::wstring caption = widen(control.current_caption());
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);

    // ODS_NOFOCUSRECT is set while Windows hides focus marks; the WM_CHANGEUISTATE sent by
    // handle_key clears that state.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        // MulDiv rounds to the nearest: 3 pixels at 96 DPI become 5 at 144 (4.5 rounded up).
        const int inset = MulDiv(focus_inset, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
        RECT mark = area;
        InflateRect(&mark, -inset, -inset);
        DrawFocusRect(dc, &mark);
    }
}

void FormWindow::control_moved(const Control& control)
{
    Child* child = child_of(control);
    if (child == nullptr) return;
    // The same edge rounding as in lay_out, so a moved control still meets its neighbours without
    // a gap.
    const RECT r = PointScale(dpi_).rect(control);
    SetWindowPos(child->window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, child->window, OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::caption_changed(const Control& control)
{
    Child* child = child_of(control);
    if (child == nullptr) return;
    SetWindowTextW(child->window, widen(control.current_caption()).c_str());
    // An owner-drawn button draws the caption itself.
    InvalidateRect(child->window, nullptr, TRUE);
    // A control with an accessible name of its own is not named by its caption, so its name has
    // not changed.
    if (control.accessible_name().empty())
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, child->window, OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::focus_changed(const Control* now)
{
    if (now == nullptr) {
        // With no active control the window takes the focus, so that Tab and the arrow keys still
        // arrive in handle().
        if (GetFocus() != window_) SetFocus(window_);
        return;
    }
    Child* child = child_of(*now);
    if (child == nullptr) return;
    // SetFocus raises the focus event itself (wine's too).
    if (GetFocus() != child->window) SetFocus(child->window);
}

void FormWindow::accessible_text_changed(const Control& control)
{
    Child* child = child_of(control);
    if (child == nullptr) return;
    // The call does not say which of the two texts changed, so both events are raised.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, child->window, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, child->window, OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::announce(const std::string& text)
{
    if (announcer_) announcer_->say(text);
}

void FormWindow::click_later(const Control& control)
{
    // Posts the record's index, not a pointer; handle() checks it against children_ before the
    // click.
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].control == &control) PostMessageW(window_, click_message, i, 0);
}

void FormWindow::focus(const Control& control)
{
    // The form is given the record's control, which is not const as the parameter is.
    if (Child* child = child_of(control)) form_.set_focus(*child->control);
}

void FormWindow::report_failure(const FailureReport& report)
{
    // Modal to the form's window, which it disables meanwhile: its own loop
    // goes on dispatching, and play goes on once it is closed.
    MessageBoxW(window_, widen(report.text).c_str(), widen(report.title).c_str(), MB_OK | MB_ICONWARNING);
}

} // namespace forms::win32
