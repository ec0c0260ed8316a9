#include "windows/announcer.h"

#include <oleacc.h>

#include "windows/accessible.h"
#include "windows/convert.h"

namespace forms::win32 {

namespace {

// Not in MinGW-w64 10's headers (winuser.h, UIAutomationCoreApi.h).
constexpr DWORD event_object_liveregionchanged = 0x8019;
// UI Automation's LiveSetting property, as Dynamic Annotation names it.
constexpr GUID live_setting_property = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr long assertive = 2;
// Dynamic Annotation's server and interface, written out: MinGW-w64 10 gives
// IAccPropServices no __uuidof, and its import library's IIDs are not all
// sound (IID_IAccessible is not).
constexpr CLSID acc_prop_services_class = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID acc_prop_services_interface = {0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr int notification_kind_action_completed = 2;
constexpr int notification_processing_important_most_recent = 1;

// UI Automation's notification, looked up in the system's DLL: Windows before
// 10 1709 (and wine) may lack it. The provider is passed as the interface it
// is; its type's header does not compile as C++.
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
using ClientsAreListening = BOOL(WINAPI*)();

struct UiaNotifications {
    HostProviderFromHwnd host_provider = nullptr;
    RaiseNotificationEvent raise = nullptr;
    ClientsAreListening listening = nullptr;

    UiaNotifications()
    {
        HMODULE uia = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (uia == nullptr) return;
        host_provider = reinterpret_cast<HostProviderFromHwnd>(
            reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
        raise = reinterpret_cast<RaiseNotificationEvent>(
            reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
        listening = reinterpret_cast<ClientsAreListening>(
            reinterpret_cast<void*>(GetProcAddress(uia, "UiaClientsAreListening")));
    }
};

const UiaNotifications& uia()
{
    static const UiaNotifications functions;
    return functions;
}

} // namespace

Announcer::Announcer(HWND parent)
{
    window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    accessible_ = new AnnouncerAccessible(window_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    static_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Announcer::window_proc)));
    // Marked assertive, as Microsoft's guide to live regions in Win32 has it.
    IAccPropServices* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(acc_prop_services_class, nullptr, CLSCTX_INPROC_SERVER, acc_prop_services_interface,
                                   reinterpret_cast<void**>(&services)))) {
        VARIANT setting{};
        setting.vt = VT_I4;
        setting.lVal = assertive;
        services->SetHwndProp(window_, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, live_setting_property, setting);
        services->Release();
    }
}

Announcer::~Announcer()
{
    if (accessible_ != nullptr) {
        accessible_->disconnect();
        accessible_->Release();
    }
}

LRESULT CALLBACK Announcer::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* self = reinterpret_cast<Announcer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT && self->accessible_ != nullptr)
        return self->accessible_->answer(wparam);
    return CallWindowProcW(self->static_proc_, window, message, wparam, lparam);
}

void Announcer::say(const std::string& text)
{
    if (window_ == nullptr) return;
    const std::wstring wide = widen(text);
    accessible_->set_text(wide);
    // The window's text too, for clients that read windows rather than objects.
    SetWindowTextW(window_, wide.c_str());
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(event_object_liveregionchanged, window_, OBJID_CLIENT, CHILDID_SELF);
    notify_ui_automation(wide);
}

void Announcer::notify_ui_automation(const std::wstring& text)
{
    const UiaNotifications& functions = uia();
    if (functions.raise == nullptr || functions.host_provider == nullptr) return;
    if (functions.listening != nullptr && !functions.listening()) return;
    IUnknown* provider = nullptr;
    if (FAILED(functions.host_provider(window_, &provider)) || provider == nullptr) return;
    BSTR display = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"announcement");
    functions.raise(provider, notification_kind_action_completed, notification_processing_important_most_recent,
                    display, activity);
    SysFreeString(activity);
    SysFreeString(display);
    provider->Release();
}

} // namespace forms::win32
