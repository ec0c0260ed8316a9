// The game as brikato.exe starts it, but for one failure: the first write of
// a tile's Left (the first move along a row) fails, as a platform failure
// would, for the end-to-end test to see it reach the player and play go on.
#include <windows.h>
#include <objbase.h>

#include <memory>

#include "forms/errors.h"
#include "game/brikato.h"
#include "windows/form_window.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show)
{
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
    auto failed = std::make_shared<bool>(false);
    board.set_access_hook([failed](const forms::Access& access) {
        if (access.kind != forms::AccessKind::Write || access.property != "Left" || *failed) return;
        *failed = true;
        throw forms::Error("injected failure");
    });
    forms::win32::FormWindow window(board);
    if (!window.created()) return 1;
    window.show(show);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return static_cast<int>(message.wParam);
}
