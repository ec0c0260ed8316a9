// Starts the game on Windows: the board window is created and shown, centred
// on the work area, and the message loop runs until the window is closed.
// Without a desktop to open the window on, one line on standard error and
// status 1.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include "game/brikato.h"
#include "windows/form_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show)
{
    // Points become physical pixels at each monitor's own DPI, before any
    // window exists; an older Windows scales the window as a bitmap instead.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // The accessible objects are COM objects, served on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
    forms::win32::FormWindow window(board);
    if (!window.created()) {
        std::fprintf(stderr, "brikato: cannot open the window (Windows error %lu): no desktop to show it on\n",
                     GetLastError());
        return 1;
    }
    window.show(show);

    MSG message{};
    int status = 0;
    for (BOOL got; (got = GetMessageW(&message, nullptr, 0, 0)) != 0;) {
        if (got == -1) {
            status = 1;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (status == 0) status = static_cast<int>(message.wParam);
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
