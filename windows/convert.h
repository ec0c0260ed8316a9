#pragma once
// From the forms layer's values to Win32's: text, colours, fonts, and points
// to pixels at a window's DPI. Every size on screen comes from PointScale.
#include <windows.h>

#include <cmath>
#include <string>

#include "forms/control.h"
#include "forms/style.h"

namespace forms::win32 {

// Form text is UTF-8; Win32's wide functions take UTF-16.
std::wstring widen(const std::string& utf8);

inline COLORREF to_colorref(Color c) { return RGB(c.r, c.g, c.b); }

// A text colour that reads on `back`: `text` where its contrast with it is at
// least 4.5 : 1 (WCAG 2), else black or white, whichever reads better.
COLORREF legible_on(COLORREF text, COLORREF back);

// Points (1/72 inch) to physical pixels at a DPI. Each edge is converted and
// rounded on its own, and sizes are the differences of the edges: controls
// that touch in points touch in pixels, at every DPI.
class PointScale {
public:
    explicit PointScale(UINT dpi) : per_point_(dpi / points_per_inch) {}

    int px(double points) const { return static_cast<int>(std::lround(points * per_point_)); }

    RECT rect(double left, double top, double width, double height) const
    {
        return {px(left), px(top), px(left + width), px(top + height)};
    }
    RECT rect(const Control& c) const
    {
        return rect(c.current_left(), c.current_top(), c.current_width(), c.current_height());
    }

private:
    static constexpr double points_per_inch = 72;
    double per_point_;
};

// The form's font at a DPI; an empty family is the system's message font.
// The caller deletes it.
HFONT create_font(const Font& font, UINT dpi);

} // namespace forms::win32
