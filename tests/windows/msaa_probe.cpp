// An MSAA client for the Windows end-to-end test, run under the same wine
// as the game: it finds the game's window by its title, reads its controls
// through their IAccessible objects and drives them, and prints the WinEvents
// the game raises. One command a line on standard input, answers and events a
// line each on standard output, in UTF-8:
//   tree                 "object <id> <role> <state> <x>,<y>,<w>,<h> <name>|<description>|<action>"
//                        for every child window in the form's order, then "end"
//   focus                "focus <name>"
//   do <name>            the named object's default action: "done" or "failed <hresult>"
//   select <name>        gives the named object the focus: "done" or "failed"
//   pixel <x> <y>        "pixel RRGGBB", the screen's colour there
//   box                  "box <title>|<text>|<enabled>" for the message box the game's window
//                        owns (the text's lines joined by " / "), <enabled> whether the game's window takes input; "box none"
//   quit
// Events: "event <focus|name|description|location|live> <name>|<description>".
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <oleacc.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD event_object_liveregionchanged = 0x8019;
constexpr UINT line_message = WM_APP + 1;
HWND game = nullptr;

std::string narrow(const wchar_t* text, int length = -1)
{
    if (text == nullptr) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length == -1 && !out.empty()) out.pop_back();
    return out;
}

std::wstring widen(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

void say(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

VARIANT self()
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

std::string text_of(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
{
    BSTR text = nullptr;
    std::string out;
    if ((object->*get)(self(), &text) == S_OK && text != nullptr)
        out = narrow(text, static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return out;
}

long long_of(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*))
{
    VARIANT v;
    VariantInit(&v);
    if ((object->*get)(self(), &v) != S_OK || v.vt != VT_I4) return -1;
    return v.lVal;
}

IAccessible* object_of(HWND window)
{
    void* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), &object)))
        return nullptr;
    return static_cast<IAccessible*>(object);
}

// The game's controls in the form's order (their control ids), then the
// announcer.
std::vector<HWND> children()
{
    std::vector<HWND> windows;
    EnumChildWindows(
        game,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::vector<HWND> ordered;
    for (int id = 1; id <= static_cast<int>(windows.size()) + 1; ++id)
        for (HWND w : windows)
            if (GetDlgCtrlID(w) == id) ordered.push_back(w);
    for (HWND w : windows)
        if (GetDlgCtrlID(w) == 0) ordered.push_back(w);
    return ordered;
}

std::string describe(IAccessible* object)
{
    return text_of(object, &IAccessible::get_accName) + "|" + text_of(object, &IAccessible::get_accDescription);
}

void tree()
{
    for (HWND child : children()) {
        IAccessible* object = object_of(child);
        if (object == nullptr) {
            say("object " + std::to_string(GetDlgCtrlID(child)) + " none");
            continue;
        }
        long x = 0, y = 0, w = 0, h = 0;
        object->accLocation(&x, &y, &w, &h, self());
        char head[160];
        std::snprintf(head, sizeof head, "object %d %ld %lx %ld,%ld,%ld,%ld ", GetDlgCtrlID(child),
                      long_of(object, &IAccessible::get_accRole),
                      static_cast<unsigned long>(long_of(object, &IAccessible::get_accState)), x, y, w, h);
        say(head + describe(object) + "|" + text_of(object, &IAccessible::get_accDefaultAction));
        object->Release();
    }
    say("end");
}

IAccessible* find(const std::string& name)
{
    for (HWND child : children()) {
        IAccessible* object = object_of(child);
        if (object == nullptr) continue;
        if (text_of(object, &IAccessible::get_accName) == name) return object;
        object->Release();
    }
    return nullptr;
}

void focus()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    std::string name = "-";
    if (GetGUIThreadInfo(GetWindowThreadProcessId(game, nullptr), &info) && info.hwndFocus != nullptr) {
        if (IAccessible* object = object_of(info.hwndFocus)) {
            name = text_of(object, &IAccessible::get_accName);
            object->Release();
        }
    }
    say("focus " + name);
}

void command(const std::string& line)
{
    if (line == "tree") return tree();
    if (line == "focus") return focus();
    if (line == "quit") return PostQuitMessage(0);
    if (line.rfind("do ", 0) == 0 || line.rfind("select ", 0) == 0) {
        const bool action = line[0] == 'd';
        IAccessible* object = find(line.substr(line.find(' ') + 1));
        if (object == nullptr) return say("failed no such object");
        const HRESULT hr = action ? object->accDoDefaultAction(self()) : object->accSelect(SELFLAG_TAKEFOCUS, self());
        object->Release();
        char out[40];
        std::snprintf(out, sizeof out, hr == S_OK ? "done" : "failed %lx", static_cast<unsigned long>(hr));
        return say(out);
    }
    if (line.rfind("pixel ", 0) == 0) {
        int x = 0, y = 0;
        std::sscanf(line.c_str() + 6, "%d %d", &x, &y);
        HDC screen = GetDC(nullptr);
        const COLORREF c = GetPixel(screen, x, y);
        ReleaseDC(nullptr, screen);
        char out[32];
        std::snprintf(out, sizeof out, "pixel %02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
        return say(out);
    }
    if (line == "box") {
        struct Found {
            HWND box = nullptr;
        } found;
        EnumWindows(
            [](HWND window, LPARAM out) -> BOOL {
                wchar_t kind[16] = {};
                GetClassNameW(window, kind, 16);
                if (GetWindow(window, GW_OWNER) != game || std::wstring(kind) != L"#32770" || !IsWindowVisible(window))
                    return TRUE;
                reinterpret_cast<Found*>(out)->box = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        const std::string enabled = IsWindowEnabled(game) ? "enabled" : "disabled";
        if (found.box == nullptr) return say("box none|" + enabled);
        wchar_t title[256] = {}, text[1024] = {};
        GetWindowTextW(found.box, title, 256);
        // A message box's text is its static control 0xFFFF.
        GetDlgItemTextW(found.box, 0xFFFF, text, 1024);
        // One line: its lines joined by " / ".
        std::string joined;
        for (const char c : narrow(text)) {
            if (c == '\r') continue;
            joined += c == '\n' ? std::string(" / ") : std::string(1, c);
        }
        return say("box " + narrow(title) + "|" + joined + "|" + enabled);
    }
    say("unknown " + line);
}

void CALLBACK on_event(HWINEVENTHOOK, DWORD event, HWND window, LONG id, LONG child, DWORD, DWORD)
{
    if (id != OBJID_CLIENT || window == nullptr || GetAncestor(window, GA_ROOT) != game) return;
    const char* kind = nullptr;
    switch (event) {
    case EVENT_OBJECT_FOCUS: kind = "focus"; break;
    case EVENT_OBJECT_NAMECHANGE: kind = "name"; break;
    case EVENT_OBJECT_DESCRIPTIONCHANGE: kind = "description"; break;
    case EVENT_OBJECT_LOCATIONCHANGE: kind = "location"; break;
    case event_object_liveregionchanged: kind = "live"; break;
    default: return;
    }
    IAccessible* object = nullptr;
    VARIANT which;
    VariantInit(&which);
    if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(id), static_cast<DWORD>(child), &object, &which)) ||
        object == nullptr)
        return;
    say(std::string("event ") + kind + " " + describe(object));
    object->Release();
}

} // namespace

int main(int argc, char** argv)
{
    // Lines end in "\n" alone, as the test reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring title = widen(argc > 1 ? argv[1] : "Пятнашки");
    for (int tries = 0; game == nullptr && tries < 600; ++tries) {
        game = FindWindowW(nullptr, title.c_str());
        if (game == nullptr) Sleep(50);
    }
    if (game == nullptr) {
        say("no window");
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(game, &process);
    // Out of context, from the game's process only: wine delivers nothing to
    // a hook that skips its own process instead.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, event_object_liveregionchanged, nullptr, &on_event,
                                         process, 0, WINEVENT_OUTOFCONTEXT);
    say(hook != nullptr ? "window" : "window without events");

    // The thread's queue, before the reader posts to it.
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    const DWORD main_thread = GetCurrentThreadId();
    std::thread reader([main_thread] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            PostThreadMessageW(main_thread, line_message, 0, reinterpret_cast<LPARAM>(new std::string(line)));
        }
        PostThreadMessageW(main_thread, line_message, 0, reinterpret_cast<LPARAM>(new std::string("quit")));
    });
    reader.detach();

    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == line_message) {
            auto* line = reinterpret_cast<std::string*>(message.lParam);
            command(*line);
            delete line;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (hook != nullptr) UnhookWinEvent(hook);
    CoUninitialize();
    std::fflush(stdout);
    std::_Exit(0);
}
