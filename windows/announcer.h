#pragma once
// Speaks a text through assistive technologies without taking the focus: a
// live region (a static text of no size, named by the last announcement,
// which raises EVENT_OBJECT_LIVEREGIONCHANGED and is marked assertive for UI
// Automation's proxy), and UI Automation's notification event where the
// system has it (Windows 10 1709 on; looked up at run time).
#include <windows.h>

#include <string>

namespace forms::win32 {

class AnnouncerAccessible;

class Announcer {
public:
    explicit Announcer(HWND parent);
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;
    ~Announcer();

    void say(const std::string& text);
    HWND window() const { return window_; }

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void notify_ui_automation(const std::wstring& text);

    HWND window_ = nullptr;
    WNDPROC static_proc_ = nullptr;
    AnnouncerAccessible* accessible_ = nullptr;
};

} // namespace forms::win32
