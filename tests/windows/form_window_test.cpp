// The forms layer's Win32 side showing the board window, in-process under
// wine on the end-to-end test's X server: where the child windows stand at
// each DPI, the fonts they are given, and that they follow the form.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>

#include "every_cell_once.h"
#include "game/brikato.h"
#include "manual_clock.h"
#include "scripted_random.h"
#include "windows/form_window.h"

namespace {

RECT client_rect_of(HWND child)
{
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

HWND child_of(HWND window, const std::wstring& text)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t buffer[64] = {};
        GetWindowTextW(child, buffer, 64);
        if (text == buffer) return child;
    }
    return nullptr;
}

LOGFONTW font_of(HWND child)
{
    LOGFONTW face{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof face, &face);
    return face;
}

class BoardWindow : public ::testing::Test {
protected:
    testing_support::ManualClock clock{36000};
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board{clock, random};
    forms::win32::FormWindow window{board};
};

TEST_F(BoardWindow, StandsAsTheFormAtEachDpi)
{
    ASSERT_TRUE(window.created());
    wchar_t title[32] = {};
    GetWindowTextW(window.window(), title, 32);
    EXPECT_EQ(std::wstring(title), L"Пятнашки");
    for (const UINT dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        RECT suggested{10, 20, 30, 40};
        SendMessageW(window.window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const double scale = dpi / 72.0;
        // Sized for the form at the new DPI, frame and all (the frame as
        // Windows draws it at that DPI: wine's stays at the system's, which a
        // message sent by hand does not change), where Windows suggests.
        RECT frame{0, 0, std::lround(242.4 * scale), std::lround(180.6 * scale)};
        AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(window.window(), GWL_STYLE)), FALSE,
                                 static_cast<DWORD>(GetWindowLongW(window.window(), GWL_EXSTYLE)), dpi);
        RECT placed{};
        GetWindowRect(window.window(), &placed);
        EXPECT_EQ(placed.right - placed.left, frame.right - frame.left);
        EXPECT_EQ(placed.bottom - placed.top, frame.bottom - frame.top);
        EXPECT_EQ(placed.left, 10);
        EXPECT_EQ(placed.top, 20);
        // B5 at row 2, column 2 of the grid (72 + 24, 42 + 24 points).
        const RECT five = client_rect_of(child_of(window.window(), L"5"));
        EXPECT_EQ(five.left, std::lround(96 * scale));
        EXPECT_EQ(five.top, std::lround(66 * scale));
        EXPECT_EQ(five.right, std::lround(120 * scale));
        const LOGFONTW face = font_of(child_of(window.window(), L"5"));
        EXPECT_EQ(std::wstring(face.lfFaceName), L"Tahoma");
        EXPECT_EQ(face.lfWeight, FW_BOLD);
        EXPECT_EQ(face.lfHeight, -std::lround(8.25 * scale));
        EXPECT_EQ(font_of(child_of(window.window(), L"Смешать")).lfWeight, FW_BOLD);
    }
}

TEST_F(BoardWindow, FollowsTheForm)
{
    ASSERT_TRUE(window.created());
    HWND four = child_of(window.window(), L"4");
    ASSERT_NE(four, nullptr);
    clock.set(36007);
    board.click(board.B4); // 4 slides up into the empty corner
    const RECT r = client_rect_of(four);
    const UINT dpi = GetDpiForWindow(window.window());
    EXPECT_EQ(r.left, std::lround(72 * dpi / 72.0));
    EXPECT_EQ(r.top, std::lround(42 * dpi / 72.0));
    EXPECT_NE(child_of(window.window(), L"Сек.: 7"), nullptr);
    board.B4.set_caption("&4");
    EXPECT_EQ(child_of(window.window(), L"4"), nullptr);
    EXPECT_EQ(child_of(window.window(), L"&4"), four);
}

} // namespace
