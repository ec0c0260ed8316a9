#pragma once
// Where a rectangle in points is expected on screen, in pixels at a logical
// DPI: each edge converted and rounded on its own, so controls that touch in
// points touch in pixels. Worked out here, apart from the code under test.
#include <QRect>
#include <cmath>

#include "forms/control.h"

namespace testing_support {

inline QRect expected_pixels(double left, double top, double width, double height, qreal dpi)
{
    auto px = [dpi](double pt) { return static_cast<int>(std::lround(pt * dpi / 72)); };
    return QRect(QPoint(px(left), px(top)), QPoint(px(left + width) - 1, px(top + height) - 1));
}

// Where a control stands now.
inline QRect expected_pixels(const forms::Control& c, qreal dpi)
{
    return expected_pixels(c.current_left(), c.current_top(), c.current_width(), c.current_height(), dpi);
}

} // namespace testing_support
