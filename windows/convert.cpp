/*
 * Turns form values into what Win32 takes: UTF-8 text into UTF-16, a hard-to-read text colour into
 * black or white, and a font description into an HFONT.
 */
#include "windows/convert.h"

#include <algorithm>
#include <cwchar>

namespace forms::win32 {

namespace {

double channel(BYTE value)
{
    const double c = value / 255.0;
    // Undoes the sRGB curve, which is straight near black: 10 (0.039) is divided, 11 (0.043) takes
    // the power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(COLORREF c)
{
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double contrast(COLORREF a, COLORREF b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

std::wstring widen(const std::string& utf8)
{
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // This call only measures. The size is given, so no terminator is counted.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

COLORREF legible_on(COLORREF text, COLORREF back)
{
    if (contrast(text, back) >= 4.5) return text;
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // The better of the two reaches at least about 4.58 : 1 on any background, so the result meets
    // the limit too.
    return contrast(black, back) >= contrast(white, back) ? black : white;
}

HFONT create_font(const Font& font, UINT dpi)
{
    LOGFONTW face{};
    if (font.family.empty()) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
            face = metrics.lfMessageFont;
    } else {
        const std::wstring family = widen(font.family);
        // The struct starts zeroed, so a name cut at 31 characters still ends in a null.
        wcsncpy(face.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    }
    // A negative height is the em's, as a point size is.
    face.lfHeight = -PointScale(dpi).px(font.point_size);
    face.lfWidth = 0;
    face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectW(&face);
}

} // namespace forms::win32
